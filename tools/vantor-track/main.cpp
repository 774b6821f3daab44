// vantor-track: camera track files from the command line, with the tool's own track code.
//   show FILE                         the mode, the motion options and one line per node (with
//                                     its focus values when the track carries them)
//   to-json FILE                      the track as JSON on standard output
//   from-json JSON_FILE OUT_FILE      the track file for a JSON track
//   sample FILE --dt S [--frames N]   the playback, one line per frame
//   sample FILE --at T                the pose the timeline shows at T seconds, as one such line
//   sample FILE --fps N               the frames of a take rendered at N frames a second
//   export FILE --fps N --format csv|blender   that take's camera sheet, or a script of it
// Exit status: 0 done, 1 bad input (nothing written), 2 wrong usage.
#include "Export.h"
#include "FloatText.h"
#include "NodeText.h"
#include "Sample.h"
#include "TextOutput.h"
#include "TrackJson.h"

#include "camera/FreeCamera.h"
#include "tracks/FixedStep.h"
#include "tracks/TrackFileFormat.h"
#include "tracks/TrackFocus.h"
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
#include <fcntl.h>
#include <io.h>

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
                                   "       vantor-track sample FILE --dt SECONDS [--frames N]\n"
                                   "       vantor-track sample FILE --at SECONDS\n"
                                   "       vantor-track sample FILE --fps N\n"
                                   "       vantor-track export FILE --fps N --format csv|blender\n";

