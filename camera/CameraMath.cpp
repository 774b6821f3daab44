#include "camera/CameraMath.h"

#include "camera/CameraSimd.h"

// The operations on records, through their register forms in camera/CameraSimd.h; the inverse
// and the matrix product, used only on records, are here.

namespace vantor {

using namespace simd;

void SinCos(float h, float& sinOut, float& cosOut) {
    const V sc = SinCosLanes(_mm_set1_ps(h));
    sinOut = _mm_cvtss_f32(sc);
    cosOut = _mm_cvtss_f32(Splat<2>(sc));
}

Quaternion QuaternionRotationAxis(Vector3 axis, float angle) {
    Quaternion q;
    Store(q, RotationAxis(Load(axis), angle));
    return q;
}

Quaternion QuaternionMultiply(const Quaternion& q1, const Quaternion& q2) {
    Quaternion q;
    Store(q, simd::QuaternionMultiply(Load(q1), Load(q2)));
    return q;
}

Quaternion QuaternionNormalize(const Quaternion& q) {
    Quaternion out;
    Store(out, simd::QuaternionNormalize(Load(q)));
    return out;
}

Matrix4 MatrixFromQuaternion(const Quaternion& q) {
    Matrix4 m;
    StorePose(m, _mm_setzero_ps(), Load(q));
    return m;
}

Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b) {
    const V b0 = Load(b.r[0]), b1 = Load(b.r[1]), b2 = Load(b.r[2]), b3 = Load(b.r[3]);
    Matrix4 m;
    for (int i = 0; i < 4; ++i) {
        const V ai = Load(a.r[i]);
        const V even = _mm_add_ps(_mm_mul_ps(Splat<0>(ai), b0), _mm_mul_ps(Splat<2>(ai), b2));
        const V odd = _mm_add_ps(_mm_mul_ps(Splat<1>(ai), b1), _mm_mul_ps(Splat<3>(ai), b3));
        Store(m.r[i], _mm_add_ps(even, odd));
    }
    return m;
}

Matrix4 MatrixInverse(const Matrix4& m) {
    // Columns: cJ = (m0J, m1J, m2J, m3J).
    V c0 = Load(m.r[0]), c1 = Load(m.r[1]), c2 = Load(m.r[2]), c3 = Load(m.r[3]);
    _MM_TRANSPOSE4_PS(c0, c1, c2, c3);

    // The twelve 2x2 minors, each mIJ*mKL - mKJ*mIL for rows I, K and columns J, L, computed
    // once. Over columns 2, 3 and over columns 0, 1 the rows (2,3), (1,3), (1,2), (0,3):
    const V hi = _mm_sub_ps(_mm_mul_ps(Swizzle<2, 1, 1, 0>(c2), Swizzle<3, 3, 2, 3>(c3)),
                            _mm_mul_ps(Swizzle<3, 3, 2, 3>(c2), Swizzle<2, 1, 1, 0>(c3)));
    const V lo = _mm_sub_ps(_mm_mul_ps(Swizzle<2, 1, 1, 0>(c0), Swizzle<3, 3, 2, 3>(c1)),
                            _mm_mul_ps(Swizzle<3, 3, 2, 3>(c0), Swizzle<2, 1, 1, 0>(c1)));
    // Rows (0,2), (0,1) over columns 2, 3, then over columns 0, 1.
    const V rest = _mm_sub_ps(_mm_mul_ps(Shuffle<0, 0, 0, 0>(c2, c0), Shuffle<2, 1, 2, 1>(c3, c1)),
                              _mm_mul_ps(Shuffle<2, 1, 2, 1>(c2, c0), Shuffle<0, 0, 0, 0>(c3, c1)));

    // Naming a minor by its rows (r23 r13 r12 r03 r02 r01), each pair of adjugate rows is made as
    // the elements that add their last product and those that subtract it, then interleaved:
    // rows 0 and 1 from columns 1 and 0 with the minors of columns 2, 3; rows 2 and 3 from
    // columns 3 and 2 with those of columns 0, 1. Each element is (x * a - y * b) +- z * c.
    const auto rowPair = [](V odd, V even, V first, V second, V& upper, V& lower) {
        // first = (r23 r13 r12 r03), second = (r02 r01 r12 r03)
        const V yPlus = Shuffle<2, 1, 2, 1>(odd, even);
        const V plus = _mm_add_ps( // elements 0 and 2 of the upper row, 1 and 3 of the lower
            _mm_sub_ps(_mm_mul_ps(Shuffle<1, 0, 0, 0>(odd, even), Swizzle<0, 1, 0, 2>(first)),
                       _mm_mul_ps(yPlus, Shuffle<1, 3, 3, 0>(first, second))),
            _mm_mul_ps(Shuffle<3, 3, 3, 2>(odd, even), Swizzle<2, 1, 0, 1>(second)));
        const V minus = _mm_sub_ps( // elements 1 and 3 of the upper row, 0 and 2 of the lower
            _mm_sub_ps(_mm_mul_ps(yPlus, Shuffle<3, 0, 1, 3>(second, first)),
                       _mm_mul_ps(Shuffle<3, 2, 3, 3>(odd, even), Swizzle<0, 1, 2, 1>(second))),
            _mm_mul_ps(Shuffle<0, 0, 1, 0>(odd, even), Swizzle<0, 2, 0, 1>(first)));
        upper = _mm_unpacklo_ps(plus, minus);
        lower = _mm_unpackhi_ps(minus, plus);
    };
    V adj0, adj1, adj2, adj3;
    rowPair(c1, c0, hi, Shuffle<0, 1, 2, 3>(rest, hi), adj0, adj1);
    rowPair(c3, c2, lo, Shuffle<2, 3, 2, 3>(rest, lo), adj2, adj3);

    // det = (R01*m10 + R03*m30) + (R00*m00 + R02*m20)
    const V terms = _mm_mul_ps(adj0, c0);
    const V pairs = _mm_add_ps(terms, _mm_movehl_ps(terms, terms));
    const V det = _mm_add_ss(Splat<1>(pairs), pairs);
    const V inv = Splat<0>(_mm_div_ss(_mm_set_ss(1.0f), det));

    Matrix4 r;
    Store(r.r[0], _mm_mul_ps(adj0, inv));
    Store(r.r[1], _mm_mul_ps(adj1, inv));
    Store(r.r[2], _mm_mul_ps(adj2, inv));
    Store(r.r[3], _mm_mul_ps(adj3, inv));
    return r;
}

Matrix4 PoseMatrix(Vector3 p, const Quaternion& q) {
    Matrix4 m;
    StorePose(m, Load(p), Load(q));
    return m;
}

} // namespace vantor
