/*
 * Scalar versions of the camera math that perform each float operation in a fixed, explicit order,
 * so their results can be compared bit for bit with the vector code. SinCos reduces the angle to
 * within a quarter turn of zero and evaluates two polynomials, and QuaternionRotationAxis builds
 * on it. PoseMatrix builds on MatrixFromQuaternion. The functions are pure and share no state. An
 * infinite squared length gives quiet NaNs and a zero length gives zeros, so neither case divides.
 */
#include "tests/support/ScalarCameraMath.h"

#include <cmath>
#include <limits>

namespace vantor::test::scalar {

namespace {

// Float roundings of pi, pi/2, 2pi and 1/(2pi). kPi is the point of reflection for angles beyond a
// quarter turn.
constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kReciprocalTwoPi = 0.15915494f;

// Round to nearest, ties to even, whatever the rounding mode is set to. Zero of either sign
// gives +0, so that reducing an angle of -0 leaves -0 (h - (+0 * 2pi) keeps the sign of h).
float RoundHalfEven(float v) {
    if (v == 0.0f)
        return 0.0f;
    if (!(std::fabs(v) < 8388608.0f)) // already integral, infinite or NaN
        return v;
    // Example: 2.5 floors to 2 with diff 0.5, and 2 is even, so it stays 2. 3.5 floors to 3, which
    // is odd, so it gives 4. -2.5 floors to -3 with diff 0.5, fmod(-3, 2) is -1, so it gives -2.
    float r = std::floor(v);
    const float diff = v - r;
    if (diff > 0.5f || (diff == 0.5f && std::fmod(r, 2.0f) != 0.0f))
        r += 1.0f;
    return r;
}

// Marks results whose squared input length overflowed.
float Quiet() {
    return std::numeric_limits<float>::quiet_NaN();
}

} // namespace

void SinCos(float h, float& sinOut, float& cosOut) {
    // Range reduction: subtracting the nearest multiple of 2pi puts x roughly in [-pi, pi]. For h
    // = 7, h/2pi is about 1.114, which rounds to 1, so x is about 0.717.
    const float quotient = RoundHalfEven(h * kReciprocalTwoPi);
    const float product = quotient * kTwoPi;
    float x = h - product;

    float sign = 1.0f;
    // Beyond a quarter turn, sin(pi - x) = sin x keeps the sine while the cosine changes sign, and
    // sign records that change. The negated test also sends NaN down this path. copysign picks -pi
    // for negative x, so x = -2 becomes -pi + 2, about -1.14, with the same sine.
    if (!(std::fabs(x) <= kHalfPi)) {
        const float c = std::copysign(kPi, x);
        x = c - x;
        sign = -1.0f;
    }
    // Both polynomials run in y = x squared: the sine is x times a polynomial in y, and the cosine
    // is a polynomial in y. Each is evaluated by Horner's rule, one operation per line, so the
    // rounding is fixed.
    const float y = x * x;

    float s = -2.3889859e-08f;
    s = s * y;
    s = s + 2.7525562e-06f;
    s = s * y;
    s = s + -0.00019840874f;
    s = s * y;
    s = s + 0.0083333310f;
    s = s * y;
    s = s + -0.16666667f;
    s = s * y;
    s = s + 1.0f;
    sinOut = s * x;

    float c = -2.6051615e-07f;
    c = c * y;
    c = c + 2.4760495e-05f;
    c = c * y;
    c = c + -0.0013888378f;
    c = c * y;
    c = c + 0.041666638f;
    c = c * y;
    c = c + -0.5f;
    c = c * y;
    c = c + 1.0f;
    // Only the cosine takes the sign, since the reflection left the sine unchanged.
    cosOut = c * sign;
}

Quaternion QuaternionRotationAxis(Vector3 axis, float angle) {
    // The squared length is grouped as (x²+y²)+z². A zero axis leaves a zero vector part, so the
    // result is (0, 0, 0, cos(angle/2)).
    const float l2 = (axis.x * axis.x + axis.y * axis.y) + axis.z * axis.z;
    const float l = std::sqrt(l2);
    Vector3 n;
    if (std::isinf(l2)) {
        n = {Quiet(), Quiet(), Quiet()};
    } else if (l == 0.0f) {
        n = {0, 0, 0};
    } else {
        n = {axis.x / l, axis.y / l, axis.z / l};
    }
    float s, c;
    // A rotation quaternion uses the sine and cosine of half the angle.
    SinCos(angle * 0.5f, s, c);
    return {n.x * s, n.y * s, n.z * s, c};
}

Quaternion QuaternionMultiply(const Quaternion& q1, const Quaternion& q2) {
    // Two pair sums, then their sum: this grouping decides the last bits.
    Quaternion r;
    // In Hamilton's notation this is the product q2·q1, so q1's rotation applies first.
    r.x = (q2.w * q1.x + q2.x * q1.w) + (q2.y * q1.z - q2.z * q1.y);
    r.y = (q2.w * q1.y - q2.x * q1.z) + (q2.y * q1.w + q2.z * q1.x);
    r.z = (q2.w * q1.z + q2.x * q1.y) + (q2.z * q1.w - q2.y * q1.x);
    r.w = (q2.w * q1.w - q2.x * q1.x) + (-(q2.z * q1.z) - q2.y * q1.y);
    return r;
}

Quaternion QuaternionNormalize(const Quaternion& q) {
    // The squared length is paired as (x²+z²)+(y²+w²). Overflow returns all NaNs, and a zero
    // length returns all zeros instead of dividing by zero.
    const float l2 = (q.x * q.x + q.z * q.z) + (q.y * q.y + q.w * q.w);
    if (std::isinf(l2))
        return {Quiet(), Quiet(), Quiet(), Quiet()};
    const float l = std::sqrt(l2);
    if (l == 0.0f)
        return {0, 0, 0, 0};
    return {q.x / l, q.y / l, q.z / l, q.w / l};
}

Matrix4 MatrixFromQuaternion(const Quaternion& q) {
    // The rotation matrix of a unit quaternion, laid out by rows for row vectors (v times M). The
    // doubled components save one multiply per term.
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    Matrix4 m;
    m.r[0] = {(1.0f - q.y * y2) - q.z * z2, q.x * y2 + q.w * z2, q.x * z2 - q.w * y2, 0.0f};
    m.r[1] = {q.x * y2 - q.w * z2, (1.0f - q.x * x2) - q.z * z2, q.y * z2 + q.w * x2, 0.0f};
    m.r[2] = {q.x * z2 + q.w * y2, q.y * z2 - q.w * x2, (1.0f - q.x * x2) - q.y * y2, 0.0f};
    m.r[3] = {0.0f, 0.0f, 0.0f, 1.0f};
    return m;
}

Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 m;
    for (int i = 0; i < 4; ++i) {
        const Vector4& ai = a.r[i];
        const auto element = [&](float Vector4::*c) {
            // Each element is row i of a dotted with one column of b, summed as (x and z terms)
            // plus (y and w terms). The member pointer picks the column.
            return (ai.x * (b.r[0].*c) + ai.z * (b.r[2].*c)) +
                   (ai.y * (b.r[1].*c) + ai.w * (b.r[3].*c));
        };
        m.r[i] = {element(&Vector4::x), element(&Vector4::y), element(&Vector4::z),
                  element(&Vector4::w)};
    }
    return m;
}

