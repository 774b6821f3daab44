#include "tracks/TrackFiles.h"

#include "base/FileNames.h"
#include "base/TemporaryName.h"
#include "tracks/TrackFileFormat.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vantor {

namespace {

// The Save field's name; the field may lack its terminator.
std::string_view SaveName(const TrackFileState& files) {
    const char* name = files.saveFileName;
    return {name, static_cast<std::size_t>(std::find(name, name + sizeof files.saveFileName, '\0') -
                                           name)};
}

// False when the name is not a plain file name or its path does not fit.
bool FormSavePath(char (&path)[kTrackPathCapacity], std::string_view name) {
    return IsPlainFileName(name) && FormFilePath(path, kTracksFolder, name, ".bin");
}

// A file read no further than the size it had when it was opened, which the load checked: one
// that grows meanwhile cannot carry the load past the cap.
class SizedInput final : public InputFile {
public:
    explicit SizedInput(InputFile& in) : in_(in), left_(in.size()) {}
    std::size_t read(void* out, std::size_t size) override {
        const std::size_t got =
            in_.read(out, static_cast<std::size_t>(std::min<std::uint64_t>(size, left_)));
        left_ -= got;
        return got;
    }
    std::uint64_t size() const override { return in_.size(); }

private:
    InputFile& in_;
    std::uint64_t left_;
};

} // namespace

bool SaveCurrentTrack(TrackManager& tracks, TrackFileState& files, FileSystem& fs) {
    CameraTrack* track = tracks.currentTrackRef();
    if (!track)
        return false;
    const std::string_view name = SaveName(files);
    char path[kTrackPathCapacity];
    if (!FormSavePath(path, name))
        return false;
    if (!fs.replaceFileWith(path, [track](OutputFile& out) { return WriteTrack(*track, out); }))
        return false;
    track->name.assign(name);
    track->motionUnreadable = false; // the file now holds the options the track has
    return true;
}

void RefreshTrackFileList(TrackFileState& files, FileSystem& fs) {
    files.trackFileNames = fs.listDirectory(kTracksFolder);
    std::erase_if(files.trackFileNames, [](const std::string& name) {
        return !IsPlainFileName(name) || IsTemporaryName(name);
    });
}

namespace {

TrackLoadResult LoadChosenFile(TrackManager& tracks, const TrackFileState& files, FileSystem& fs,
                               FreeCamera& camera) {
    if (files.selectedFile < 0 ||
        static_cast<std::size_t>(files.selectedFile) >= files.trackFileNames.size())
        return TrackLoadResult::Failed;
    const std::string& entry = files.trackFileNames[static_cast<std::size_t>(files.selectedFile)];
    char path[kTrackPathCapacity];
    if (!IsPlainFileName(entry) || !FormFilePath(path, kTracksFolder, entry, ""))
        return TrackLoadResult::Failed;
    const std::unique_ptr<InputFile> in = fs.openForReading(path);
    if (!in)
        return TrackLoadResult::Failed;
    // Refused before a byte is read: reading it would hold the game for seconds, only to end in
    // more nodes than the game's memory takes.
    if (in->size() > kTrackHeaderSize &&
        (in->size() - kTrackHeaderSize) / kTrackNodeSize > kMaxLoadedTrackNodes)
        return TrackLoadResult::TooLarge;

    auto track = std::make_unique<CameraTrack>();
    track->name = entry;
    SizedInput sized(*in);
    const TrackReadReport report = DecodeTrack(sized, *track);
    // A short file keeps the nodes it holds whole; one without a header holds no track at all.
    if (!report.headerRead)
        return TrackLoadResult::Failed;
    tracks.tracks.reserve(tracks.tracks.size() + 1); // so that nothing fails past the stop
    // The new current track's start times are not derived: playback must not run on it.
    tracks.stop(camera);
    tracks.appendTrack(std::move(track));
    return report.nodesRead < report.count ? TrackLoadResult::EndsEarly : TrackLoadResult::Loaded;
}

} // namespace

TrackLoadResult LoadTrackFile(TrackManager& tracks, TrackFileState& files, FileSystem& fs,
                              FreeCamera& camera) {
    try {
        return LoadChosenFile(tracks, files, fs, camera);
    } catch (const std::bad_alloc&) {
        return TrackLoadResult::Failed; // nothing added: what was read is freed
    }
}

void OpenSaveTrackPopup(TrackFileState& files, const TrackManager& tracks) {
    const CameraTrack* track = tracks.currentTrackRef();
    const std::string name = track ? track->name : std::string();
    // A loaded file's name can be longer than the field: it is shortened where the user sees it,
    // between characters (half a UTF-8 character would name no file).
    std::size_t length = std::min(name.size(), sizeof files.saveFileName - 1);
    while (length > 0 && length < name.size() &&
           (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(files.saveFileName, name.data(), length);
    files.saveFileName[length] = '\0';
    files.overwriteAsked.clear();
    files.savePopupOpen = true;
}

void OpenLoadTrackPopup(TrackFileState& files, FileSystem& fs) {
    RefreshTrackFileList(files, fs);
    files.selectedFile = -1;
    files.loadPopupOpen = true;
}

void SaveTrackClicked(TrackManager& tracks, TrackFileState& files, FileSystem& fs) {
    files.fileStatusMessage = nullptr;
    if (files.saveFileName[0] == '\0') {
        files.fileStatusMessage = kMessageEnterFileName;
        return;
    }
    // Every session starts again at "Track 0": a press must not silently replace an older file.
    const std::string_view name = SaveName(files);
    char path[kTrackPathCapacity];
    if (name != files.overwriteAsked && FormSavePath(path, name) && fs.exists(path)) {
        files.overwriteAsked.assign(name);
        files.fileStatusMessage = kMessageFileExists;
        return;
    }
    if (SaveCurrentTrack(tracks, files, fs))
        files.savePopupOpen = false;
    else
        files.fileStatusMessage = kMessageUnableToSave;
}

void LoadTrackClicked(TrackManager& tracks, TrackFileState& files, FileSystem& fs,
                      FreeCamera& camera) {
    files.fileStatusMessage = nullptr;
    if (files.selectedFile == -1) {
        files.fileStatusMessage = kMessageChooseFile;
        return;
    }
    switch (LoadTrackFile(tracks, files, fs, camera)) {
    case TrackLoadResult::Loaded:
        files.loadPopupOpen = false;
        break;
    case TrackLoadResult::EndsEarly:
        files.fileStatusMessage = kMessageFileEndsEarly; // loaded; the popup stays to say so
        break;
    case TrackLoadResult::TooLarge:
        files.fileStatusMessage = kMessageTooLarge;
        break;
    case TrackLoadResult::Failed:
        files.fileStatusMessage = kMessageUnableToLoad;
        break;
    }
}

} // namespace vantor
