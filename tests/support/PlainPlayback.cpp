/*
 * Plays a camera track along Catmull-Rom splines through its nodes. The constructor turns each
 * node's time, read as a duration, into an absolute start time. step then adds the frame time to
 * the elapsed time, moves the segment index forward past nodes already reached, and interpolates
 * position, orientation, field of view and speed from the four surrounding nodes. Playback stops
 * after the last node and returns that node's pose once. step reads nodes[i + 1], so the track
 * needs at least two nodes.
 */
#include "tests/support/PlainPlayback.h"

#include <cmath>

namespace vantor::test {

namespace {

// A still pose at from, with the node time zeroed and the speed replaced.
CameraNode Pose(const CameraNode& from, float speed) {
    CameraNode r;
    r.time = 0.0f;
    r.position = from.position;
    r.orientation = from.orientation;
    r.fieldOfView = from.fieldOfView;
    r.speed = speed;
    return r;
}

// Catmull-Rom through a1 at u = 0 and a2 at u = 1, with a0 and a3 setting the tangents, computed
// in double; all four values at 5 give 5 for any u.
float Scalar(float a0, float a1, float a2, float a3, double u) {
    const double p0 = a0, p1 = a1, p2 = a2, p3 = a3;
    const double u2 = u * u;
    return static_cast<float>((1.5 * p1 - 0.5 * p0 - 1.5 * p2 + 0.5 * p3) * u * u2 +
                              (p0 - 2.5 * p1 + 2.0 * p2 - 0.5 * p3) * u2 +
                              (0.5 * p2 - 0.5 * p0) * u + p1);
}

bool Finite(const CameraNode& n) {
    for (const float v :
         {n.position.x, n.position.y, n.position.z, n.orientation.x, n.orientation.y,
          n.orientation.z, n.orientation.w, n.fieldOfView, n.speed})
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

PlainPlayback::PlainPlayback(CameraTrack& track) : track_(track) {
    float sum = 0.0f;
    track.nodes[0]->startTime = 0.0f;
    for (std::size_t k = 1; k < track.nodes.size(); ++k)
        track.nodes[k]->startTime = sum += track.nodes[k]->time;
    shown_ = Pose(*track.nodes[0], track.nodes[0]->speed);
}

std::optional<CameraNode> PlainPlayback::step(float frameTime) {
    if (!playing_)
        return std::nullopt;
    const NodeList& nodes = track_.nodes;
    const std::int32_t n = static_cast<std::int32_t>(nodes.size());
    elapsed_ += frameTime;
    std::int32_t i = segment_;
    // One long frame can pass several nodes; with start times 0, 2, 5 and elapsed 2.5, segment 0
    // moves on to segment 1.
    while (elapsed_ > nodes[i + 1]->startTime) {
        // Once the final node is passed, playback stops on its pose and later calls return
        // nullopt.
        if (i + 1 >= n - 1) {
            const CameraNode& last = *nodes[i + 1];
            playing_ = false;
            return Pose(last,
                        last.speed == 0.0f ? last.speed : 1.0f); // a stopped game stays stopped
        }
        segment_ = ++i;
    }
    const CameraNode& p1 = *nodes[i];
    const CameraNode& p2 = *nodes[i + 1];
    // At the track's ends the missing neighbour repeats the segment endpoint; for example, the
    // first segment uses p1 as p0.
    const CameraNode& p0 = i >= 1 ? *nodes[i - 1] : p1;
    const CameraNode& p3 = i + 2 <= n - 1 ? *nodes[i + 2] : p2;
    const float length = p2.startTime - p1.startTime;
    // A segment of zero length goes straight to its end rather than dividing by zero.
    const float u = length == 0.0f ? 1.0f : (elapsed_ - p1.startTime) / length;

    CameraNode r;
    r.time = 0.0f;
    r.fieldOfView = Scalar(p0.fieldOfView, p1.fieldOfView, p2.fieldOfView, p3.fieldOfView, u);
    r.speed = Scalar(p0.speed, p1.speed, p2.speed, p3.speed, u);
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float w0 = 0.5f * (2.0f * u2 - u3 - u);
    const float w1 = 0.5f * (3.0f * u3 - 5.0f * u2 + 2.0f);
    const float w2 = 0.5f * (4.0f * u2 - 3.0f * u3 + u);
    const float w3 = 0.5f * (u3 - u2);
    const auto blend = [&](float a0, float a1, float a2, float a3) {
        return w0 * a0 + w1 * a1 + w2 * a2 + w3 * a3;
    };
    const auto blendQ = [&](float a0, float a1, float a2, float a3) {
        // The weights are the same as in blend but summed in pairs, (w0, w1) and then (w3, w2), so
        // float rounding can differ from blend.
        return (w0 * a0 + w1 * a1) + (w3 * a3 + w2 * a2);
    };
    r.position = {blend(p0.position.x, p1.position.x, p2.position.x, p3.position.x),
                  blend(p0.position.y, p1.position.y, p2.position.y, p3.position.y),
                  blend(p0.position.z, p1.position.z, p2.position.z, p3.position.z)};
    const Quaternion &q0 = p0.orientation, &q1 = p1.orientation, &q2 = p2.orientation,
                     &q3 = p3.orientation;
    // Components are blended independently and then renormalised, not slerped.
    r.orientation =
        QuaternionNormalize({blendQ(q0.x, q1.x, q2.x, q3.x), blendQ(q0.y, q1.y, q2.y, q3.y),
                             blendQ(q0.z, q1.z, q2.z, q3.z), blendQ(q0.w, q1.w, q2.w, q3.w)});
    // A result containing any NaN or infinity is dropped and the previously shown pose is returned
    // again, while playback continues.
    if (!Finite(r))
        return shown_;
    shown_ = r;
    return r;
}

} // namespace vantor::test
