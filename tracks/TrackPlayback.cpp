#include "camera/FreeCamera.h"
#include "tracks/TrackFocus.h"
#include "tracks/TrackModel.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

// A step's result carries only the pose and the speed.
CameraNode FrameResult() {
    CameraNode r;
    r.time = 0.0f;
    r.speed = 0.0f;
    return r;
}

// Uniform Catmull-Rom in double precision, term by term, rounded once at the end.
float SplineScalar(float a0, float a1, float a2, float a3, double u) {
    const double p0 = a0, p1 = a1, p2 = a2, p3 = a3;
    const double u2 = u * u;
    return static_cast<float>((1.5 * p1 - 0.5 * p0 - 1.5 * p2 + 0.5 * p3) * u * u2 +
                              (p0 - 2.5 * p1 + 2.0 * p2 - 0.5 * p3) * u2 +
                              (0.5 * p2 - 0.5 * p0) * u + p1);
}

// The five values of the nodes around a segment at parameter u, as the field of view is.
DofValues SplineFocus(const DofValues& a0, const DofValues& a1, const DofValues& a2,
                      const DofValues& a3, double u) {
    const auto one = [&](float DofValues::*v) {
        return SplineScalar(a0.*v, a1.*v, a2.*v, a3.*v, u);
    };
    return {one(&DofValues::targetDistance), one(&DofValues::focalDistance),
            one(&DofValues::depthOfField), one(&DofValues::falloff), one(&DofValues::maxIntensity)};
}

// The frame that shows pose again.
CameraNode ShownFrame(const PlaybackPose& pose) {
    CameraNode r = FrameResult();
    r.position = pose.position;
    r.orientation = pose.orientation;
    r.fieldOfView = pose.fieldOfView;
    r.speed = pose.speed;
    return r;
}

} // namespace

void ShowPose(PlaybackPose& pose, const CameraNode& frame) {
    pose.position = frame.position;
    pose.orientation = frame.orientation;
    pose.worldMatrix = PoseMatrix(frame.position, frame.orientation);
    pose.fieldOfView = frame.fieldOfView;
    pose.speed = frame.speed;
    pose.hasFocus = false;
}

void ShowPoint(PlaybackPose& pose, const TrackPoint& point) {
    ShowPose(pose, point.frame);
    pose.hasFocus = point.hasFocus;
    pose.focus = point.focus;
}

TrackPoint NodePoint(const CameraTrack& track, std::size_t k) {
    TrackPoint point;
    point.frame = *track.nodes[k];
    if (CarriesFocus(track)) {
        point.hasFocus = true;
        point.focus = track.focus[k];
    }
    return point;
}

bool HoldsFiniteValues(const TrackPoint& point) {
    return HoldsFiniteValues(point.frame) && (!point.hasFocus || HoldsFiniteValues(point.focus));
}

bool HoldsFiniteValues(const CameraNode& node) {
    for (const float* value : NodeFloats(node))
        if (!std::isfinite(*value))
            return false;
    return true;
}

// A value that is not finite would reach the host's view, field of view or game speed, and so
// would a start time that the sum of finite times has carried past the float range.
PlayRefusal CheckPlayable(const CameraTrack& track) {
    const NodeList& nodes = track.nodes;
    if (nodes.size() < 2)
        return {PlayRefusal::Reason::TooFewNodes};
    const bool focus = CarriesFocus(track);
    for (std::size_t k = 0; k < nodes.size(); ++k)
        if (!HoldsFiniteValues(*nodes[k]) || !std::isfinite(nodes[k]->startTime) ||
            (focus && !HoldsFiniteValues(track.focus[k])))
            return {PlayRefusal::Reason::NotFinite, k};
    return {};
}

void DeriveStartTimes(CameraTrack& track) {
    auto& nodes = track.nodes;
    if (nodes.empty())
        return;
    nodes[0]->startTime = 0.0f;
    float sum = 0.0f;
    for (std::size_t k = 1; k < nodes.size(); ++k) {
        sum += nodes[k]->time;
        nodes[k]->startTime = sum;
    }
}

