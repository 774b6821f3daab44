#pragma once
// Where world points land in the host's picture: the view of a ShownView (view space +X right,
// +Y down, +Z forward), its vertical field of view, and the picture's size in pixels, with the
// middle of the picture straight ahead.
#include "camera/CameraMath.h"
#include "camera/ShownView.h"

namespace vantor {

// Points nearer than this along the view axis are behind the camera as far as drawing goes.
inline constexpr float kNearPlane = 0.05f;

struct ScreenProjection {
    Matrix4 view{};
    float focal = 0.0f; // pixels per unit of x/z (and y/z)
    float centreX = 0.0f, centreY = 0.0f;
    bool valid =
        false; // a view was seen, its angle is within (0, 180) degrees and the picture not empty
};

ScreenProjection ProjectionOf(const ShownView& shown, float width, float height);

// A world point in view space.
Vector3 ToViewSpace(const Matrix4& view, const Vector3& world);

// The pixel a view-space point lands on; false, and nothing written, behind the near plane.
bool ProjectViewPoint(const ScreenProjection& p, const Vector3& v, float& x, float& y);

// Cuts the view-space segment a-b at the near plane, moving the end behind it onto the plane;
// false when no part of it lies in front.
bool ClipToNearPlane(Vector3& a, Vector3& b);

} // namespace vantor
