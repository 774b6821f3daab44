#pragma once
// Playback as it was before tracks had motion options, kept apart from the tool's code: the clock,
// the segment search, the uniform Catmull-Rom spline with each quaternion component blended on
// its own, the frame on which the track ends and the frame that shows the last pose again when
// one is not finite. A track with every option off must play exactly these frames; the
// benchmarks measure the tool's playback against it.
#include "tracks/TrackModel.h"

#include <optional>

namespace vantor::test {

class PlainPlayback {
public:
    // Derives the track's start times and starts at its first node; the track must be playable
    // and stay alive and unchanged while this plays it.
    explicit PlainPlayback(CameraTrack& track);

    bool playing() const { return playing_; }
    float elapsed() const { return elapsed_; }
    // One frame: the pose and speed the host is given; nothing once the track has ended.
    std::optional<CameraNode> step(float frameTime);

private:
    CameraTrack& track_;
    float elapsed_ = 0.0f;
    std::int32_t segment_ = 0;
    bool playing_ = true;
    CameraNode shown_; // the pose and speed of the last frame (the first node before one)
};

} // namespace vantor::test