void TrackManager::play(FreeCamera& camera, PlaybackFlags flags) {
    CameraTrack* track = currentTrackRef();
    if (!track)
        return;
    const PlayRefusal refusal = RetimeTrack(*track).refusal;
    track->elapsed = 0.0f;
    track->segment = 0;
    if (refusal.reason != PlayRefusal::Reason::None)
        return;

    // Until the first step the host shows the start of the track, not a stale pose, and a stop
    // before that step leaves the camera there.
    ShowPoint(playbackPose, NodePoint(*track, 0));

    flags.gameSpeedOverride = true;
    if (IsCameraMode(track->mode)) // a loaded track may carry a mode the camera does not have
        camera.mode = static_cast<CameraMode>(track->mode);
    flags.cameraEnabled = true;
    playing = true;
}

void TrackManager::stop(FreeCamera& camera) {
    if (playing)
        SetPose(camera, playbackPose.position, playbackPose.orientation, playbackPose.fieldOfView);
    playing = false;
}

TrackPoint EvaluateTrack(const CameraTrack& track, float elapsed, std::int32_t fromSegment) {
    const auto& nodes = track.nodes;
    const std::int32_t n = static_cast<std::int32_t>(nodes.size());
    TrackPoint point;
    point.frame = FrameResult();

    // Strictly greater: at a node's start time the camera is at that node, still in the
    // segment that ends there. The search resumes where it was left and only moves forward.
    const bool focus = CarriesFocus(track);
    point.hasFocus = focus;
    std::int32_t i = fromSegment;
    while (elapsed > nodes[i + 1]->startTime) {
        if (i + 1 >= n - 1) {
            const CameraNode& last = *nodes[i + 1];
            point.frame.position = last.position;
            point.frame.orientation = last.orientation;
            point.frame.fieldOfView = last.fieldOfView;
            point.frame.speed = last.speed;
            if (focus)
                point.focus = track.focus[static_cast<std::size_t>(i) + 1];
            point.segment = i;
            point.ended = true;
            return point;
        }
        ++i;
    }
    point.segment = i;

    const CameraNode& p1 = *nodes[i];
    const CameraNode& p2 = *nodes[i + 1];
    const CameraNode& p0 = i >= 1 ? *nodes[i - 1] : p1;
    const CameraNode& p3 = i + 2 <= n - 1 ? *nodes[i + 2] : p2;
    // A segment of no length is met only while the clock has not passed its end (at clock 0, a
    // second node of time 0): the camera is at the node it ends at, rather than at 0/0.
    const float length = p2.startTime - p1.startTime;
    float u = length == 0.0f ? 1.0f : (elapsed - p1.startTime) / length;
    // The options as play last prepared them; a table made for fewer nodes is not read.
    const MotionTable& table = track.motionTable;
    const MotionOptions motion = table.covers(nodes.size()) ? table.options : MotionOptions{};
    if (motion.evenSpeed || motion.easeInOut)
        u = MotionParameter(table, static_cast<std::size_t>(i), nodes.size(), u);

    CameraNode& r = point.frame;
    r.fieldOfView = SplineScalar(p0.fieldOfView, p1.fieldOfView, p2.fieldOfView, p3.fieldOfView, u);
    r.speed = SplineScalar(p0.speed, p1.speed, p2.speed, p3.speed, u);
    if (focus) {
        // The same control nodes and parameter as the field of view.
        const std::size_t k1 = static_cast<std::size_t>(i);
        const std::size_t k0 = i >= 1 ? k1 - 1 : k1;
        const std::size_t k3 = i + 2 <= n - 1 ? k1 + 2 : k1 + 1;
        point.focus =
            SplineFocus(track.focus[k0], track.focus[k1], track.focus[k1 + 1], track.focus[k3], u);
    }

    const float u2 = u * u;
    const float u3 = u2 * u;
    const float w0 = 0.5f * (2.0f * u2 - u3 - u);
    const float w1 = 0.5f * (3.0f * u3 - 5.0f * u2 + 2.0f);
    const float w2 = 0.5f * (4.0f * u2 - 3.0f * u3 + u);
    const float w3 = 0.5f * (u3 - u2);
    const auto blend = [&](float a0, float a1, float a2, float a3) {
        return w0 * a0 + w1 * a1 + w2 * a2 + w3 * a3;
    };
    r.position = {blend(p0.position.x, p1.position.x, p2.position.x, p3.position.x),
                  blend(p0.position.y, p1.position.y, p2.position.y, p3.position.y),
                  blend(p0.position.z, p1.position.z, p2.position.z, p3.position.z)};
    // Components blended on their own (no slerp); neighbouring quaternions are brought into one
    // hemisphere only with shortest rotation. A sign is +1 or -1, so folding it into the weight
    // gives the bits of blending the negated quaternion.
    float s0 = 1.0f, s1 = 1.0f, s2 = 1.0f, s3 = 1.0f;
    if (motion.shortestRotation) {
        const float* sign = table.signs.data() + i;
        s0 = i >= 1 ? sign[-1] : sign[0];
        s1 = sign[0];
        s2 = sign[1];
        s3 = i + 2 <= n - 1 ? sign[2] : sign[1];
    }
    const float v0 = w0 * s0, v1 = w1 * s1, v2 = w2 * s2, v3 = w3 * s3;
    const Quaternion &q0 = p0.orientation, &q1 = p1.orientation, &q2 = p2.orientation,
                     &q3 = p3.orientation;
    const auto blendQ = [&](float a0, float a1, float a2, float a3) {
        return (v0 * a0 + v1 * a1) + (v3 * a3 + v2 * a2);
    };
    r.orientation =
        QuaternionNormalize({blendQ(q0.x, q1.x, q2.x, q3.x), blendQ(q0.y, q1.y, q2.y, q3.y),
                             blendQ(q0.z, q1.z, q2.z, q3.z), blendQ(q0.w, q1.w, q2.w, q3.w)});
    return point;
}

