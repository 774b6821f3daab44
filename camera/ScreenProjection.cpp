/*
 * Derives a pinhole projection from the view the host last showed, then maps view-space points to
 * pixels. Callers bring world points into view space with ToViewSpace, cut segments with
 * ClipToNearPlane, then project each end with ProjectViewPoint, using only a projection whose
 * valid flag is set.
 */
#include "camera/ScreenProjection.h"

#include <cmath>

namespace vantor {

ScreenProjection ProjectionOf(const ShownView& shown, float width, float height) {
    ScreenProjection p;
    // 65535 units are a full turn: half the angle, in radians.
    const double halfAngle = shown.fieldOfView * 3.14159265358979323846 / 65535.0;
    // Any rejected case returns the default projection, with valid false and focal zero.
    if (!shown.seen || shown.fieldOfView == 0 || halfAngle >= 3.14159265358979323846 / 2 ||
        !(width > 0.0f) || !(height > 0.0f))
        return p;
    p.view = shown.view;
    // For example, 16384 units is about 90 degrees, so halfAngle is about pi/4 and a
    // 720-pixel-high picture gets focal 360.
    p.focal = static_cast<float>(height / 2.0 / std::tan(halfAngle));
    p.centreX = width / 2.0f;
    p.centreY = height / 2.0f;
    p.valid = true;
    return p;
}

Vector3 ToViewSpace(const Matrix4& m, const Vector3& w) {
    // The point is a row vector with w of 1: rows 0 to 2 rotate and row 3 translates.
    return {w.x * m.r[0].x + w.y * m.r[1].x + w.z * m.r[2].x + m.r[3].x,
            w.x * m.r[0].y + w.y * m.r[1].y + w.z * m.r[2].y + m.r[3].y,
            w.x * m.r[0].z + w.y * m.r[1].z + w.z * m.r[2].z + m.r[3].z};
}

bool ProjectViewPoint(const ScreenProjection& p, const Vector3& v, float& x, float& y) {
    if (!(v.z >= kNearPlane)) // NaN included
        return false;
    x = p.centreX + p.focal * v.x / v.z;
    y = p.centreY + p.focal * v.y / v.z;
    return true;
}

bool ClipToNearPlane(Vector3& a, Vector3& b) {
    const bool aIn = a.z >= kNearPlane, bIn = b.z >= kNearPlane;
    if (aIn && bIn)
        return true;
    if (!aIn && !bIn)
        return false;
    Vector3& out = aIn ? b : a;
    const Vector3& in = aIn ? a : b;
    // out.z is below the plane and in.z is at or above it, so the divisor is never zero and t lies
    // in (0, 1].
    const float t = (kNearPlane - in.z) / (out.z - in.z);
    out = {in.x + (out.x - in.x) * t, in.y + (out.y - in.y) * t, kNearPlane};
    return true;
}

} // namespace vantor
