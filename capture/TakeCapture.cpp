/*
 * Runs a take as a series of frame calls. StartCapture checks that the current track plays, counts
 * its fixed-step pictures, makes the take's folder, reserves the camera sheet and starts playback
 * at clock 0 with the world held. Each later frame, CaptureFrameStep grabs the drawn picture,
 * turns it into RGB, writes it as a numbered PNG, appends the pose it was drawn with to the sheet
 * and steps the track to the next picture's clock. Every way a running take stops goes through
 * EndTake, which saves the sheet if it grew, sets the message and stops the track.
 */
#include "capture/TakeCapture.h"

#include "base/FileNames.h"
#include "tracks/CameraSheet.h"
#include "tracks/FixedStep.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <utility>

namespace vantor {

namespace {

// A byte that may stand in a folder name as it is; the rest become "_". Dots go too, so no
// ".." and no name a dot would end.
bool KeptInFolderName(unsigned char c) {
    if (c < 0x20 || c == 0x7F || c == '.')
        return false;
    // These are the bytes Windows forbids in file names; every other byte is kept, including each
    // byte of a UTF-8 sequence (0x80 and above).
    for (const char bad : {'\\', '/', ':', '*', '?', '"', '<', '>', '|'})
        if (c == static_cast<unsigned char>(bad))
            return false;
    return true;
}

std::string RefusalText(const CameraTrack& track, const PlayRefusal& refusal) {
    if (refusal.reason == PlayRefusal::Reason::TooFewNodes)
        return "A track needs two nodes to render; this one has " +
               std::to_string(track.nodes.size()) + ".";
    // refusal.node counts from zero and is shown from one: node 0 reads "Node 1".
    return "Node " + std::to_string(refusal.node + 1) +
           " holds a value that is not a finite number; the track does not render.";
}

bool SaveSheet(TakeCapture& take, FileSystem& files) {
    // The 16 bytes beyond the folder's size hold the separator and the file name; when
    // FormFilePath fails, nothing is written and sheetSaved keeps its old value.
    char path[sizeof take.folder + 16];
    if (!FormFilePath(path, take.folder, "camera", ".csv") ||
        !files.replaceFile(path, take.sheet.data(), take.sheet.size()))
        return false;
    // Records the length written, so EndTake and the doubling test in CaptureFrameStep can tell
    // whether the sheet has grown since.
    take.sheetSaved = take.sheet.size();
    return true;
}

// Ends the take: what was written stays, the sheet up to the last picture; the track stops and
// the game gets its normal speed back, which is returned.
float EndTake(TakeCapture& take, FileSystem& files, TrackManager& tracks, FreeCamera& camera,
              PlaybackFlags flags, const std::string& failure) {
    take.running = false;
    // A sheet that has not grown since its last save is not written again; otherwise it is saved
    // here, and a failed save marks the take failed.
    const bool sheetSaved = take.sheet.size() == take.sheetSaved || SaveSheet(take, files);
    const std::string pictures = std::to_string(take.frame) + " of " + std::to_string(take.count);
    // The take's own folder name first, where TRACKS' two lines show it, then where it lies.
    const std::string folder =
        std::string(take.folder + std::strlen(kCapturesFolder) + 1) + " (" + kCapturesFolder + ")";
    take.failed = !failure.empty() || !sheetSaved;
    if (!failure.empty())
        take.message = failure + " Stopped after " + pictures + " pictures in " + folder + ".";
    else if (!sheetSaved)
        take.message = "Could not write camera.csv in " + folder + "; the disk may be full.";
    else if (take.frame == take.count)
        take.message = "Rendered " + pictures + " pictures into " + folder + ".";
    else
        take.message =
            "Stopped after " + pictures + " pictures; they and camera.csv are in " + folder + ".";
    tracks.stop(camera);
    flags.gameSpeedOverride = false;
    return 1.0f;
}

// The picture in the PNG's order (red, green, blue) from the back buffer's (blue, green, red, x).
void ToRgb(const FramePicture& picture, std::uint8_t* out) {
    for (int y = 0; y < picture.height; ++y) {
        // The offset is widened before the multiply, so y * pitch is computed at pointer width.
        // The output rows are packed at 3 * width bytes with no padding, which is the stride
        // encode is later given.
        const std::uint8_t* in = picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.pitch;
        for (int x = 0; x < picture.width; ++x, in += 4, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
}

// The first picture sizes the buffers for the take; a later one must have its size.
bool SizeFor(TakeCapture& take, const FramePicture& picture) {
    // After picture 0, nothing is allocated; a picture of another size only fails the comparison.
    if (take.frame > 0)
        return picture.width == take.width && picture.height == take.height;
    // PngScratch::reserve allocates only for a new size, so a take at the same size as the last
    // one reuses its memory. width and height are set only after both buffers exist.
    if (!take.png.reserve(picture.width, picture.height))
        return false;
    try {
        take.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
    } catch (const std::bad_alloc&) {
        return false;
    }
    take.width = picture.width;
    take.height = picture.height;
    return true;
}

} // namespace

CaptureStamp CaptureStampNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // localtime_s on Windows and localtime_r elsewhere both fill local without a shared static
    // buffer. tm_year counts from 1900 and tm_mon from 0, hence the additions below.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string CaptureFolderName(std::string_view trackName, const CaptureStamp& s) {
    std::string name;
    // At most 120 bytes of the name are kept. A name "a/b.c" becomes "a_b_c", and only an empty
    // name gets "Track".
    for (const char c : trackName.substr(0, 120))
        name += KeptInFolderName(static_cast<unsigned char>(c)) ? c : '_';
    if (name.empty())
        name = "Track";
    char stamp[32];
    // The stamp is 16 characters for four-digit years; the 32-byte buffer leaves room for wider
    // field values.
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d", s.year, s.month, s.day, s.hour,
                  s.minute, s.second);
    return name + stamp;
}

bool StartCapture(TakeCapture& take, TrackManager& tracks, FreeCamera& camera, PlaybackFlags flags,
                  std::int32_t fps, const CaptureStamp& stamp, Platform& platform,
                  FileSystem& files, float& gameSpeed) {
    CameraTrack* track = tracks.currentTrackRef();
    // These three refusals leave message and failed as they were.
    if (take.running || tracks.playing || !track)
        return false;
    // From here every refusal leaves failed true; it is cleared only once playback has given the
    // pose of picture 0.
    take.failed = true;
    const PlayRefusal refusal = RetimeTrack(*track).refusal;
    if (refusal.reason != PlayRefusal::Reason::None) {
        take.message = RefusalText(*track, refusal);
        return false;
    }
    // A count of 0 means the take would exceed kMaxCaptureFrames pictures at this fps.
    const std::int64_t count = FixedStepFrameCount(TimeTrack(*track).length, fps);
    if (count == 0) {
        take.message = "The track is too long to render at " + std::to_string(fps) +
                       " frames a second (at most " + std::to_string(kMaxCaptureFrames) +
                       " pictures).";
        return false;
    }
    const std::string name = CaptureFolderName(track->name, stamp);
    if (!IsPlainFileName(name) || !FormFilePath(take.folder, kCapturesFolder, name, "")) {
        take.message = "The track's name does not make a folder name.";
        return false;
    }
    // Each parent is created from the outermost in; results are not checked, and only the pathKind
    // test below decides whether the folder exists.
    for (const char* parent : {"scripts", "scripts\\Vantor", kCapturesFolder})
        platform.createDirectory(parent);
    platform.createDirectory(take.folder);
    if (files.pathKind(take.folder) != PathKind::Folder) {
        take.message = std::string("Could not make the folder ") + take.folder + ".";
        return false;
    }
    take.sheet.clear();
    try {
        // The header plus one longest line per picture fits in this capacity, so the appends
        // during the take never reallocate the string.
        take.sheet.reserve(sizeof kCameraSheetHeader +
                           static_cast<std::size_t>(count) * kCameraSheetLineMax);
    } catch (const std::bad_alloc&) {
        take.message = "Not enough memory for the camera sheet of a take this long.";
        return false;
    }
    take.sheet += kCameraSheetHeader;
    take.sheetSaved = 0;

    tracks.play(camera, flags);
    const auto first = tracks.advancePlaybackTo(FixedStepTime(0, fps), camera, flags);
    if (!first)
        return false;
    take.fps = fps;
    take.count = count;
    take.frame = 0;
    // Picture k's clock is always FixedStepTime(k, fps), computed from the index and never
    // accumulated.
    take.clock = FixedStepTime(0, fps);
    take.shown = *first;
    take.running = true;
    // With this false, the first CaptureFrameStep only sets it and returns speed 0, skipping the
    // frame drawn before this pose was set.
    take.firstFrameShown = false;
    take.failed = false;
    take.message = "Rendering " + std::to_string(count) + " pictures into " + take.folder +
                   " (Escape or STOP ends it).";
    gameSpeed = 0.0f; // the world waits for picture 0
    return true;
}

std::optional<float> CaptureFrameStep(TakeCapture& take, FrameGrabber& grabber, void* device,
                                      FileSystem& files, TrackManager& tracks, FreeCamera& camera,
                                      PlaybackFlags flags, float hostFrameTime) {
    if (!take.running)
        return std::nullopt;
    // Ending with an empty failure keeps every picture and sheet line written so far.
    if (!tracks.playing) // stopped: Escape, STOP, or the track went
        return EndTake(take, files, tracks, camera, flags, "");

    // std::exchange returns the old value, so only the first call after StartCapture takes this
    // branch.
    if (!std::exchange(take.firstFrameShown, true))
        return 0.0f;
    FramePicture picture;
    if (!grabber.grab(device, picture))
        return EndTake(take, files, tracks, camera, flags,
                       "The game's picture could not be copied.");
    // release runs before any EndTake, so the grabbed picture is unlocked on every path; ToRgb
    // runs only when rgb has the picture's size.
    const bool sized = SizeFor(take, picture);
    if (sized)
        ToRgb(picture, take.rgb.data());
    grabber.release();
    if (!sized)
        return EndTake(take, files, tracks, camera, flags,
                       take.frame > 0 ? "The game's picture changed its size."
                                      : "Not enough memory for pictures of this size.");

    char name[32];
    // The name is zero-padded to six digits: frame 42 becomes "000042.png".
    std::snprintf(name, sizeof name, "%06lld", static_cast<long long>(take.frame));
    char path[sizeof take.folder + 16];
    const auto png = take.png.encode(take.rgb.data(), take.width * 3, take.width, take.height);
    if (png.empty() || !FormFilePath(path, take.folder, name, ".png") ||
        !files.replaceFile(path, png.data(), png.size()))
        return EndTake(take, files, tracks, camera, flags,
                       std::string("Could not write ") + name + ".png (the disk may be full).");

    char line[kCameraSheetLineMax];
    // The line records the frame just written, with its clock and the pose that drew it.
    take.sheet.append(line, FormatCameraSheetLine(line, take.frame, take.clock, take.shown));
    ++take.frame;
    // The last picture ends the take, and EndTake writes whatever the sheet gained since its last
    // save.
    if (take.frame == take.count)
        return EndTake(take, files, tracks, camera, flags, "");
    // Written on the way whenever it has doubled: a few writes for any length of take.
    if (take.sheet.size() >= 2 * take.sheetSaved && !SaveSheet(take, files))
        return EndTake(take, files, tracks, camera, flags,
                       "Could not write camera.csv (the disk may be full).");

    // This is the next picture's clock, derived from its index.
    take.clock = FixedStepTime(take.frame, take.fps);
    const auto next = tracks.advancePlaybackTo(take.clock, camera, flags);
    if (!next)
        return EndTake(take, files, tracks, camera, flags, "");
    take.shown = *next;
    // The track's speed for this clock is scaled to hostFrameTime, so the world moves exactly one
    // step of 1 / fps before the next picture.
    return FixedStepGameSpeed(next->speed, take.fps, hostFrameTime);
}

} // namespace vantor