TrackPoint TrackManager::stepPlayback(CameraTrack& track, float frameTime, FreeCamera& camera,
                                      PlaybackFlags flags) {
    return stepPlaybackTo(track, track.elapsed + frameTime, camera, flags);
}

TrackPoint TrackManager::stepPlaybackTo(CameraTrack& track, float clock, FreeCamera& camera,
                                        PlaybackFlags flags) {
    track.elapsed = clock;
    TrackPoint point = EvaluateTrack(track, track.elapsed, track.segment);
    track.segment = point.segment;
    if (!point.ended)
        return point;

    const CameraNode& last = *track.nodes[static_cast<std::size_t>(point.segment) + 1];
    // The game returns to normal speed unless the track ends with it stopped.
    if (!(last.speed == 0.0f)) {
        flags.gameSpeedOverride = false;
        point.frame.speed = 1.0f;
    }
    stop(camera);
    SetPose(camera, last.position, last.orientation, last.fieldOfView);
    return point;
}

std::optional<CameraNode> TrackManager::advancePlayback(float frameTime, FreeCamera& camera,
                                                        PlaybackFlags flags) {
    const CameraTrack* track = currentTrackRef();
    return advancePlaybackTo(track ? track->elapsed + frameTime : 0.0f, camera, flags);
}

std::optional<CameraNode> TrackManager::advancePlaybackTo(float clock, FreeCamera& camera,
                                                          PlaybackFlags flags) {
    if (!playing)
        return std::nullopt;
    CameraTrack* track = currentTrackRef();
    const std::size_t n = track ? track->nodes.size() : 0;
    if (n < 2 || track->segment < 0 || static_cast<std::size_t>(track->segment) + 2 > n ||
        !track->motionTable.covers(n)) {
        stop(camera);
        return std::nullopt;
    }
    const TrackPoint point = stepPlaybackTo(*track, clock, camera, flags);
    // A frame whose values are not all finite leaves the pose before it (focus included) shown.
    if (HoldsFiniteValues(point))
        ShowPoint(playbackPose, point);
    // The timeline follows the clock, to the end of the track.
    timeline.time = std::min(track->elapsed, TimeTrack(*track).length);
    return ShownFrame(playbackPose);
}

} // namespace vantor
