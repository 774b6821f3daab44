#include "tracks/TrackFiles.h"

#include "base/FileNames.h"
#include "tracks/TrackFileFormat.h"

#include <algorithm>
#include <cstring>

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
    return true;
}

void RefreshTrackFileList(TrackFileState& files, FileSystem& fs) {
    files.trackFileNames = fs.listDirectory(kTracksFolder);
}

bool LoadTrackFile(TrackManager& tracks, TrackFileState& files, FileSystem& fs,
                   FreeCamera& camera) {
    if (files.selectedFile < 0 ||
        static_cast<std::size_t>(files.selectedFile) >= files.trackFileNames.size())
        return false;
    const std::string& entry = files.trackFileNames[static_cast<std::size_t>(files.selectedFile)];
    char path[kTrackPathCapacity];
    if (!FormFilePath(path, kTracksFolder, entry, ""))
        return false;
    const std::unique_ptr<InputFile> in = fs.openForReading(path);
    if (!in)
        return false;

    auto track = std::make_unique<CameraTrack>();
    track->name = entry;
    // A short file keeps the nodes it holds whole; one without a header holds no track at all.
    if (!DecodeTrack(*in, *track).headerRead)
        return false;
    // The new current track's start times are not derived: playback must not run on it.
    tracks.stop(camera);
    tracks.appendTrack(std::move(track));
    return true;
}

void OpenSaveTrackPopup(TrackFileState& files, const TrackManager& tracks) {
    const CameraTrack* track = tracks.currentTrackRef();
    const std::string name = track ? track->name : std::string();
    // A loaded file's name can be longer than the field: it is shortened where the user sees it.
    const std::size_t length = std::min(name.size(), sizeof files.saveFileName - 1);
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
    if (files.selectedFile == -1)
        files.fileStatusMessage = kMessageChooseFile;
    else if (LoadTrackFile(tracks, files, fs, camera))
        files.loadPopupOpen = false;
    else
        files.fileStatusMessage = kMessageUnableToLoad;
}

} // namespace vantor
