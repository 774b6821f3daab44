#pragma once
// A pose the camera hook shows instead of the free camera's: a playing track's frame.
#include "camera/CameraMath.h"
#include "camera/DofOverride.h"

namespace vantor {

struct PlaybackPose {
    Vector3 position;
    Quaternion orientation;
    Matrix4 worldMatrix{};
    float fieldOfView = 0.0f;
    float speed = 1.0f; // the game speed given with this pose
    // The track's depth of field at this pose, written instead of the Visuals tab's values while
    // the override is on; none for a track without focus values.
    bool hasFocus = false;
    DofValues focus;
};

} // namespace vantor
