#pragma once
// The game camera as the camera hook leaves it: a view the host gave, here one standing at a
// point and looking along the world's axes.
#include "camera/FreeCamera.h"

namespace vantor::test {

inline void PlaceGameCamera(FreeCamera& cam, Vector3 p) {
    cam.hostView = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-p.x, -p.y, -p.z, 1}}};
    cam.hostViewSeen = true;
}

} // namespace vantor::test
