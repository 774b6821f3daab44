#include "tracks/TrackModel.h"

#include <algorithm>
#include <atomic>

namespace vantor {

namespace {

// A time on the timeline: within [0, length], and 0 for a value that is not a number.
float OnTimeline(float time, float length) {
    return time > 0.0f ? std::min(time, length) : 0.0f;
}

} // namespace

std::uint32_t NextTrackRevision() {
    static std::atomic<std::uint32_t> last{0};
    return ++last;
}

const TrackTiming& TimeTrack(CameraTrack& track) {
    return track.timing.revision == track.revision ? track.timing : RetimeTrack(track);
}

const TrackTiming& RetimeTrack(CameraTrack& track) {
    TrackTiming& timing = track.timing;
    DeriveStartTimes(track);
    timing.refusal = CheckPlayable(track);
    timing.length = 0.0f;
    for (std::size_t k = 1; k < track.nodes.size(); ++k)
        timing.length = std::max(timing.length, track.nodes[k]->startTime);
    // The table reads positions and orientations, which must be finite; a track that does not
    // play is never evaluated.
    const bool plays = timing.refusal.reason == PlayRefusal::Reason::None;
    BuildMotionTable(track.nodes, plays ? track.motion : MotionOptions{}, track.motionTable);
    timing.revision = track.revision;
    return timing;
}

void TrackManager::playFrom(float time, FreeCamera& camera, PlaybackFlags flags) {
    play(camera, flags);
    if (!playing)
        return;
    CameraTrack& track = *currentTrackRef();
    const float at = OnTimeline(time, TimeTrack(track).length);
    // From the first segment the search finds what a playback that ran to `at` found.
    const TrackPoint point = EvaluateTrack(track, at, 0);
    track.elapsed = at;
    track.segment = point.segment;
    if (HoldsFiniteValues(point)) // else the first node play showed stands
        ShowPoint(playbackPose, point);
    timeline.time = at;
}

bool TrackManager::holdTimeline(float time, FreeCamera& camera, PlaybackFlags flags,
                                float gameSpeed) {
    CameraTrack* track = currentTrackRef();
    if (playing || !track)
        return false;
    const TrackTiming& timing = TimeTrack(*track);
    if (timing.refusal.reason != PlayRefusal::Reason::None)
        return false;
    TrackTimeline& t = timeline;
    if (!t.held) {
        t.held = true;
        t.mode = camera.mode;
        t.cameraEnabled = flags.cameraEnabled;
        t.gameSpeed = gameSpeed;
        t.searched = nullptr;
        // A frame that cannot be shown shows the pose before it: at first, the first node.
        ShowPoint(playbackPose, NodePoint(*track, 0));
    }
    t.heldThisFrame = true;
    t.time = OnTimeline(time, timing.length);

    const bool resume =
        t.searched == track && t.searchedRevision == track->revision && t.time >= t.searchedTime;
    const TrackPoint point = EvaluateTrack(*track, t.time, resume ? t.segment : 0);
    t.searched = track;
    t.searchedRevision = track->revision;
    t.searchedTime = t.time;
    t.segment = point.segment;
    if (HoldsFiniteValues(point))
        ShowPoint(playbackPose, point);

    if (IsCameraMode(track->mode))
        camera.mode = static_cast<CameraMode>(track->mode);
    flags.cameraEnabled = true;
    return true;
}

std::optional<float> TrackManager::endTimelineFrame(FreeCamera& camera, PlaybackFlags flags) {
    TrackTimeline& t = timeline;
    if (t.heldThisFrame || !t.held) {
        t.heldThisFrame = false;
        return std::nullopt;
    }
    t.held = false;
    if (playing)
        return std::nullopt;
    camera.mode = t.mode;
    flags.cameraEnabled = t.cameraEnabled;
    return t.gameSpeed;
}

} // namespace vantor
