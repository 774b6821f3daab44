/*
 * Builds the host's view and projection matrices and projects world points to pixels with them,
 * treating points as row vectors multiplied on the left of a matrix.
 */
#include "standin/scene/HostCamera.h"

#include <algorithm>
#include <cmath>

namespace vantor::standin {

namespace {

Vector4 Normalize(float x, float y, float z) {
    const float len = std::sqrt(x * x + y * y + z * z);
    return Vector4{x / len, y / len, z / len, 0};
}

Vector4 Cross(const Vector4& a, const Vector4& b) {
    return Vector4{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0};
}

float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Each output element is v dotted with one column, read through the matrix's floats in memory
// order.
Vector4 Transform(const Vector4& v, const Matrix4& m) {
    Vector4 out;
    float* o = &out.x;
    for (int c = 0; c < 4; ++c) {
        const float* col = &m.r[0].x + c;
        o[c] = v.x * col[0] + v.y * col[4] + v.z * col[8] + v.w * col[12];
    }
    return out;
}

} // namespace

// The axes go in the columns and the translation is dotted back, which gives the inverse of the
// camera's world matrix. Looking along +X with up +Z gives right (0,-1,0) and down (0,0,-1).
// Forward must not be parallel to up, or right has no length.
Matrix4 LookAt(const Vector4& eye, const Vector4& target, const Vector4& up) {
    const Vector4 forward = Normalize(target.x - eye.x, target.y - eye.y, target.z - eye.z);
    const Vector4 r = Cross(forward, up);
    const Vector4 right = Normalize(r.x, r.y, r.z);
    const Vector4 down = Cross(forward, right);
    return Matrix4{{{right.x, down.x, forward.x, 0},
                    {right.y, down.y, forward.y, 0},
                    {right.z, down.z, forward.z, 0},
                    {-Dot(right, eye), -Dot(down, eye), -Dot(forward, eye), 1}}};
}

double FovDegrees(std::uint16_t units) {
    return units * 360.0 / 65535.0;
}

Matrix4 HostProjection(double fovDegrees, double aspect, float nearZ, float farZ) {
    const double fov = std::clamp(fovDegrees, 1.0, 179.0) * 3.14159265358979323846 / 180.0;
    const float ys = static_cast<float>(1.0 / std::tan(fov / 2));
    const float xs = static_cast<float>(ys / aspect);
    // Depth maps nearZ to 0 and farZ to 1, and column 3 copies view-space Z into w.
    const float q = farZ / (farZ - nearZ);
    return Matrix4{{{xs, 0, 0, 0}, {0, -ys, 0, 0}, {0, 0, q, 1}, {0, 0, -nearZ * q, 0}}};
}

bool ProjectToScreen(const Vector4& world, const Matrix4& view, const Matrix4& projection,
                     int width, int height, float& x, float& y) {
    const Vector4 clip = Transform(Transform(world, view), projection);
    if (clip.w <= 0)
        return false;
    // Normalised -1 to 1 becomes 0 to width from left to right, and with Y negated, 0 to height
    // from top to bottom.
    x = (clip.x / clip.w + 1) * 0.5f * static_cast<float>(width);
    y = (1 - clip.y / clip.w) * 0.5f * static_cast<float>(height);
    return true;
}

} // namespace vantor::standin
