#pragma once
// The camera math as plain scalar code, one float operation at a time in the fixed order: the
// reference the vector code in camera/CameraMath.cpp is compared with bit for bit, and its
// "before" in the benchmarks.
#include "camera/CameraMath.h"

namespace vantor::test::scalar {

void SinCos(float x, float& sinOut, float& cosOut);
Quaternion QuaternionRotationAxis(Vector3 axis, float angle);
Quaternion QuaternionMultiply(const Quaternion& q1, const Quaternion& q2);
Quaternion QuaternionNormalize(const Quaternion& q);
Matrix4 MatrixFromQuaternion(const Quaternion& q);
Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b);
Matrix4 MatrixInverse(const Matrix4& m);
Matrix4 PoseMatrix(Vector3 p, const Quaternion& q);

} // namespace vantor::test::scalar
