#include "fuzz/FuzzChecks.h"

#include "camera/FreeCamera.h"
#include "camera/ViewOverride.h"
#include "tests/support/HostMemoryMap.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/TrackJsonText.h"
#include "tools/vantor-track/TrackJson.h"
#include "tracks/TrackFileFormat.h"
#include "tracks/TrackFiles.h"
#include "tracks/TrackFocus.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>

namespace vantor::fuzz {

namespace {

std::uint32_t Le32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k)
        v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + k])) << (8 * k);
    return v;
}

void PutLe32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (std::size_t k = 0; k < 4; ++k)
        bytes[at + k] = static_cast<char>(v >> (8 * k));
}

std::string FilePath(const char* name) {
    return std::string(kTracksFolder) + "\\" + name;
}

// What the entries after the records give: the motion option bits and the focus values' bytes.
struct Entries {
    std::uint32_t bits = 0;
    std::optional<std::string> focus;
};

// The entries, said without the file code: whole entries up to the end, each a tag of capitals
// and digits, a length and as many bytes, of which at most one "MOTN" of 4 bytes with bits 1, 2
// and 4 only and at most one "FOCS" of 20 bytes a record. Anything else leaves neither.
Entries ReadEntries(std::string_view rest, std::size_t records) {
    Entries e;
    bool seen = false;
    while (!rest.empty()) {
        if (rest.size() < 8)
            return {};
        for (std::size_t k = 0; k < 4; ++k)
            if (!std::isupper(static_cast<unsigned char>(rest[k])) &&
                !std::isdigit(static_cast<unsigned char>(rest[k])))
                return {};
        const std::uint32_t length = Le32(rest, 4);
        if (length > rest.size() - 8)
            return {};
        if (rest.substr(0, 4) == "MOTN") {
            if (seen || length != 4 || (Le32(rest, 8) & ~7u) != 0)
                return {};
            seen = true;
            e.bits = Le32(rest, 8);
        }
        if (rest.substr(0, 4) == "FOCS") {
            if (e.focus || length != 20 * records)
                return {};
            e.focus = std::string(rest.substr(8, length));
        }
        rest.remove_prefix(8 + length);
    }
    return e;
}

// What saving the track loaded from file writes: the header counting the records read, those
// records with their padding zero, the options that are on and the focus values.
std::string SavedBytes(std::string_view file, std::size_t records, const Entries& entries) {
    const std::uint32_t bits = entries.bits;
    std::string saved(file.substr(0, kTrackHeaderSize + records * kTrackNodeSize));
    PutLe32(saved, 0, static_cast<std::uint32_t>(records));
    for (std::size_t k = 0; k < records; ++k)
        PutLe32(saved, kTrackHeaderSize + k * kTrackNodeSize + 44, 0);
    if (bits != 0) {
        saved += "MOTN";
        saved.append(8, '\0');
        PutLe32(saved, saved.size() - 8, 4);
        PutLe32(saved, saved.size() - 4, bits);
    }
    if (entries.focus) {
        saved += "FOCS";
        saved.append(4, '\0');
        PutLe32(saved, saved.size() - 4, static_cast<std::uint32_t>(entries.focus->size()));
        saved += *entries.focus;
    }
    return saved;
}

std::uint32_t BitsOf(const MotionOptions& m) {
    return (m.shortestRotation ? 1u : 0u) | (m.evenSpeed ? 2u : 0u) | (m.easeInOut ? 4u : 0u);
}

