#pragma once
// The camera math on SSE2 registers (the baseline of x86-64 and what the DLL is built for), inline,
// so that code chaining operations keeps its values in registers between them. Every lane does the
// same float operations in the same order as the written formulas, so the results are those of
// one-at-a-time scalar code bit for bit; special cases are chosen by masks, never by branches, and
// a lane that subtracts subtracts (adding a negated term would flip the sign of a NaN it carries).
// Loads and stores are unaligned: they cost nothing on aligned records and cannot fault on records
// the host or a caller placed less carefully.
#include "camera/CameraMath.h"

#include <emmintrin.h>

namespace vantor::simd {

using V = __m128;

// Lanes A and B of a, then lanes C and D of b.
template <int A, int B, int C, int D> inline V Shuffle(V a, V b) {
    return _mm_shuffle_ps(a, b, A | (B << 2) | (C << 4) | (D << 6));
}
template <int A, int B, int C, int D> inline V Swizzle(V v) {
    return Shuffle<A, B, C, D>(v, v);
}
template <int I> inline V Splat(V v) {
    return Swizzle<I, I, I, I>(v);
}

inline V Load(const Vector4& v) {
    return _mm_loadu_ps(&v.x);
}
inline V Load(const Quaternion& q) {
    return _mm_loadu_ps(&q.x);
}
// (x, y, z, +0), reading only the 12 bytes of the vector.
inline V Load(const Vector3& v) {
    const V xy = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&v.x)));
    return _mm_movelh_ps(xy, _mm_load_ss(&v.z));
}
inline void Store(Vector4& out, V v) {
    _mm_storeu_ps(&out.x, v);
}
inline void Store(Quaternion& out, V v) {
    _mm_storeu_ps(&out.x, v);
}
// Lanes x, y and z into the 12 bytes of the vector.
inline void Store(Vector3& out, V v) {
    _mm_storel_pi(reinterpret_cast<__m64*>(&out.x), v);
    _mm_store_ss(&out.z, Splat<2>(v));
}

// The broadcast constants, read through a pointer the compiler cannot see into: it would otherwise
// rebuild each from a scalar load and a shuffle wherever it is used, where this way each is one
// memory operand.
struct alignas(16) BroadcastTable {
    V signBits = {-0.0f, -0.0f, -0.0f, -0.0f};
    V one = {1.0f, 1.0f, 1.0f, 1.0f};
    V half = {0.5f, 0.5f, 0.5f, 0.5f};
    V noFraction = {8388608.0f, 8388608.0f, 8388608.0f, 8388608.0f}; // 2^23
    V reciprocalTwoPi = {0.15915494f, 0.15915494f, 0.15915494f, 0.15915494f};
    V twoPi = {6.2831855f, 6.2831855f, 6.2831855f, 6.2831855f};
    V pi = {3.14159265f, 3.14159265f, 3.14159265f, 3.14159265f};
    V halfPi = {1.5707964f, 1.5707964f, 1.5707964f, 1.5707964f};
};
inline constexpr BroadcastTable kBroadcastTable{};
inline const BroadcastTable& Broadcasts() {
    const BroadcastTable* table = &kBroadcastTable;
    __asm__("" : "+r"(table));
    return *table;
}

inline V SignBits() {
    return Broadcasts().signBits;
}
inline V Abs(V v) {
    return _mm_andnot_ps(SignBits(), v);
}
inline V Select(V mask, V whenSet, V otherwise) {
    return _mm_or_ps(_mm_and_ps(mask, whenSet), _mm_andnot_ps(mask, otherwise));
}
inline V QuietNaN() {
    return _mm_castsi128_ps(_mm_set1_epi32(0x7FC00000));
}
inline V Infinity() {
    return _mm_castsi128_ps(_mm_set1_epi32(0x7F800000));
}

// Nearest integer, ties to even, by the conversion to an integer in the default rounding mode (the
// mode every operation here is written for). Zeros of either sign give +0, since the result comes
// from an integer, so reducing an angle of -0 leaves -0. Values of 2^23 or more in size,
// infinities and NaNs pass unchanged.
inline V RoundHalfEven(V v) {
    const V rounded = _mm_cvtepi32_ps(_mm_cvtps_epi32(v));
    const V small = _mm_cmplt_ps(Abs(v), Broadcasts().noFraction); // false for NaN
    return Select(small, rounded, v);
}

