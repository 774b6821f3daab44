/*
 * Checks the camera math routines against quarter-turn rotations worked by hand, against special
 * inputs (zero angle, zero or infinite axis, zero quaternion, zero matrix), and against each
 * other. The checks on products tie the routines together: the matrix of a quaternion product must
 * equal the product of the two matrices, and a matrix times its inverse must give the identity.
 * Most checks compare within a small tolerance, so they still pass when rounding differs in the
 * last bits.
 */
#include "camera/CameraMath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace vantor {
namespace {

// A quarter turn; its half-angle is an eighth turn, whose sine and cosine are both kRootHalf.
constexpr float kHalfPi = 1.5707964f;
constexpr float kRootHalf = 0.70710678f;

// Checks all 16 entries, naming the row and column of any that misses; a tol of 0 demands exact
// equality.
void ExpectRows(const Matrix4& m, const float (&want)[4][4], float tol = 1e-6f) {
    for (int i = 0; i < 4; ++i) {
        const float got[4] = {m.r[i].x, m.r[i].y, m.r[i].z, m.r[i].w};
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(got[j], want[i][j], tol) << "row " << i << " column " << j;
    }
}

TEST(CameraMath, RotationAxisAndProductOfTheResetPose) {
    const Quaternion a = QuaternionRotationAxis({-1, 0, 0}, kHalfPi);
    const Quaternion b = QuaternionRotationAxis({0, 0, -1}, kHalfPi);
    EXPECT_NEAR(a.x, -kRootHalf, 1e-6f);
    EXPECT_EQ(a.y, 0.0f);
    EXPECT_NEAR(a.w, kRootHalf, 1e-6f);
    EXPECT_NEAR(b.z, -kRootHalf, 1e-6f);
    EXPECT_NEAR(b.w, kRootHalf, 1e-6f);

    // Expecting +0.5 in y matches the Hamilton product b·a, so the first argument is the rotation
    // applied first, as the row-vector matrix product below also shows.
    const Quaternion q = QuaternionMultiply(a, b);
    EXPECT_NEAR(q.x, -0.5f, 1e-6f);
    EXPECT_NEAR(q.y, 0.5f, 1e-6f);
    EXPECT_NEAR(q.z, -0.5f, 1e-6f);
    EXPECT_NEAR(q.w, 0.5f, 1e-6f);
    ExpectRows(MatrixFromQuaternion(q), {{0, -1, 0, 0}, {0, 0, -1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}});
}

TEST(CameraMath, RotationAxisSpecialCases) {
    const Quaternion none = QuaternionRotationAxis({0, 3, 4}, 0.0f);
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
    EXPECT_EQ(none.z, 0.0f);
    EXPECT_EQ(none.w, 1.0f);

    // Only the vector part is zeroed: w stays cos(1/2), about 0.878, so the result is not unit
    // length.
    const Quaternion zeroAxis = QuaternionRotationAxis({0, 0, 0}, 1.0f);
    EXPECT_EQ(zeroAxis.x, 0.0f);
    EXPECT_EQ(zeroAxis.y, 0.0f);
    EXPECT_EQ(zeroAxis.z, 0.0f);
    EXPECT_NEAR(zeroAxis.w, std::cos(0.5f), 1e-6f);

    // An infinite axis gives NaN in the vector part rather than a clamped axis.
    const Quaternion infinite = QuaternionRotationAxis({INFINITY, 0, 0}, 1.0f);
    EXPECT_TRUE(std::isnan(infinite.x) && std::isnan(infinite.y) && std::isnan(infinite.z));
}

// The reduction and fold keep sine and cosine close to the library's over several turns.
TEST(CameraMath, SinCosFollowsTheStandardFunctionsWithinTwoTurns) {
    // ±12.5 spans nearly two turns each way (4π is about 12.57), in about 676 samples.
    for (float h = -12.5f; h <= 12.5f; h += 0.037f) {
        float s, c;
        SinCos(h, s, c);
        EXPECT_NEAR(s, std::sin(h), 2e-6f) << h;
        EXPECT_NEAR(c, std::cos(h), 2e-6f) << h;
    }
}

TEST(CameraMath, NormalizeSpecialCases) {
    const Quaternion zero = QuaternionNormalize({0, 0, 0, 0});
    // Or-ing the raw bits passes only for +0.0 in both, so a -0.0 or a NaN fails.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(zero.x) | std::bit_cast<std::uint32_t>(zero.w), 0u);

    const Quaternion inf = QuaternionNormalize({INFINITY, 0, 0, 1});
    EXPECT_TRUE(std::isnan(inf.x) && std::isnan(inf.y) && std::isnan(inf.z) && std::isnan(inf.w));

    // The length is 5, so 3 and 4 become 0.6 and 0.8.
    const Quaternion q = QuaternionNormalize({0, 0, 3, 4});
    EXPECT_FLOAT_EQ(q.z, 0.6f);
    EXPECT_FLOAT_EQ(q.w, 0.8f);
}

TEST(CameraMath, ZeroQuaternionGivesIdentityRows) {
    // A tolerance of 0: every entry must come out exact.
    ExpectRows(MatrixFromQuaternion({0, 0, 0, 0}),
               {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, 0.0f);
}

TEST(CameraMath, MultiplyMatchesQuaternionProduct) {
    const Quaternion q1 = QuaternionNormalize({0.1f, -0.7f, 0.3f, 0.6f});
    const Quaternion q2 = QuaternionNormalize({-0.4f, 0.2f, 0.9f, 0.1f});
    const Matrix4 byProduct = MatrixFromQuaternion(QuaternionMultiply(q1, q2));
    const Matrix4 byMatrices = MatrixMultiply(MatrixFromQuaternion(q1), MatrixFromQuaternion(q2));
    const float(&want)[4][4] = reinterpret_cast<const float(&)[4][4]>(byMatrices);
    ExpectRows(byProduct, want, 1e-5f);
}

TEST(CameraMath, InverseOfPoseIsTransposeAndNegatedTranslation) {
    const Quaternion q = QuaternionNormalize({0.3f, -0.2f, 0.5f, 0.8f});
    const Vector3 p{12.5f, -3.0f, 7.25f};
    const Matrix4 pose = PoseMatrix(p, q);
    const Matrix4 inv = MatrixInverse(pose);
    // The inverse of a rotation plus translation is the transposed rotation, and its translation
    // is -p dotted with each rotation row.
    const auto dot = [&](const Vector4& r) { return p.x * r.x + p.y * r.y + p.z * r.z; };
    const Vector4* r = pose.r;
    ExpectRows(inv,
               {{r[0].x, r[1].x, r[2].x, 0},
                {r[0].y, r[1].y, r[2].y, 0},
                {r[0].z, r[1].z, r[2].z, 0},
                {-dot(r[0]), -dot(r[1]), -dot(r[2]), 1}},
               1e-5f);
}

TEST(CameraMath, InverseOfZeroMatrixIsAllNaN) {
    // A singular matrix gives NaN in all 16 entries, not zeros or infinities.
    const Matrix4 inv = MatrixInverse(Matrix4{});
    const float* f = &inv.r[0].x;
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isnan(f[i])) << i;
}

TEST(CameraMath, InverseOfGeneralMatrixTimesItselfIsIdentity) {
    // The last column is not (0,0,0,1), so the full general inverse is exercised, not just the
    // pose shortcut.
    const Matrix4 m{{{2, 1, 0, 0.5f}, {0, 3, 1, 0}, {1, 0, 4, -1}, {0.25f, 2, 0, 1}}};
    ExpectRows(MatrixMultiply(m, MatrixInverse(m)),
               {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, 1e-5f);
}

} // namespace
} // namespace vantor
