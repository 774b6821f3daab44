#pragma once
// The view the host renders its player camera with, as the camera hook last handed it over: the
// tool's own view, or the host's while the tool leaves it alone. The path preview projects with
// it, so what it draws lines up with the picture.
#include "camera/CameraMath.h"

#include <cstdint>

namespace vantor {

struct ShownView {
    Matrix4 view{};                // world to view: +X right, +Y down, +Z forward
    std::uint16_t fieldOfView = 0; // the vertical angle, 65535 units per 360 degrees
    bool seen = false;             // the hook has met the player camera
};

} // namespace vantor