// Sines of lanes 0 and 1 of h and cosines of lanes 2 and 3: (sin h0, sin h1, cos h2, cos h3), so
// h = (a, b, a, b) gives both of two angles at once. The reduction to [-pi, pi] and the fold into
// [-pi/2, pi/2] feed the two polynomials, which share their Horner steps.
inline V SinCosLanes(V h) {
    const V quotient = RoundHalfEven(_mm_mul_ps(h, Broadcasts().reciprocalTwoPi));
    V x = _mm_sub_ps(h, _mm_mul_ps(quotient, Broadcasts().twoPi));

    // Outside [-pi/2, pi/2] (or NaN): x becomes copysign(pi, x) - x and the cosine turns sign.
    const V inside = _mm_cmple_ps(Abs(x), Broadcasts().halfPi);
    const V mirrored = _mm_sub_ps(_mm_or_ps(_mm_and_ps(x, SignBits()), Broadcasts().pi), x);
    x = Select(inside, x, mirrored);
    const V sign = _mm_or_ps(Broadcasts().one, _mm_andnot_ps(inside, SignBits())); // 1 or -1
    const V y = _mm_mul_ps(x, x);

    V p = _mm_setr_ps(-2.3889859e-08f, -2.3889859e-08f, -2.6051615e-07f, -2.6051615e-07f);
    p = _mm_mul_ps(p, y);
    p = _mm_add_ps(p, _mm_setr_ps(2.7525562e-06f, 2.7525562e-06f, 2.4760495e-05f, 2.4760495e-05f));
    p = _mm_mul_ps(p, y);
    p = _mm_add_ps(p,
                   _mm_setr_ps(-0.00019840874f, -0.00019840874f, -0.0013888378f, -0.0013888378f));
    p = _mm_mul_ps(p, y);
    p = _mm_add_ps(p, _mm_setr_ps(0.0083333310f, 0.0083333310f, 0.041666638f, 0.041666638f));
    p = _mm_mul_ps(p, y);
    p = _mm_add_ps(p, _mm_setr_ps(-0.16666667f, -0.16666667f, -0.5f, -0.5f));
    p = _mm_mul_ps(p, y);
    p = _mm_add_ps(p, Broadcasts().one);
    // sin = s * x, cos = c * sign.
    return _mm_mul_ps(p, Shuffle<0, 1, 2, 3>(x, sign));
}

// Rows 0 to 2 of the rotation matrix of q, each with w = 0. The products pair a component with
// twice another exactly as written (x * 2y, w * 2z, ...).
inline void RotationRows(V q, V& row0, V& row1, V& row2) {
    const V twice = _mm_add_ps(q, q);
    const V squares = _mm_mul_ps(q, twice); // (x*2x, y*2y, z*2z, w*2w)
    const V xyzOnly = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    // (1 - y*2y) - z*2z, (1 - x*2x) - z*2z, (1 - x*2x) - y*2y
    const V diagonal = _mm_and_ps(
        _mm_sub_ps(_mm_sub_ps(_mm_setr_ps(1.0f, 1.0f, 1.0f, 0.0f), Swizzle<1, 0, 0, 3>(squares)),
                   Swizzle<2, 2, 1, 3>(squares)),
        xyzOnly);
    const V left =
        _mm_mul_ps(Swizzle<0, 0, 1, 3>(q), Swizzle<2, 1, 2, 3>(twice));  // x*2z, x*2y, y*2z
    const V right = _mm_mul_ps(Splat<3>(q), Swizzle<1, 2, 0, 3>(twice)); // w*2y, w*2z, w*2x
    const V sums = _mm_add_ps(left, right);                              // m20, m01, m12
    const V differences = _mm_sub_ps(left, right);                       // m02, m10, m21

    const V m01m12m02m10 = Shuffle<1, 2, 0, 1>(sums, differences);
    row0 = Swizzle<0, 2, 3, 1>(Shuffle<0, 3, 0, 2>(diagonal, m01m12m02m10));
    row1 = Swizzle<2, 0, 3, 1>(Shuffle<1, 3, 3, 1>(diagonal, m01m12m02m10));
    row2 = Shuffle<0, 2, 2, 3>(Shuffle<0, 0, 2, 2>(sums, differences), diagonal);
}

// (n * sin, cos) for a unit axis n = (x, y, z, any), the sine in lane S of sc and the cosine in
// lane C.
template <int S, int C> inline V RotationFromSinCos(V n, V sc) {
    const V r = _mm_mul_ps(n, Splat<S>(sc));
    return Shuffle<0, 1, 0, 2>(r, Shuffle<2, 2, C, C>(r, sc));
}

// Rotation by angle about a unit axis n = (x, y, z, any).
inline V RotationAboutUnitAxis(V n, float angle) {
    return RotationFromSinCos<0, 2>(n, SinCosLanes(_mm_set1_ps(angle * 0.5f)));
}