bool AllFinite(std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// Playable, said without the playback code: two nodes or more, every value finite, and every
// sum of the times after the first finite.
bool Playable(const CameraTrack& track) {
    float sum = 0.0f;
    for (std::size_t k = 0; k < track.nodes.size(); ++k) {
        const CameraNode& n = *track.nodes[k];
        const Vector3& p = n.position;
        const Quaternion& q = n.orientation;
        if (!AllFinite({p.x, p.y, p.z, q.x, q.y, q.z, q.w, n.fieldOfView, n.time, n.speed}))
            return false;
        if (k > 0 && !std::isfinite(sum += n.time))
            return false;
        if (track.focusOn && track.focus.size() == track.nodes.size()) {
            const DofValues& f = track.focus[k];
            if (!AllFinite(
                    {f.targetDistance, f.focalDistance, f.depthOfField, f.falloff, f.maxIntensity}))
                return false;
        }
    }
    return track.nodes.size() >= 2;
}

// The host's camera function receives the view the hook hands on: it must be finite.
std::string ViewGiven(FreeCamera& camera, const TrackManager& tracks) {
    HostFunctions host;
    host.setCameraMatrix = [](void*, HostAddr, void*, float) {};
    Matrix4 view = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    ShownView shown;
    CameraMatrixHook(camera, shown, tracks.playingPose(), DofOverride{}, false, true, host,
                     host::kPlayerCamera, &view, 0.0f);
    for (const Vector4& r : view.r)
        if (!AllFinite({r.x, r.y, r.z, r.w}))
            return "the host is given a view that is not finite";
    return {};
}

// Plays the current track as the frame driver and the camera hook do: a first frame of no time,
// then the whole track in about 32 frames.
std::string CheckPlayback(TrackManager& tracks, FreeCamera& camera) {
    const CameraTrack& track = *tracks.currentTrackRef();
    const bool playable = Playable(track);
    Shared<bool> cameraEnabled = true, gameSpeedOverride = false;
    const PlaybackFlags flags{cameraEnabled, gameSpeedOverride};
    tracks.play(camera, flags);
    if (tracks.playing != playable)
        return playable ? "a track of finite values does not play"
                        : "a track holding a value that is not finite plays";
    const float end = playable ? track.nodes[track.nodes.size() - 1]->startTime : 0.0f;
    const float step = end > 0.0f ? end / 32.0f : 1.0f / 60.0f;
    for (int frame = 0; frame < 40 && tracks.playing; ++frame) {
        const auto r = tracks.advancePlayback(frame == 0 ? 0.0f : step, camera, flags);
        if (!r)
            return "a playing track gives no frame";
        const Vector3& p = r->position;
        const Quaternion& q = r->orientation;
        if (!AllFinite({p.x, p.y, p.z, q.x, q.y, q.z, q.w, r->fieldOfView, r->speed}))
            return "frame " + std::to_string(frame) + " is not finite";
        const DofValues& f = tracks.playbackPose.focus;
        if (tracks.playbackPose.hasFocus && !AllFinite({f.targetDistance, f.focalDistance,
                                                        f.depthOfField, f.falloff, f.maxIntensity}))
            return "frame " + std::to_string(frame) + "'s focus values are not finite";
        if (std::string broken = ViewGiven(camera, tracks); !broken.empty())
            return "frame " + std::to_string(frame) + ": " + broken;
    }
    tracks.stop(camera);
    return ViewGiven(camera, tracks); // the free camera where playback left it
}

} // namespace

std::string CheckTrackFile(std::string_view bytes) {
    if (!test::ResetHostMemory())
        return "the host's address range cannot be mapped";
    test::MemoryFileSystem fs;
    fs.files[FilePath("fuzz.bin")] = std::string(bytes);
    TrackManager tracks;
    TrackFileState files;
    FreeCamera camera;
    OpenLoadTrackPopup(files, fs);
    files.selectedFile = 0;

    const bool header = bytes.size() >= kTrackHeaderSize;
    if (IsLoaded(LoadTrackFile(tracks, files, fs, camera)) != header)
        return header ? "a file with a whole header does not load" : "a file without one loads";
    if (!header)
        return {};
    const CameraTrack& track = *tracks.currentTrackRef();
    const auto count = static_cast<std::int32_t>(Le32(bytes, 0));
    const std::size_t whole = (bytes.size() - kTrackHeaderSize) / kTrackNodeSize;
    const std::size_t records = std::min(static_cast<std::size_t>(std::max(count, 0)), whole);
    if (track.nodes.size() != records || track.mode != static_cast<std::int32_t>(Le32(bytes, 4)) ||
        track.name != "fuzz.bin")
        return "the loaded track is not the file's whole records, mode and name";
    // Entries follow only the records the count promises.
    const std::size_t end = kTrackHeaderSize + records * kTrackNodeSize;
    const Entries entries = records == static_cast<std::size_t>(std::max(count, 0))
                                ? ReadEntries(bytes.substr(end), records)
                                : Entries{};
    if (BitsOf(track.motion) != entries.bits)
        return "the loaded track's motion options are not the file's";
    if (CarriesFocus(track) != entries.focus.has_value())
        return "the loaded track's focus values are not the file's";

    std::snprintf(files.saveFileName, sizeof files.saveFileName, "again");
    const std::string saved = SavedBytes(bytes, records, entries);
    if (!SaveCurrentTrack(tracks, files, fs) || fs.files[FilePath("again.bin")] != saved)
        return "saving the loaded track does not write its records and options back unchanged";

    // Exactly what a save writes: it converts to JSON and back to the same bytes.
    if (saved == bytes) {
        const std::string json = test::TrackJsonText(track);
        CameraTrack back;
        test::MemoryInputFile in(json);
        std::string error;
        if (json.empty() || !tool::ReadTrackJson(in, back, error))
            return "its JSON is refused: " + error;
        const std::vector<std::uint8_t> again = EncodeTrack(back);
        if (std::string_view(reinterpret_cast<const char*>(again.data()), again.size()) != saved)
            return "its JSON converts back to other bytes";
    }
    return CheckPlayback(tracks, camera);
}

} // namespace vantor::fuzz