Matrix4 MatrixInverse(const Matrix4& m) {
    const float a[4][4] = {{m.r[0].x, m.r[0].y, m.r[0].z, m.r[0].w},
                           {m.r[1].x, m.r[1].y, m.r[1].z, m.r[1].w},
                           {m.r[2].x, m.r[2].y, m.r[2].z, m.r[2].w},
                           {m.r[3].x, m.r[3].y, m.r[3].z, m.r[3].w}};
    // rIKcJL is the 2x2 minor of rows I, K and columns J, L: a[I][J]*a[K][L] - a[K][J]*a[I][L].
    const auto minorOf = [&](int i, int k, int j, int l) {
        return a[i][j] * a[k][l] - a[k][j] * a[i][l];
    };
    // Twelve 2x2 minors: six from columns 2 and 3, and six from columns 0 and 1. Each adjugate
    // element below is a three-term expansion over one of these two sets.
    const float r23c23 = minorOf(2, 3, 2, 3), r13c23 = minorOf(1, 3, 2, 3);
    const float r12c23 = minorOf(1, 2, 2, 3), r03c23 = minorOf(0, 3, 2, 3);
    const float r02c23 = minorOf(0, 2, 2, 3), r01c23 = minorOf(0, 1, 2, 3);
    const float r23c01 = minorOf(2, 3, 0, 1), r13c01 = minorOf(1, 3, 0, 1);
    const float r12c01 = minorOf(1, 2, 0, 1), r03c01 = minorOf(0, 3, 0, 1);
    const float r02c01 = minorOf(0, 2, 0, 1), r01c01 = minorOf(0, 1, 0, 1);

    // Adjugate, element by element. Each cofactor's sign comes from the order of the
    // subtractions (never from negating a sum), which decides the sign of zero elements.
    float adj[4][4];
    adj[0][0] = (a[1][1] * r23c23 - a[2][1] * r13c23) + a[3][1] * r12c23;
    adj[0][1] = (a[2][1] * r03c23 - a[3][1] * r02c23) - a[0][1] * r23c23;
    adj[0][2] = (a[0][1] * r13c23 - a[1][1] * r03c23) + a[3][1] * r01c23;
    adj[0][3] = (a[1][1] * r02c23 - a[2][1] * r01c23) - a[0][1] * r12c23;
    adj[1][0] = (a[2][0] * r13c23 - a[3][0] * r12c23) - a[1][0] * r23c23;
    adj[1][1] = (a[0][0] * r23c23 - a[2][0] * r03c23) + a[3][0] * r02c23;
    adj[1][2] = (a[1][0] * r03c23 - a[3][0] * r01c23) - a[0][0] * r13c23;
    adj[1][3] = (a[0][0] * r12c23 - a[1][0] * r02c23) + a[2][0] * r01c23;
    adj[2][0] = (a[1][3] * r23c01 - a[2][3] * r13c01) + a[3][3] * r12c01;
    adj[2][1] = (a[2][3] * r03c01 - a[3][3] * r02c01) - a[0][3] * r23c01;
    adj[2][2] = (a[0][3] * r13c01 - a[1][3] * r03c01) + a[3][3] * r01c01;
    adj[2][3] = (a[1][3] * r02c01 - a[2][3] * r01c01) - a[0][3] * r12c01;
    adj[3][0] = (a[2][2] * r13c01 - a[3][2] * r12c01) - a[1][2] * r23c01;
    adj[3][1] = (a[0][2] * r23c01 - a[2][2] * r03c01) + a[3][2] * r02c01;
    adj[3][2] = (a[1][2] * r03c01 - a[3][2] * r01c01) - a[0][2] * r13c01;
    adj[3][3] = (a[0][2] * r12c01 - a[1][2] * r02c01) + a[2][2] * r01c01;

    // The first column times row 0 of the adjugate (its cofactors), in two pairs.
    const float det =
        (adj[0][1] * a[1][0] + adj[0][3] * a[3][0]) + (adj[0][0] * a[0][0] + adj[0][2] * a[2][0]);
    // A singular matrix makes det zero, so inv is infinite and the result holds infinities or
    // NaNs.
    const float inv = 1.0f / det;

    Matrix4 r;
    // The result is filled as a flat run of 16 floats in row order.
    float* out = &r.r[0].x;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out[i * 4 + j] = adj[i][j] * inv;
    return r;
}

Matrix4 PoseMatrix(Vector3 p, const Quaternion& q) {
    // The rotation fills the upper 3x3, and the position becomes the fourth row, matching the
    // row-vector layout.
    Matrix4 m = scalar::MatrixFromQuaternion(q);
    m.r[3] = {p.x, p.y, p.z, 1.0f};
    return m;
}

} // namespace vantor::test::scalar
