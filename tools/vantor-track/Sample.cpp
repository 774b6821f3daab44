#include "Sample.h"

#include "FloatText.h"

#include "camera/FreeCamera.h"
#include "tracks/FixedStep.h"
#include "tracks/TrackFocus.h"

#include <algorithm>

namespace vantor::tool {

namespace {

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
            why = "the track never ends: at this frame time the clock stops at " +
                  FloatText(clock) + " s, before " + FloatText(end) + " s";
            return false;
        }
        clock = next;
    }
    return true;
}

} // namespace

std::string PlayRefusalText(const CameraTrack& track) {
    const PlayRefusal why = CheckPlayable(track);
    const std::string node = "node " + std::to_string(why.node + 1);
    if (why.reason == PlayRefusal::Reason::TooFewNodes)
        return "a track needs two nodes to play, this one has " +
               std::to_string(track.nodes.size());
    if (!HoldsFiniteValues(*track.nodes[why.node]) ||
        (CarriesFocus(track) && !HoldsFiniteValues(track.focus[why.node])))
        return "it does not play: " + node + " holds a value that is not a finite number";
    return "it does not play: " + node + " is reached at " +
           FloatText(track.nodes[why.node]->startTime) + " s";
}

namespace {

// A track started as the game's PLAY starts it, with the playback state it needs around it.
struct StartedPlayback {
    TrackManager tracks;
    FreeCamera camera;
    Shared<bool> cameraEnabled = false, gameSpeedOverride = false;
    const PlaybackFlags flags{cameraEnabled, gameSpeedOverride};
    CameraTrack* track = nullptr;

    // False, with why in words, when the track does not play.
    bool start(std::unique_ptr<CameraTrack> loaded, std::string& why) {
        track = &tracks.appendTrack(std::move(loaded));
        tracks.play(camera, flags);
        if (!tracks.playing)
            why = PlayRefusalText(*track);
        return tracks.playing;
    }
};

} // namespace

bool SampleTrack(std::unique_ptr<CameraTrack> loaded, float dt, long long frameLimit,
                 std::string& why,
                 const std::function<void(float elapsed, const PlaybackPose& shown)>& frame) {
    StartedPlayback run;
    if (!run.start(std::move(loaded), why))
        return false;
    if (frameLimit == 0 && !EndsAtThisFrameTime(*run.track, dt, why))
        return false;
    for (long long k = 0; run.tracks.playing && (frameLimit == 0 || k < frameLimit); ++k) {
        run.tracks.advancePlayback(dt, run.camera, run.flags);
        frame(run.track->elapsed, run.tracks.playbackPose);
    }
    return true;
}

bool SampleFixedSteps(std::unique_ptr<CameraTrack> loaded, std::int32_t fps, std::string& why,
                      const std::function<void(std::int64_t k, float clock, const CameraNode& frame,
                                               const PlaybackPose& shown)>& frame) {
    StartedPlayback run;
    if (!run.start(std::move(loaded), why))
        return false;
    const std::int64_t count = FixedStepFrameCount(TimeTrack(*run.track).length, fps);
    if (count == 0) {
        why = "the take is too long: more than " + std::to_string(kMaxCaptureFrames) +
              " pictures at " + std::to_string(fps) + " frames a second";
        return false;
    }
    for (std::int64_t k = 0; k < count; ++k) {
        const float clock = FixedStepTime(k, fps);
        frame(k, clock, *run.tracks.advancePlaybackTo(clock, run.camera, run.flags),
              run.tracks.playbackPose);
    }
    return true;
}

} // namespace vantor::tool
