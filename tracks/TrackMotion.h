#pragma once
// How a track moves between its nodes, beyond the plain spline. A track may carry three options,
// each off by default; with all of them off it plays the uniform Catmull-Rom spline with each
// quaternion component blended on its own. What the options need from the nodes is derived once,
// when playback starts, into a table the frames only read.
#include "tracks/NodeList.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantor {

struct MotionOptions {
    // Each orientation takes the sign (q or -q) that puts it in the hemisphere of the node before
    // it, so the camera never turns the long way round between two nodes.
    bool shortestRotation = false;
    // Within each segment the camera moves at constant speed along the same curve, reaching each
    // node at its start time; the field of view and the game speed follow the same timing.
    bool evenSpeed = false;
    // The move starts and ends at rest: the first segment eases in, the last eases out.
    bool easeInOut = false;

    bool any() const { return shortestRotation || evenSpeed || easeInOut; }
    bool operator==(const MotionOptions&) const = default;
};

// Samples per segment of the even-speed table. With a cubic between samples that knows the
// curve's speed at each, the speed it gives stays within 0.3 % of even on sharply bent segments.
inline constexpr std::size_t kArcSamples = 32;
// Floats per segment: a (parameter, slope) pair at each of kArcSamples + 1 even lengths.
inline constexpr std::size_t kArcStride = 2 * (kArcSamples + 1);

// What play derives for the options; the frames read it and never change it.
struct MotionTable {
    MotionOptions options; // those it was built for: the frames follow these
    std::size_t nodes = 0; // the node count it was built for
    // Shortest rotation: +1 or -1 for each node.
    std::vector<float> signs;
    // Even speed: for each segment and each k in 0..kArcSamples, the spline parameter at which
    // the curve has covered k / kArcSamples of the segment's length, and the change of the
    // parameter over one such step at the speed the curve has there.
    std::vector<float> arc;

    // Whether the frames of a track of nodeCount nodes can read it.
    bool covers(std::size_t nodeCount) const { return nodeCount <= nodes || !options.any(); }
};

// Builds the table for the options from the nodes' positions and orientations (their values must
// be finite). Reuses the table's memory; allocates only when the track has grown.
void BuildMotionTable(const NodeList& nodes, const MotionOptions& options, MotionTable& table);

// The spline parameter of segment `segment` (of a track of nodeCount nodes) at time fraction t of
// the segment, by the table's easing and even speed; t itself when neither is on. 0 and 1 map to
// themselves exactly, so each node is reached at its start time.
float MotionParameter(const MotionTable& table, std::size_t segment, std::size_t nodeCount,
                      float t);

} // namespace vantor
