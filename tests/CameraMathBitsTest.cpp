// Bit-exact results of the camera math. The constants were computed outside this code base by
// an evaluation that follows the fixed operation order literally (each product, sum and
// quotient rounded to a 32-bit float, the sums grouped as in CameraMath.cpp's comments), not by
// this code. The 32-bit Windows build of this test, run under wine, must reproduce them too.
#include "camera/CameraMath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vantor {
namespace {

struct Golden {
    const char* name;
    std::vector<std::uint32_t> bits;
};

const Golden kGolden[] = {
    {"rotationAxis0", {0xBF3504F3, 0x00000000, 0x00000000, 0x3F3504F2}},
    {"rotationAxis1", {0xBD4C3DAC, 0x3E90ABB0, 0xBEBB3889, 0xBF62AAA6}},
    {"rotationAxis2", {0xBE79D9CA, 0xBEF9D9CA, 0xBF3B6357, 0x3ED0F024}},
    {"rotationAxis3", {0x00000000, 0x00000000, 0x3F7FFFFE, 0xB4000000}},
    {"rotationAxis4", {0xB8E22447, 0x39FE68CF, 0x38622447, 0x3F7FFFFE}},
    {"quaternionProduct0", {0xBE70ABC8, 0x3EA1655F, 0xBF4D537C, 0xBEE62C30}},
    {"quaternionProduct1", {0xBEBD6E28, 0x3EF757DA, 0xBF276882, 0xBEE62C30}},
    {"resetOrientation", {0xBEFFFFFE, 0x3EFFFFFF, 0xBEFFFFFE, 0x3EFFFFFD}},
    {"pose0",
     {0x3EDCDCDD, 0x3F2AAAAA, 0x3F1B9B9C, 0x00000000, 0xBF66E6E6, 0x3EAAAAA9, 0x3E8C8C8D,
      0x00000000, 0xBCA0A090, 0xBF2AAAAA, 0x3F3EBEBE, 0x00000000, 0x41480000, 0xC0400000,
      0x40E80000, 0x3F800000}},
    {"inversePose0",
     {0x3EDCDCDE, 0xBF66E6E8, 0xBCA0A091, 0x00000000, 0x3F2AAAAA, 0x3EAAAAAB, 0xBF2AAAAC,
      0x00000000, 0x3F1B9B9B, 0x3E8C8C8E, 0x3F3EBEBE, 0x80000000, 0xC0F99192, 0x41248C8D,
      0xC0E50507, 0x3F800000}},
    {"pose1",
     {0x3F12A962, 0x3F1E8DFB, 0x3F096DE3, 0x00000000, 0xBF2CFB71, 0x3F3A4448, 0xBDF25EDB,
      0x00000000, 0xBEED843D, 0xBE970302, 0x3F55D94E, 0x00000000, 0xC49A5225, 0x42B2051F,
      0x3B449BA6, 0x3F800000}},
    {"inversePose1",
     {0x3F12A960, 0xBF2CFB70, 0xBEED843C, 0x00000000, 0x3F1E8DFB, 0x3F3A4449, 0xBE970302,
      0x00000000, 0x3F096DE3, 0xBDF25ED8, 0x3F55D950, 0x00000000, 0x44230990, 0xC460BE66,
      0xC4089DBA, 0x3F800000}},
    {"pose2",
     {0x00000000, 0xBF800000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xBF800000,
      0x00000000, 0x3F800000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000,
      0x00000000, 0x3F800000}},
    {"inversePose2",
     {0x00000000, 0x00000000, 0x3F800000, 0x00000000, 0xBF800000, 0x00000000, 0x00000000,
      0x00000000, 0x00000000, 0xBF800000, 0x00000000, 0x00000000, 0x00000000, 0x00000000,
      0x80000000, 0x3F800000}},
    {"inverseGeneral",
     {0x3F088889, 0x00000000, 0x00000000, 0xBE888889, 0x3D888889, 0x3ECCCCCD, 0xBDCCCCCD,
      0xBE088889, 0xBE4CCCCD, 0xBE4CCCCD, 0x3E99999A, 0x3ECCCCCD, 0xBE888889, 0xBF4CCCCD,
      0x3E4CCCCD, 0x3FAAAAAB}},
    {"product",
     {0xBEF87BEE, 0x3F12AD9E, 0x3F29127D, 0x00000000, 0xBF5E8B49, 0xBECB4BE8, 0xBE96B3AE,
      0x00000000, 0x3DBFAC68, 0xBF378BC6, 0x3F30D759, 0x00000000, 0xC49997BE, 0x42B8DC8D,
      0x4151FED4, 0x3F800000}},
    {"inverseProduct",
     {0xBEF87BF0, 0xBF5E8B49, 0x3DBFAC79, 0x00000000, 0x3F12ADA0, 0xBECB4BE7, 0xBF378BCA,
      0x00000000, 0x3F29127F, 0xBE96B3B1, 0x3F30D75D, 0x00000000, 0xC4247D83, 0xC480731C,
      0x432C33FE, 0x3F800000}},
};

std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

std::vector<std::uint32_t> Bits(const float* f, int n) {
    std::vector<std::uint32_t> out(n);
    std::memcpy(out.data(), f, n * sizeof(float));
    return out;
}

std::vector<std::uint32_t> Bits(const Quaternion& q) {
    return Bits(&q.x, 4);
}
std::vector<std::uint32_t> Bits(const Matrix4& m) {
    return Bits(&m.r[0].x, 16);
}

const std::vector<std::uint32_t>& Expected(const char* name) {
    for (const Golden& g : kGolden)
        if (std::strcmp(g.name, name) == 0)
            return g.bits;
    static const std::vector<std::uint32_t> none;
    ADD_FAILURE() << "no constant named " << name;
    return none;
}

TEST(CameraMathBits, MatchTheIndependentEvaluation) {
    const struct {
        Vector3 axis;
        float angle;
    } axes[] = {{{-1, 0, 0}, 1.5707964f},
                {{0.3f, -1.7f, 2.2f}, 7.25f},
                {{1, 2, 3}, -40.0f},
                {{0, 0, 5}, 3.1415927f},
                {{-0.2f, 0.9f, 0.1f}, 0.001f}};
    for (int i = 0; i < 5; ++i) {
        std::string name = "rotationAxis";
        name += std::to_string(i);
        EXPECT_EQ(Bits(QuaternionRotationAxis(axes[i].axis, axes[i].angle)), Expected(name.c_str()))
            << name;
    }

    const Quaternion qs[] = {QuaternionNormalize({0.3f, -0.2f, 0.5f, 0.8f}),
                             QuaternionRotationAxis({0.3f, -1.7f, 2.2f}, 7.25f),
                             {-0.5f, 0.5f, -0.5f, 0.5f}};
    EXPECT_EQ(Bits(QuaternionMultiply(qs[0], qs[1])), Expected("quaternionProduct0"));
    EXPECT_EQ(Bits(QuaternionMultiply(qs[1], qs[0])), Expected("quaternionProduct1"));
    EXPECT_EQ(Bits(QuaternionMultiply(QuaternionRotationAxis({-1, 0, 0}, 1.5707964f),
                                      QuaternionRotationAxis({0, 0, -1}, 1.5707964f))),
              Expected("resetOrientation"));

    const Vector3 ps[] = {{12.5f, -3.0f, 7.25f}, {-1234.567f, 89.01f, 0.003f}, {0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        const Matrix4 pose = PoseMatrix(ps[i], qs[i]);
        const std::string n = std::to_string(i);
        EXPECT_EQ(Bits(pose), Expected(("pose" + n).c_str())) << n;
        EXPECT_EQ(Bits(MatrixInverse(pose)), Expected(("inversePose" + n).c_str())) << n;
    }

    const Matrix4 general{{{2, 1, 0, 0.5f}, {0, 3, 1, 0}, {1, 0, 4, -1}, {0.25f, 2, 0, 1}}};
    EXPECT_EQ(Bits(MatrixInverse(general)), Expected("inverseGeneral"));
    const Matrix4 product = MatrixMultiply(PoseMatrix(ps[0], qs[0]), PoseMatrix(ps[1], qs[1]));
    EXPECT_EQ(Bits(product), Expected("product"));
    EXPECT_EQ(Bits(MatrixInverse(product)), Expected("inverseProduct"));
}

// Half an ulp of 1: 1 + kTie is a tie and rounds back to 1 (ties to even), 1 - kTie is exact.
constexpr float kTie = 0x1p-24f;

// With q1 = (1, 1, 1, 1) every product is exact, so only the order of the additions rounds.
// Each component is the sum of four signed components of q2; summed as two pairs the result
// is the exact sum here, summed left to right it is not. By hand, for q2 = (0, t, t, 1):
//   x = (1 + 0) + (t - t) = 1              left to right ((1 + 0) + t) - t = 1 - t
//   y = (1 - 0) + (t + t) = 1 + 2t         left to right ((1 - 0) + t) + t = 1
// and for q2 = (0, -t, t, 1):
//   z = (1 + 0) + (t - -t) = 1 + 2t        left to right ((1 + 0) - -t) + t = 1
//   w = (1 - 0) + (-t - -t) = 1            left to right ((1 - 0) - -t) - t = 1 - t
TEST(CameraMathBits, QuaternionProductAddsTwoPairSums) {
    const struct {
        Quaternion q2, want, leftToRight;
    } cases[] = {
        {{0, kTie, kTie, 1}, {1, 1 + 2 * kTie, 1, 1 - 2 * kTie}, {1 - kTie, 1, 1, 1 - 2 * kTie}},
        {{0, -kTie, kTie, 1}, {1 - 2 * kTie, 1, 1 + 2 * kTie, 1}, {1 - 2 * kTie, 1, 1, 1 - kTie}},
    };
    for (const auto& c : cases) {
        const Quaternion& q = c.q2;
        SCOPED_TRACE(testing::Message() << "q2.y = " << q.y);
        // The terms of x, y, z and w in the order the product is usually written.
        const float terms[4][4] = {{q.w, q.x, q.y, -q.z},
                                   {q.w, -q.x, q.y, q.z},
                                   {q.w, q.x, -q.y, q.z},
                                   {q.w, -q.x, -q.y, -q.z}};
        const float want[4] = {c.want.x, c.want.y, c.want.z, c.want.w};
        const float leftToRight[4] = {c.leftToRight.x, c.leftToRight.y, c.leftToRight.z,
                                      c.leftToRight.w};
        for (int i = 0; i < 4; ++i) {
            const float* t = terms[i];
            const long double exact = static_cast<long double>(t[0]) + t[1] + t[2] + t[3];
            EXPECT_EQ(static_cast<float>(exact), want[i]) << i;
            EXPECT_EQ(((t[0] + t[1]) + t[2]) + t[3], leftToRight[i]) << i;
        }
        const Quaternion got = QuaternionMultiply({1, 1, 1, 1}, q);
        EXPECT_EQ(Bits(got), Bits(c.want));
        EXPECT_NE(Bits(got), Bits(c.leftToRight));
    }
}

// Cofactors along the first column: 1 for m00 = 1, 2^-12 for m10 = 2^-12 and for m30 = 2^-12,
// 0 for m20 = 0. The terms of the determinant are 1, 2^-24, 0 and 2^-24; it is exactly
// 1 + 2^-23. In two pairs, (2^-24 + 2^-24) + (1 + 0), that is what comes out; left to right,
// 1 + 2^-24 rounds back to 1 and so does the last step, giving 1.
TEST(CameraMathBits, DeterminantAddsTwoPairSums) {
    constexpr float h = 0x1p-12f;
    const Matrix4 m{{{1, -h, 0, -h}, {h, 1, 0, 0}, {0, 0, 1, 0}, {h, 0, 0, 1}}};
    const float leftToRight = ((1.0f + kTie) + 0.0f) + kTie;
    EXPECT_EQ(leftToRight, 1.0f);

    // Element (0, 0) is its cofactor 1 over the determinant: 1 / (1 + 2^-23) = 1 - 2^-23 + ...,
    // which rounds to 1 - 2^-23; with the left-to-right determinant it would be 1.
    const float exact = static_cast<float>(1.0L / (1.0L + 0x1p-23L));
    EXPECT_EQ(exact, 1.0f - 0x1p-23f);
    EXPECT_EQ(Bits(MatrixInverse(m).r[0].x), Bits(exact));
}

// The inverse of a pose with the reset orientation (-0.5, 0.5, -0.5, 0.5): rows 0 to 2 are the
// transposed rotation, all zeros +0; in row 3 a zero takes its sign from the subtractions that
// make it, so the position's zeros decide it. Worked from the adjugate's expressions, e.g. at
// the origin element (3, 2) = (m12*(m00*m31 - m30*m01) - m32*(...)) - m02*(...)
// = (-1*(+0) - 0*0) - 0*0 = -0 - 0 = -0, and with p.y = -0 element (3, 0)
// = (m22*(...) - m32*(...)) - m12*(m20*m31 - m30*m21) = (-0 - 0) - (-1)*(1*(-0) - 0) = -0.
TEST(CameraMathBits, InverseOfAPoseHasTheZerosOfItsExpressions) {
    const struct {
        const char* name;
        Vector3 p;
        Vector4 row3;
    } cases[] = {
        {"origin", {0, 0, 0}, {0.0f, 0.0f, -0.0f, 1}},
        {"-0 in y", {0, -0.0f, 0}, {-0.0f, 0.0f, 0.0f, 1}},
        {"off the axes", {2, -3, 5}, {-3, 5, -2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Matrix4 inv = MatrixInverse(PoseMatrix(c.p, {-0.5f, 0.5f, -0.5f, 0.5f}));
        const Matrix4 want{{{0, 0, 1, 0}, {-1, 0, 0, 0}, {0, -1, 0, 0}, c.row3}};
        EXPECT_EQ(Bits(inv), Bits(want));
    }
}

// An angle of -0 stays -0 through the reduction: sin(-0) = -0, and a rotation by -0 has zeros
// of the opposite sign to the axis components.
TEST(CameraMathBits, ZeroAngleKeepsItsSign) {
    const struct {
        float angle;
        std::uint32_t sine;
        Quaternion rotation; // about (3, -4, 0)
    } cases[] = {
        {-0.0f, 0x80000000u, {-0.0f, 0.0f, -0.0f, 1}},
        {0.0f, 0x00000000u, {0.0f, -0.0f, 0.0f, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        float s, co;
        SinCos(c.angle, s, co);
        EXPECT_EQ(Bits(s), c.sine);
        EXPECT_EQ(co, 1.0f);
        EXPECT_EQ(Bits(QuaternionRotationAxis({3, -4, 0}, c.angle)), Bits(c.rotation));
    }
}

// The reduction rounds h * (1/2pi) to the nearest integer, ties to even. These h (3pi, 5pi, -5pi
// and 7pi as floats) make that product exactly 1.5, 2.5, -2.5 and 3.5. Rounding ties away from
// zero would give the sines 0xB5400000 for 5pi and 0x35400000 for -5pi; rounding them toward -inf
// would give 0x35400000 for -5pi and 0xB5A00000 for 7pi. A rotation about +Z by 2h has the same
// sine and cosine, and zeros with the sine's sign.
TEST(CameraMathBits, ReductionTiesGoToTheEvenMultiple) {
    const struct {
        std::uint32_t h, sine, cosine;
    } cases[] = {
        {0x4116CBE4, 0x34800000, 0xBF800000},
        {0x417B53D2, 0xB4800000, 0xBF800000},
        {0xC17B53D2, 0x34800000, 0xBF800000},
        {0x41AFEDE0, 0xB5400000, 0xBF800000},
    };
    for (const auto& c : cases) {
        const float h = std::bit_cast<float>(c.h);
        SCOPED_TRACE(h);
        float s, co;
        SinCos(h, s, co);
        EXPECT_EQ(Bits(s), c.sine);
        EXPECT_EQ(Bits(co), c.cosine);
        const std::uint32_t zero = c.sine & 0x80000000u;
        EXPECT_EQ(Bits(QuaternionRotationAxis({0, 0, 1}, 2.0f * h)),
                  (std::vector<std::uint32_t>{zero, zero, c.sine, c.cosine}));
    }
}

// Squared lengths that underflow to zero, are denormal, or overflow. A zero length gives the zero
// axis and the zero quaternion, +0 whatever the components' signs (the axis's zeros then take the
// sine's sign); a denormal length still divides; an infinite one gives the quiet NaN 0x7FC00000.
TEST(CameraMathBits, LengthsThatUnderflowOrOverflow) {
    const struct {
        const char* name;
        Vector3 axis;
        float angle;
        std::vector<std::uint32_t> want;
    } rotations[] = {
        {"squares underflow", {1e-30f, 0, 0}, 1.0f, {0, 0, 0, 0x3F60A940}},
        {"negative, squares underflow",
         {-1e-30f, -0.0f, 0},
         -1.0f,
         {0x80000000, 0x80000000, 0x80000000, 0x3F60A940}},
        {"denormal squares", {3e-20f, -4e-20f, 0}, 1.0f, {0x3E934791, 0xBEC45F6C, 0, 0x3F60A940}},
        {"squares overflow",
         {3e38f, 3e38f, 0},
         1.0f,
         {0x7FC00000, 0x7FC00000, 0x7FC00000, 0x3F60A940}},
        {"infinite", {INFINITY, 1, 0}, 1.0f, {0x7FC00000, 0x7FC00000, 0x7FC00000, 0x3F60A940}},
    };
    for (const auto& c : rotations)
        EXPECT_EQ(Bits(QuaternionRotationAxis(c.axis, c.angle)), c.want) << c.name;

    const struct {
        const char* name;
        Quaternion q;
        std::vector<std::uint32_t> want;
    } normalized[] = {
        {"squares underflow", {1e-30f, 0, 0, 0}, {0, 0, 0, 0}},
        {"negative, squares underflow", {-1e-30f, -0.0f, 0, -1e-25f}, {0, 0, 0, 0}},
        {"denormal squares", {1e-20f, 0, -2e-20f, 0}, {0x3EE4F92C, 0, 0xBF64F92C, 0}},
        {"squares overflow", {1e30f, 0, 0, 1}, {0x7FC00000, 0x7FC00000, 0x7FC00000, 0x7FC00000}},
    };
    for (const auto& c : normalized)
        EXPECT_EQ(Bits(QuaternionNormalize(c.q)), c.want) << c.name;
}

// NaNs whose pattern one source fixes. x86 hands on a NaN operand quieted, with its sign and
// payload, and makes 0xFFC00000 of an invalid operation (inf - inf, 0 * inf).
TEST(CameraMathBits, NaNsCarryTheirSource) {
    const auto nan = [](std::uint32_t bits) { return std::bit_cast<float>(bits); };
    // h - n * 2pi is inf - inf; the signalling NaN comes out quiet.
    const struct {
        float h;
        std::uint32_t both;
    } sines[] = {{INFINITY, 0xFFC00000}, {-INFINITY, 0xFFC00000}, {nan(0x7F812345), 0x7FC12345}};
    for (const auto& c : sines) {
        float s, co;
        SinCos(c.h, s, co);
        EXPECT_EQ(Bits(s), c.both) << c.h;
        EXPECT_EQ(Bits(co), c.both) << c.h;
    }

    // In the product every component meets the NaN; one that subtracts it keeps its sign.
    EXPECT_EQ(Bits(QuaternionMultiply({0.5f, nan(0xFFC12345), 0.25f, 1}, {1, 2, 3, 4})),
              std::vector<std::uint32_t>(4, 0xFFC12345));

    // The length is the NaN, so every component is.
    EXPECT_EQ(Bits(QuaternionNormalize({nan(0xFFC12345), 1, 2, 3})),
              std::vector<std::uint32_t>(4, 0xFFC12345));

    // The NaN reaches the determinant, and through 1 / det every element.
    Matrix4 identityWithNaN{{{nan(0x7FC12345), 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    EXPECT_EQ(Bits(MatrixInverse(identityWithNaN)), std::vector<std::uint32_t>(16, 0x7FC12345));
    // Every cofactor +0, 1 / det = +inf.
    EXPECT_EQ(Bits(MatrixInverse(Matrix4{})), std::vector<std::uint32_t>(16, 0xFFC00000));
}

} // namespace
} // namespace vantor
