// vantor-track: camera track files from the command line, with the tool's own track code.
//   show FILE                         the mode, the motion options and one line per node
//   to-json FILE                      the track as JSON on standard output
//   from-json JSON_FILE OUT_FILE      the track file for a JSON track
//   sample FILE --dt S [--frames N]   the playback, one line per frame
// Exit status: 0 done, 1 bad input (nothing written), 2 wrong usage.
#include "FloatText.h"
#include "NodeText.h"
#include "Sample.h"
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
#include <utility>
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

void Warn(const std::string& file, const std::string& what) {
    std::fprintf(stderr, "vantor-track: %s: %s\n", file.c_str(), what.c_str());
}

// Reads a track file whose header and records are whole; otherwise says what is wrong. What
// follows the records is read as the game's Load reads it: entries it cannot read leave the
// options off, entries it does not know are skipped, and either is said on standard error.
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
    if (!error.empty())
        return false;
    if (r.entries.state == TrackEntriesRead::State::Unreadable)
        Warn(path, std::string("the options after the nodes are unreadable (") + r.entries.fault +
                       "); the track has none");
    if (r.entries.skipped > 0)
        Warn(path,
             "skipped " + std::to_string(r.entries.skipped) + " unknown entries after the nodes");
    return true;
}

const char* ModeName(std::int32_t mode) {
    if (mode == -1)
        return "none recorded";
    return IsCameraMode(mode) ? kCameraModeNames[static_cast<std::size_t>(mode)]
                              : "not a camera mode";
}

// The options that are on, as show lists them.
std::string MotionText(const MotionOptions& motion) {
    std::string text;
    for (const auto& [on, name] : {std::pair{motion.shortestRotation, "shortest rotation"},
                                   std::pair{motion.evenSpeed, "even speed"},
                                   std::pair{motion.easeInOut, "ease in and out"}})
        if (on)
            text += text.empty() ? name : std::string(", ") + name;
    return text;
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
    if (track.motion.any())
        out.append("motion options: " + MotionText(track.motion) + "\n");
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

int Sample(FileSystem& fs, const std::string& file, float dt, long long frameLimit) {
    auto track = std::make_unique<CameraTrack>();
    std::string error;
    if (!ReadTrackFile(fs, file, *track, error))
        return BadInput(file, error);
    const bool played = SampleTrack(
        std::move(track), dt, frameLimit, error, [](float elapsed, const CameraNode& f) {
            std::printf("%.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", elapsed,
                        f.position.x, f.position.y, f.position.z, f.orientation.x, f.orientation.y,
                        f.orientation.z, f.orientation.w, f.fieldOfView, f.speed);
        });
    return played ? 0 : BadInput(file, error);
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
