#pragma once
// One keyframe of a camera track.
#include "camera/CameraMath.h"

#include <cstdint>

namespace vantor {

struct alignas(16) CameraNode {
    std::int32_t number = 0;
    Vector3 position;
    Quaternion orientation;
    float fieldOfView = 0.0f;
    float time = 5.0f;  // seconds from the previous node
    float speed = 1.0f; // host game speed on the way here
    char label[32] = {};
    float startTime = 0.0f; // derived when playback starts
};

} // namespace vantor
