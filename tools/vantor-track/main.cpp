// vantor-track: camera track files from the command line, with the tool's own track code.
//   show FILE                         the mode and one line per node
//   to-json FILE                      the track as JSON on standard output
//   from-json JSON_FILE OUT_FILE      the track file for a JSON track
//   sample FILE --dt S [--frames N]   the playback, one line per frame
// Exit status: 0 done, 1 bad input (nothing written), 2 wrong usage.
#include "FloatText.h"
#include "NodeText.h"
#include "TextOutput.h"
#include "TrackJson.h"

#include "camera/FreeCamera.h"
#include "tracks/TrackFileFormat.h"
#include "tracks/TrackModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#ifdef _WIN32
#include "base/win32/Win32FileSystem.h"
using PlatformFileSystem = vantor::Win32FileSystem;
#else
#include "base/NativeFileSystem.h"
using PlatformFileSystem = vantor::NativeFileSystem;
#endif

namespace vantor::tool {
namespace {

constexpr int kBadInput = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText = "usage: vantor-track show FILE\n"
                                   "       vantor-track to-json FILE\n"
                                   "       vantor-track from-json JSON_FILE OUT_FILE\n"
                                   "       vantor-track sample FILE --dt SECONDS [--frames N]\n";

int Usage() {
    std::fputs(kUsageText, stderr);
    return kUsage;
}

int BadInput(const std::string& file, const std::string& what) {
    std::fprintf(stderr, "vantor-track: %s: %s\n", file.c_str(), what.c_str());
    return kBadInput;
}

// Reads a track file that is exactly what a save writes; otherwise says what is wrong.
bool ReadTrackFile(FileSystem& fs, const std::string& path, CameraTrack& track,
                   std::string& error) {
    const auto in = fs.openForReading(path.c_str());
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    const TrackReadReport r = DecodeTrack(*in, track);
    const std::string count = std::to_string(r.count);
    if (!r.headerRead)
        error = "is shorter than the 8-byte header";
    else if (r.count < 0)
        error = "states a negative node count (" + count + ")";
    else if (r.nodesRead < r.count)
        error = "ends after " + std::to_string(r.nodesRead) + " of " + count + " nodes";
    else if (r.trailingData)
        error = "has data after its " + count + " nodes";
    return r.exact();
}

const char* ModeName(std::int32_t mode) {
    if (mode == -1)
        return "none recorded";
    return IsCameraMode(mode) ? kCameraModeNames[static_cast<std::size_t>(mode)]
                              : "not a camera mode";
}

// Standard output that could not be written is a failure, not a short listing.
int Finish(TextOutput& out) {
    if (out.finish())
        return 0;
    std::fputs("vantor-track: standard output: cannot be written\n", stderr);
    return kBadInput;
}

int Show(FileSystem& fs, const std::string& file) {
    static constexpr TextPiece kPieces[12] = {"node ",          ": position ", " ",        " ",
                                              ", orientation ", " ",           " ",        " ",
                                              ", fieldOfView ", ", time ",     ", speed ", "\n"};
    CameraTrack track;
    std::string error;
    if (!ReadTrackFile(fs, file, track, error))
        return BadInput(file, error);
    TextOutput out(stdout);
    out.append("mode " + std::to_string(track.mode) + " (" + ModeName(track.mode) + "), " +
               std::to_string(track.nodes.size()) + " nodes\n");
    WriteNodesText(track.nodes, NodeTextRoom(kFloatTextCapacity), out,
                   [](char* p, const CameraNode& node) {
                       return WriteNodeText(p, node, kPieces, WriteFloat);
                   });
    return Finish(out);
}

int ToJson(FileSystem& fs, const std::string& file) {
    CameraTrack track;
    std::string error;
    if (!ReadTrackFile(fs, file, track, error))
        return BadInput(file, error);
    TextOutput out(stdout);
    WriteTrackJson(track, out);
    return Finish(out);
}

int FromJson(FileSystem& fs, const std::string& jsonFile, const std::string& outFile) {
    const auto in = fs.openForReading(jsonFile.c_str());
    if (!in)
        return BadInput(jsonFile, "cannot be opened");
    CameraTrack track;
    std::string error;
    if (!ReadTrackJson(*in, track, error))
        return BadInput(jsonFile, error);
    if (!fs.replaceFileWith(outFile.c_str(),
                            [&track](OutputFile& out) { return WriteTrack(track, out); }))
        return BadInput(
            outFile, "cannot be written (only a regular file that is not read-only is replaced)");
    return 0;
}

// Why a track read whole does not play, in words.
std::string PlayRefusalText(const CameraTrack& track) {
    const PlayRefusal why = CheckPlayable(track);
    const std::string node = "node " + std::to_string(why.node + 1);
    if (why.reason == PlayRefusal::Reason::TooFewNodes)
        return "a track needs two nodes to play, this one has " +
               std::to_string(track.nodes.size());
    if (!HoldsFiniteValues(*track.nodes[why.node]))
        return "it does not play: " + node + " holds a value that is not a finite number";
    return "it does not play: " + node + " is reached at " +
           FloatText(track.nodes[why.node]->startTime) + " s";
}

// The track ends on the first frame whose clock is past every start time (all finite in a track
// that plays), so running the clock alone tells whether that frame comes: a float clock stops
// growing once the frame time is below half its precision.
bool EndsAtThisFrameTime(const CameraTrack& track, float dt, std::string& why) {
    float end = 0.0f;
    for (std::size_t k = 1; k < track.nodes.size(); ++k)
        end = std::max(end, track.nodes[k]->startTime);
    for (float clock = 0.0f; !(clock > end);) {
        const float next = clock + dt;
        if (next == clock) {
            why = "at this frame time the clock stops at " + FloatText(clock) + " s, before " +
                  FloatText(end) + " s";
            return false;
        }
        clock = next;
    }
    return true;
}

int Sample(FileSystem& fs, const std::string& file, float dt, long long frameLimit) {
    auto loaded = std::make_unique<CameraTrack>();
    std::string error;
    if (!ReadTrackFile(fs, file, *loaded, error))
        return BadInput(file, error);

    TrackManager tracks;
    FreeCamera camera;
    Shared<bool> cameraEnabled = false, gameSpeedOverride = false;
    const PlaybackFlags flags{cameraEnabled, gameSpeedOverride};
    CameraTrack& track = tracks.appendTrack(std::move(loaded));
    tracks.play(camera, flags);
    if (!tracks.playing)
        return BadInput(file, PlayRefusalText(track));
    if (frameLimit == 0) {
        std::string never;
        if (!EndsAtThisFrameTime(track, dt, never))
            return BadInput(file, "the track never ends: " + never);
    }
    for (long long frame = 0; tracks.playing && (frameLimit == 0 || frame < frameLimit); ++frame) {
        const auto f = tracks.advancePlayback(dt, camera, flags);
        std::printf("%.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", track.elapsed,
                    f->position.x, f->position.y, f->position.z, f->orientation.x, f->orientation.y,
                    f->orientation.z, f->orientation.w, f->fieldOfView, f->speed);
    }
    return 0;
}

template <class T> bool ParseWhole(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    const auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

int Run(const std::vector<std::string>& args) {
    if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
        std::fputs(kUsageText, stdout);
        return 0;
    }
    if (args.empty())
        return Usage();
    PlatformFileSystem fs;
    const std::string& command = args[0];
    if (command == "show" && args.size() == 2)
        return Show(fs, args[1]);
    if (command == "to-json" && args.size() == 2)
        return ToJson(fs, args[1]);
    if (command == "from-json" && args.size() == 3)
        return FromJson(fs, args[1], args[2]);
    if (command == "sample" && args.size() >= 2) {
        float dt = 0.0f;
        bool haveDt = false;
        long long frames = 0;
        for (std::size_t k = 2; k < args.size(); k += 2) {
            if (k + 1 >= args.size())
                return Usage();
            if (args[k] == "--dt" && !haveDt) {
                haveDt = ParseWhole(args[k + 1], dt) && std::isfinite(dt) && dt > 0.0f;
                if (!haveDt)
                    return Usage();
            } else if (args[k] == "--frames" && frames == 0) {
                if (!ParseWhole(args[k + 1], frames) || frames < 1)
                    return Usage();
            } else {
                return Usage();
            }
        }
        if (!haveDt)
            return Usage();
        return Sample(fs, args[1], dt, frames);
    }
    return Usage();
}

} // namespace
} // namespace vantor::tool

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h> // needs windows.h first

// The arguments as typed, UTF-8 as the file system takes them; argv holds them in a code page,
// with look-alikes for what it lacks.
int main() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int k = 1; wide && k < count; ++k) {
        std::string arg;
        if (!vantor::Utf8FromWide(wide[k], arg)) {
            std::fputs("vantor-track: an argument is not valid text\n", stderr);
            return 2;
        }
        args.push_back(arg);
    }
    LocalFree(wide);
    return vantor::tool::Run(args);
}
#else
int main(int argc, char** argv) {
    return vantor::tool::Run(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
