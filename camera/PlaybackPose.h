#pragma once
// A pose the camera hook shows instead of the free camera's: a playing track's frame.
#include "camera/CameraMath.h"

namespace vantor {

struct PlaybackPose {
    Vector3 position;
    Quaternion orientation;
    Matrix4 worldMatrix{};
    float fieldOfView = 0.0f;
    float speed = 1.0f; // the game speed given with this pose
};

} // namespace vantor
