#pragma once
// One keyframe of a camera track.
#include "camera/CameraMath.h"

#include <array>
#include <cstdint>

namespace vantor {

struct alignas(16) CameraNode {
    std::int32_t number = 0;
    Vector3 position;
    Quaternion orientation;
    float fieldOfView = 0.0f;
    float time = 5.0f;      // seconds from the previous node
    float speed = 1.0f;     // host game speed on the way here
    float startTime = 0.0f; // derived when playback starts
};
// The node list's row text is formatted when the row is drawn, not kept: a node is the 44 bytes
// of its record and the start time.
static_assert(sizeof(CameraNode) == 48);

// The ten float fields, in the order a track file and the tool's texts hold them; for a const
// node, pointers to const.
template <class Node> auto NodeFloats(Node& n) {
    return std::array{&n.position.x,    &n.position.y,    &n.position.z,    &n.orientation.x,
                      &n.orientation.y, &n.orientation.z, &n.orientation.w, &n.fieldOfView,
                      &n.time,          &n.speed};
}

} // namespace vantor