// What was wrong with the command line, then how it is used.
int Usage(const std::string& what) {
    std::fprintf(stderr, "vantor-track: %s\n", what.c_str());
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

// Why a file to be read does not open.
std::string OpenFault(FileSystem& fs, const std::string& path) {
    switch (fs.pathKind(path.c_str())) {
    case PathKind::Missing:
        return "cannot be opened: there is no such file";
    case PathKind::Folder:
        return "cannot be opened: it is a folder";
    default:
        return "cannot be opened";
    }
}

// Why the bytes are not a track file, in words: most such files are something else (a settings
// file, a picture, JSON), whose first bytes read as a node count that cannot fit.
std::string TrackFileFault(const TrackReadReport& r, std::int32_t mode, std::uint64_t size) {
    const std::string bytes = std::to_string(size) + (size == 1 ? " byte" : " bytes");
    if (!r.headerRead)
        return "is not a track file: it has " + bytes + ", and a track file has at least 8 (the " +
               "node count and the camera mode)";
    if (r.count < 0)
        return "is not a track file, or is damaged: it begins with a node count of " +
               std::to_string(r.count) + ", below 0";
    const std::uint64_t expected = kTrackHeaderSize + kTrackNodeSize * std::uint64_t(r.count);
    std::string text = "is not a track file, or is damaged: it has " + bytes +
                       ", but its first 4 bytes read as a count of " + std::to_string(r.count) +
                       " nodes, for which a track file has " + std::to_string(expected) +
                       " bytes (8, and 48 per node)";
    // A track cut short still has a camera mode in its header; say how far it goes.
    if (r.nodesRead < r.count && (mode == -1 || IsCameraMode(mode)))
        text += "; it ends after " + std::to_string(r.nodesRead) + " of them";
    return text;
}

// Reads a track file whose header and records are whole; otherwise says what is wrong. What
// follows the records is read as the game's Load reads it: entries it cannot read leave the
// options off, entries it does not know are skipped, and either is said on standard error.
bool ReadTrackFile(FileSystem& fs, const std::string& path, CameraTrack& track,
                   std::string& error) {
    const auto in = fs.openForReading(path.c_str());
    if (!in) {
        error = OpenFault(fs, path);
        return false;
    }
    const TrackReadReport r = DecodeTrack(*in, track);
    if (!r.headerRead || r.count < 0 || r.nodesRead < r.count) {
        error = TrackFileFault(r, track.mode, in->size());
        return false;
    }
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

// The folder a path names its file in; empty for the current one.
std::string FolderOf(const std::string& path) {
#ifdef _WIN32
    const auto slash = path.find_last_of("/\\:");
    if (slash != std::string::npos && path[slash] == ':')
        return path.substr(0, slash + 1) + "."; // "C:name" lies in the drive's current folder
#else
    const auto slash = path.find_last_of("/\\");
#endif
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

// Why the track file cannot be written at out, before anything is read or written; empty when
// nothing is in the way.
std::string OutputFault(FileSystem& fs, const std::string& in, const std::string& out) {
    if (fs.sameFile(in.c_str(), out.c_str()))
        return "is the JSON file itself: writing the track there would lose the JSON (give the "
               "track file another name)";
    switch (fs.pathKind(out.c_str())) {
    case PathKind::Missing: {
        const std::string folder = FolderOf(out);
        if (folder.empty())
            return {};
        const PathKind kind = fs.pathKind(folder.c_str());
        if (kind == PathKind::Missing)
            return "cannot be written: there is no folder \"" + folder + "\"";
        if (kind == PathKind::File || kind == PathKind::ReadOnlyFile)
            return "cannot be written: \"" + folder + "\" is a file, not a folder";
        return {};
    }
    case PathKind::File:
        return {};
    case PathKind::ReadOnlyFile:
        return "cannot be written: it is read-only";
    case PathKind::Folder:
        return "cannot be written: it is a folder";
    case PathKind::Link:
        return "cannot be written: it is a link, and a link is never replaced (give the path of "
               "the file itself)";
    case PathKind::Other:
        break;
    }
    return "cannot be written: it is not a regular file (a device, a pipe, or a link that leads "
           "nowhere)";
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
    if (!CarriesFocus(track)) {
        WriteNodesText(track.nodes, NodeTextRoom(kFloatTextCapacity), out,
                       [](char* p, const CameraNode& node) {
                           return WriteNodeText(p, node, kPieces, WriteFloat);
                       });
        return Finish(out);
    }
    out.append("focus on nodes: target distance, focal distance, depth of field, falloff, max "
               "intensity\n");
    static constexpr TextPiece kFocusPieces[6] = {", focus ", " ", " ", " ", " ", "\n"};
    const std::vector<DofValues>& focus = track.focus;
    WriteNodesText(track.nodes,
                   NodeTextRoom(kFloatTextCapacity) + FocusTextRoom(kFloatTextCapacity), out,
                   [&focus](char* p, const CameraNode& node, std::size_t k) {
                       p = WriteNodeText(p, node, kPieces, WriteFloat, false);
                       return WriteFocusText(p, focus[k], kFocusPieces, WriteFloat);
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
        return BadInput(jsonFile, OpenFault(fs, jsonFile));
    if (const std::string fault = OutputFault(fs, jsonFile, outFile); !fault.empty())
        return BadInput(outFile, fault);
    CameraTrack track;
    std::string error;
    if (!ReadTrackJson(*in, track, error))
        return BadInput(jsonFile, error);
    // Still checked as it is replaced: what is at the path may have changed meanwhile.
    if (!fs.replaceFileWith(outFile.c_str(),
                            [&track](OutputFile& out) { return WriteTrack(track, out); })) {
        const std::string fault = OutputFault(fs, jsonFile, outFile);
        return BadInput(outFile, !fault.empty() ? fault
                                                : "cannot be written (no permission to create "
                                                  "files in its folder, or the disk is full)");
    }
    return 0;
}

// One line of a sample: the clock, position, orientation, field of view and game speed, then the
// five focus values when the pose has them.
void PrintFrame(float clock, const PlaybackPose& pose) {
    const Vector3& p = pose.position;
    const Quaternion& q = pose.orientation;
    std::printf("%.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g", clock, p.x, p.y, p.z, q.x, q.y,
                q.z, q.w, pose.fieldOfView, pose.speed);
    if (pose.hasFocus) {
        const DofValues& f = pose.focus;
        std::printf(" %.9g %.9g %.9g %.9g %.9g", f.targetDistance, f.focalDistance, f.depthOfField,
                    f.falloff, f.maxIntensity);
    }
    std::printf("\n");
}

int Sample(FileSystem& fs, const std::string& file, float dt, long long frameLimit) {
    auto track = std::make_unique<CameraTrack>();
    std::string error;
    if (!ReadTrackFile(fs, file, *track, error))
        return BadInput(file, error);
    const bool played =
        SampleTrack(std::move(track), dt, frameLimit, error,
                    [](float elapsed, const PlaybackPose& shown) { PrintFrame(elapsed, shown); });
    return played ? 0 : BadInput(file, error);
}

// The frames of a take at fps frames a second, one line each, as sample prints them.
int SampleFps(FileSystem& fs, const std::string& file, std::int32_t fps) {
    auto track = std::make_unique<CameraTrack>();
    std::string error;
    if (!ReadTrackFile(fs, file, *track, error))
        return BadInput(file, error);
    const bool played =
        SampleFixedSteps(std::move(track), fps, error,
                         [](std::int64_t, float clock, const CameraNode&,
                            const PlaybackPose& shown) { PrintFrame(clock, shown); });
    return played ? 0 : BadInput(file, error);
}

int Export(FileSystem& fs, const std::string& file, std::int32_t fps, ExportFormat format) {
    auto track = std::make_unique<CameraTrack>();
    std::string error;
    if (!ReadTrackFile(fs, file, *track, error))
        return BadInput(file, error);
#ifdef _WIN32
    // The sheet's bytes are the game's: no line ends made CR LF on the way out.
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    TextOutput out(stdout);
    if (!ExportTake(std::move(track), fps, format, out, error))
        return BadInput(file, error);
    return Finish(out);
}

// The timeline held at `at`, as the Tracks tab holds it while its slider is dragged.
int SampleAt(FileSystem& fs, const std::string& file, float at) {
    auto loaded = std::make_unique<CameraTrack>();
    std::string error;
    if (!ReadTrackFile(fs, file, *loaded, error))
        return BadInput(file, error);

    TrackManager tracks;
    FreeCamera camera;
    Shared<bool> cameraEnabled = false, gameSpeedOverride = false;
    const PlaybackFlags flags{cameraEnabled, gameSpeedOverride};
    CameraTrack& track = tracks.appendTrack(std::move(loaded));
    const TrackTiming& timing = TimeTrack(track);
    if (timing.refusal.reason != PlayRefusal::Reason::None)
        return BadInput(file, PlayRefusalText(track));
    if (at > timing.length)
        return BadInput(file, "the track ends at " + FloatText(timing.length) + " s");
    tracks.holdTimeline(at, camera, flags, 1.0f);
    PrintFrame(at, tracks.playbackPose);
    return 0;
}

template <class T> bool ParseWhole(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    const auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

// Marks the option at args[k] as seen: false, with the fault, when it was seen before or has no
// value after it.
bool TakeOption(const std::vector<std::string>& args, std::size_t k, bool& seen,
                std::string& fault) {
    if (seen) {
        fault = args[k] + " is given twice";
        return false;
    }
    seen = true;
    if (k + 1 >= args.size()) {
        fault = args[k] + " needs a value after it";
        return false;
    }
    return true;
}

// sample's options: --dt SECONDS [--frames N] for a playback, or --at SECONDS for one place on
// the timeline. On a fault, says what was wrong.
struct SampleRequest {
    float dt = 0.0f;
    long long frames = 0;
    float at = 0.0f;
    bool haveAt = false;
    std::int32_t fps = 0;
    bool haveFps = false;
};

// A frame rate for a take, as the game's capture takes it.
bool ParseFps(const std::string& value, std::int32_t& fps, std::string& fault);

bool SampleOptions(const std::vector<std::string>& args, SampleRequest& request,
                   std::string& fault) {
    bool haveDt = false, haveFrames = false;
    for (std::size_t k = 2; k < args.size(); k += 2) {
        const std::string& option = args[k];
        if (option != "--dt" && option != "--frames" && option != "--at" && option != "--fps") {
            fault = "unknown option \"" + option +
                    "\" (sample takes --dt SECONDS and --frames N, --at SECONDS or --fps N)";
            return false;
        }
        bool& seen = option == "--dt"       ? haveDt
                     : option == "--frames" ? haveFrames
                     : option == "--fps"    ? request.haveFps
                                            : request.haveAt;
        if (!TakeOption(args, k, seen, fault))
            return false;
        const std::string& value = args[k + 1];
        if (option == "--dt" &&
            !(ParseWhole(value, request.dt) && std::isfinite(request.dt) && request.dt > 0.0f)) {
            fault = "--dt takes the frame time in seconds, a number above 0 (such as 0.0166667), "
                    "not \"" +
                    value + "\"";
            return false;
        }
        if (option == "--frames" && !(ParseWhole(value, request.frames) && request.frames >= 1)) {
            fault = "--frames takes a whole number of frames, 1 or more, not \"" + value + "\"";
            return false;
        }
        if (option == "--at" &&
            !(ParseWhole(value, request.at) && std::isfinite(request.at) && request.at >= 0.0f)) {
            fault = "--at takes a time on the track in seconds, 0 or more, not \"" + value + "\"";
            return false;
        }
        if (option == "--fps" && !ParseFps(value, request.fps, fault))
            return false;
    }
    if (request.haveFps && (haveDt || haveFrames || request.haveAt)) {
        fault = "--fps plays the take the game renders; it does not go with --dt, --frames or --at";
        return false;
    }
    if (request.haveFps)
        return true;
    if (request.haveAt && (haveDt || haveFrames)) {
        fault = "--at gives one place on the timeline; it does not go with --dt or --frames";
        return false;
    }
    if (!haveDt && !request.haveAt)
        fault = "sample needs --dt SECONDS, the time of one frame, --at SECONDS or --fps N";
    return haveDt || request.haveAt;
}

bool ParseFps(const std::string& value, std::int32_t& fps, std::string& fault) {
    if (ParseWhole(value, fps) && fps >= kMinCaptureFps && fps <= kMaxCaptureFps)
        return true;
    fault = "--fps takes whole frames a second, " + std::to_string(kMinCaptureFps) + " to " +
            std::to_string(kMaxCaptureFps) + ", not \"" + value + "\"";
    return false;
}

// export's options, after its file: --fps N and --format csv|blender, both needed.
bool ExportOptions(const std::vector<std::string>& args, std::int32_t& fps, ExportFormat& format,
                   std::string& fault) {
    bool haveFps = false, haveFormat = false;
    for (std::size_t k = 2; k < args.size(); k += 2) {
        const std::string& option = args[k];
        if (option != "--fps" && option != "--format") {
            fault = "unknown option \"" + option + "\" (export takes --fps N and --format " +
                    "csv|blender)";
            return false;
        }
        bool& seen = option == "--fps" ? haveFps : haveFormat;
        if (!TakeOption(args, k, seen, fault))
            return false;
        const std::string& value = args[k + 1];
        if (option == "--fps" && !ParseFps(value, fps, fault))
            return false;
        if (option == "--format") {
            if (value != "csv" && value != "blender") {
                fault = "--format takes csv or blender, not \"" + value + "\"";
                return false;
            }
            format = value == "csv" ? ExportFormat::Csv : ExportFormat::Script;
        }
    }
    if (!haveFps || !haveFormat)
        fault = std::string("export needs ") + (haveFps ? "" : "--fps N") +
                (haveFps || haveFormat ? "" : " and ") + (haveFormat ? "" : "--format csv|blender");
    return haveFps && haveFormat;
}

int Run(const std::vector<std::string>& args) {
    if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
        std::fputs(kUsageText, stdout);
        return 0;
    }
    if (args.empty())
        return Usage("no command given");
    PlatformFileSystem fs;
    const std::string& command = args[0];
    const auto files = [&](const char* what) {
        return Usage(command + " takes " + what + ", not " + std::to_string(args.size() - 1) +
                     (args.size() == 2 ? " argument" : " arguments"));
    };
    if (command == "show" || command == "to-json") {
        if (args.size() != 2)
            return files("one track file");
        return command == "show" ? Show(fs, args[1]) : ToJson(fs, args[1]);
    }
    if (command == "from-json") {
        if (args.size() != 3)
            return files("two files, the JSON to read and the track file to write");
        return FromJson(fs, args[1], args[2]);
    }
    if (command == "sample") {
        if (args.size() < 2 || args[1].starts_with("--"))
            return Usage("sample takes the track file first, then --dt SECONDS or --at SECONDS");
        SampleRequest request;
        std::string fault;
        if (!SampleOptions(args, request, fault))
            return Usage(fault);
        if (request.haveAt)
            return SampleAt(fs, args[1], request.at);
        if (request.haveFps)
            return SampleFps(fs, args[1], request.fps);
        return Sample(fs, args[1], request.dt, request.frames);
    }
    if (command == "export") {
        if (args.size() < 2 || args[1].starts_with("--"))
            return Usage("export takes the track file first, then --fps N and --format FORMAT");
        std::int32_t fps = 0;
        ExportFormat format = ExportFormat::Csv;
        std::string fault;
        if (!ExportOptions(args, fps, format, fault))
            return Usage(fault);
        return Export(fs, args[1], fps, format);
    }
    return Usage("unknown command \"" + command +
                 "\" (the commands are show, to-json, from-json, "
                 "sample and export)");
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
