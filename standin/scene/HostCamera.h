#pragma once
// How the host's cameras look. World space has Z up and is right-handed; a camera's world matrix
// has its right axis in row 0, its down axis in row 1, its forward axis in row 2 and its
// position in row 3 (the free camera's reset pose, facing +X, is the rows (0,-1,0), (0,0,-1),
// (1,0,0)). The view matrix a camera object receives is the inverse of such a world matrix, so
// in view space +X is right, +Y is down and +Z is forward. Direct3D's clip space has +Y up:
// the projection below flips Y, and the triangle winding with it (the scene is drawn without
// culling).
#include "camera/CameraMath.h"

#include <cstdint>

namespace vantor::standin {

// The host's look-at (the function at 0x71B430): the view of a camera at eye looking at target,
// its down axis away from up.
Matrix4 LookAt(const Vector4& eye, const Vector4& target, const Vector4& up);

// The camera object's 16-bit field of view: 65535 units for 360 degrees.
double FovDegrees(std::uint16_t units);

// Vertical field of view in degrees (kept within 1 to 179), width / height, depth range.
Matrix4 HostProjection(double fovDegrees, double aspect, float nearZ, float farZ);

// Where a world point lands in a width x height picture; false when it is behind the camera.
bool ProjectToScreen(const Vector4& world, const Matrix4& view, const Matrix4& projection,
                     int width, int height, float& x, float& y);

} // namespace vantor::standin
