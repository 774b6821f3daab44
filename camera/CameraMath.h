#pragma once
// Value types and operations of the camera: 32-bit float vectors, quaternions and row-major
// 4x4 matrices acting on row vectors (translation in row 3, world Z up). The operation order
// is fixed so that results match bit for bit in the native and the 32-bit Windows build.

namespace vantor {

struct Vector3 {
    float x = 0, y = 0, z = 0;
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct alignas(16) Quaternion {
    float x = 0, y = 0, z = 0, w = 0;
};

struct alignas(16) Matrix4 {
    Vector4 r[4];
};

static_assert(sizeof(Vector3) == 12 && sizeof(Vector4) == 16 && sizeof(Quaternion) == 16);
static_assert(sizeof(Matrix4) == 64);

// Sine and cosine of x as the vector sin/cos routine computes them: reduction to [-pi, pi],
// fold into [-pi/2, pi/2], then the degree-11 and degree-10 polynomials.
void SinCos(float x, float& sinOut, float& cosOut);

Quaternion QuaternionRotationAxis(Vector3 axis, float angle);
// The rotation q1 followed by q2 (the Hamilton product q2 * q1).
Quaternion QuaternionMultiply(const Quaternion& q1, const Quaternion& q2);
Quaternion QuaternionNormalize(const Quaternion& q);
Matrix4 MatrixFromQuaternion(const Quaternion& q);
// a * b: transform by a, then by b.
Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b);
// Adjugate over determinant; a singular matrix gives infinities or NaNs, not an error.
Matrix4 MatrixInverse(const Matrix4& m);
Matrix4 PoseMatrix(Vector3 p, const Quaternion& q);

} // namespace vantor