// The rotations about unit axes a by angleA and b by angleB, their sines and cosines from one
// evaluation.
inline void RotationsAboutUnitAxes(V a, float angleA, V b, float angleB, V& ra, V& rb) {
    const V sc = SinCosLanes(_mm_mul_ps(_mm_setr_ps(angleA, angleB, angleA, angleB),
                                        Broadcasts().half)); // sin a, sin b, cos a, cos b
    ra = RotationFromSinCos<0, 2>(a, sc);
    rb = RotationFromSinCos<1, 3>(b, sc);
}

// Where a length's square l2 is zero or infinite: sqrt(l2) is zero exactly where l2 is (the root
// of a denormal is not), so both are known before the root is.
struct SpecialLength {
    V zero, infinite;
};
inline SpecialLength SpecialLengthOf(V l2) {
    return {_mm_cmpeq_ps(l2, _mm_setzero_ps()), _mm_cmpeq_ps(l2, Infinity())};
}
// v / sqrt(l2), except the quiet NaN for an infinite length and zero for a zero length.
inline V DivideByLength(V v, V l2) {
    const SpecialLength special = SpecialLengthOf(l2);
    const V quotient = _mm_div_ps(v, _mm_sqrt_ps(l2));
    return _mm_or_ps(_mm_andnot_ps(_mm_or_ps(special.zero, special.infinite), quotient),
                     _mm_and_ps(special.infinite, QuietNaN()));
}

// Rotation by angle about axis = (x, y, z, 0), which need not be unit length. A coordinate axis or
// its negative comes out of the normalising exactly as it went in (its length is 1 and each
// component is divided by 1), so the rotation about one is RotationAboutUnitAxis's, bit for bit.
inline V RotationAxis(V axis, float angle) {
    const V squares = _mm_mul_ps(axis, axis);
    // (x^2 + y^2) + z^2 in every lane
    const V l2 = _mm_add_ps(_mm_add_ps(Splat<0>(squares), Splat<1>(squares)), Splat<2>(squares));
    return RotationAboutUnitAxis(DivideByLength(axis, l2), angle);
}

// The rotation q1 followed by q2: the written pair sums, lane by lane.
inline V QuaternionMultiply(V q1, V q2) {
    const V yw = _mm_castsi128_ps(_mm_setr_epi32(0, -1, 0, -1));
    const V y = _mm_castsi128_ps(_mm_setr_epi32(0, -1, 0, 0));
    // w2*x1 + x2*w1, w2*y1 - x2*z1, w2*z1 + x2*y1, w2*w1 - x2*x1
    const V wTerms = _mm_mul_ps(Splat<3>(q2), q1);
    const V xTerms = _mm_mul_ps(Splat<0>(q2), Swizzle<3, 2, 1, 0>(q1));
    const V first = Select(yw, _mm_sub_ps(wTerms, xTerms), _mm_add_ps(wTerms, xTerms));
    // y2*z1 - z2*y1, y2*w1 + z2*x1, z2*w1 - y2*x1, -(z2*z1) - y2*y1
    const V leading = _mm_xor_ps(_mm_mul_ps(Shuffle<1, 1, 2, 2>(q2, q2), Swizzle<2, 3, 3, 2>(q1)),
                                 _mm_setr_ps(0.0f, 0.0f, 0.0f, -0.0f));
    const V trailing = _mm_mul_ps(Swizzle<2, 2, 1, 1>(q2), Swizzle<1, 0, 0, 1>(q1));
    const V second = Select(y, _mm_add_ps(leading, trailing), _mm_sub_ps(leading, trailing));
    return _mm_add_ps(first, second);
}

inline V QuaternionNormalize(V q) {
    const V squares = _mm_mul_ps(q, q);
    const V pairs = _mm_add_ps(squares, Swizzle<2, 3, 0, 1>(squares)); // x^2 + z^2, y^2 + w^2
    return DivideByLength(q, _mm_add_ps(Splat<0>(pairs), Splat<1>(pairs)));
}

// The pose matrix of position p = (x, y, z, any) and orientation q into out.
inline void StorePose(Matrix4& out, V p, V q) {
    V row0, row1, row2;
    RotationRows(q, row0, row1, row2);
    Store(out.r[0], row0);
    Store(out.r[1], row1);
    Store(out.r[2], row2);
    const V xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    Store(out.r[3], _mm_or_ps(_mm_and_ps(p, xyz), _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f)));
}

// No element is infinite or NaN (none has all exponent bits set).
inline bool AllFinite(const Matrix4& m) {
    const __m128i exponent = _mm_set1_epi32(0x7F800000);
    __m128i special = _mm_setzero_si128();
    for (const Vector4& row : m.r) {
        const __m128i bits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&row.x));
        special = _mm_or_si128(special, _mm_cmpeq_epi32(_mm_and_si128(bits, exponent), exponent));
    }
    return _mm_movemask_epi8(special) == 0;
}

} // namespace vantor::simd
