#pragma once
// Rendering a take: the current track played in fixed steps (tracks/FixedStep.h), and each
// picture the game draws saved as a numbered PNG file with a camera sheet (camera.csv) beside
// them, in a folder of its own under scripts\Vantor\Captures.
#include "base/FileSystem.h"
#include "base/Platform.h"
#include "base/Shared.h"
#include "capture/PngScratch.h"
#include "tracks/TrackModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantor {

inline constexpr const char* kCapturesFolder = "scripts\\Vantor\\Captures";
inline constexpr std::int32_t kDefaultCaptureFps = 60;

// The picture the game has drawn this frame, in the layout of a 32-bit back buffer: blue,
// green, red and a byte that is not read, rows `pitch` bytes apart.
struct FramePicture {
    const std::uint8_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};

// Where the pictures come from: the DLL copies the back buffer of the game's device, the tests
// hand in their own.
class FrameGrabber {
public:
    virtual ~FrameGrabber() = default;
    // The picture device has drawn this frame, valid until release; false when it cannot be
    // had.
    virtual bool grab(void* device, FramePicture& picture) = 0;
    virtual void release() = 0;
    // Lets go of what it kept for the take's pictures, once the take has ended.
    virtual void dropCopies() = 0;
};

// The local date and time a take's folder is named by.
struct CaptureStamp {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

struct TakeCapture {
    Shared<bool> running = false; // also read by the window thread: Escape ends a take
    std::int32_t fps = kDefaultCaptureFps;
    std::int64_t frame = 0; // the picture the game draws now
    std::int64_t count = 0; // floor(length * fps) + 1
    float clock = 0.0f;     // frame's clock, k / fps
    CameraNode shown;       // the pose and the track's game speed at that clock
    // The frame a take starts in was drawn before it (by a hotkey, before the pose of picture 0
    // was set): picture 0 is taken one frame later, the world held meanwhile.
    bool firstFrameShown = false;
    char folder[260] = {};
    // The camera sheet, reserved for the whole take when it starts and written out whole at its
    // end, and on the way each time it has doubled.
    std::string sheet;
    std::size_t sheetSaved = 0;
    std::vector<std::uint8_t> rgb; // the picture in the PNG's byte order, kept for the next one
    int width = 0, height = 0;
    PngScratch png;
    // For the TRACKS tab: how the last take went, or what this one does.
    std::string message;
    bool failed = false;
};

// The local date and time now.
CaptureStamp CaptureStampNow();

// The folder name for a track: its name with every byte that may not stand in a file name (a
// separator, a colon, a control byte, ...) made "_", then "-YYYYMMDD-HHMMSS".
std::string CaptureFolderName(std::string_view trackName, const CaptureStamp& stamp);

// Starts rendering the current track at fps frames a second: refused, with the reason in
// message, when the track does not play (as PLAY refuses), the take would be too long, or its
// folder cannot be made. Plays the track with the clock at 0 and returns the game speed for
// the frame that draws picture 0 (0: the world waits for it).
bool StartCapture(TakeCapture& take, TrackManager& tracks, FreeCamera& camera, PlaybackFlags flags,
                  std::int32_t fps, const CaptureStamp& stamp, Platform& platform,
                  FileSystem& files, float& gameSpeed);

// Once a frame while a take runs, after the game has drawn and before the overlay: saves the
// picture of this frame and its sheet line, then steps the track to the next picture and
// returns the game speed for it (the track's speed scaled to hostFrameTime). The take ends
// after its last picture, when the track was stopped (its pictures and sheet stay), or when a
// picture cannot be had or written (message says which). Nothing when no take runs.
std::optional<float> CaptureFrameStep(TakeCapture& take, FrameGrabber& grabber, void* device,
                                      FileSystem& files, TrackManager& tracks, FreeCamera& camera,
                                      PlaybackFlags flags, float hostFrameTime);

} // namespace vantor
