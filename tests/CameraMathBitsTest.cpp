// The same inputs give the same bits in every build: these constants were computed once by the
// native build, and the 32-bit Windows build of this test (run under wine) must reproduce them.
#include "camera/CameraMath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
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
    {"pose0",
     {0x3EDCDCDD, 0x3F2AAAAA, 0x3F1B9B9C, 0x00000000, 0xBF66E6E6, 0x3EAAAAA9, 0x3E8C8C8D,
      0x00000000, 0xBCA0A090, 0xBF2AAAAA, 0x3F3EBEBE, 0x00000000, 0x41480000, 0xC0400000,
      0x40E80000, 0x3F800000}},
    {"inversePose0",
     {0x3EDCDCDE, 0xBF66E6E8, 0xBCA0A091, 0x00000000, 0x3F2AAAAA, 0x3EAAAAAB, 0xBF2AAAAC,
      0x00000000, 0x3F1B9B9B, 0x3E8C8C8E, 0x3F3EBEBE, 0x80000000, 0xC0F99190, 0x41248C8D,
      0xC0E50506, 0x3F800000}},
    {"pose1",
     {0x3F12A962, 0x3F1E8DFB, 0x3F096DE3, 0x00000000, 0xBF2CFB71, 0x3F3A4448, 0xBDF25EDB,
      0x00000000, 0xBEED843D, 0xBE970302, 0x3F55D94E, 0x00000000, 0xC49A5225, 0x42B2051F,
      0x3B449BA6, 0x3F800000}},
    {"inversePose1",
     {0x3F12A961, 0xBF2CFB71, 0xBEED843E, 0x00000000, 0x3F1E8DFC, 0x3F3A444A, 0xBE970303,
      0x00000000, 0x3F096DE4, 0xBDF25EDA, 0x3F55D952, 0x80000000, 0x44230991, 0xC460BE68,
      0xC4089DBB, 0x3F800001}},
    {"pose2",
     {0x00000000, 0xBF800000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xBF800000,
      0x00000000, 0x3F800000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000,
      0x00000000, 0x3F800000}},
    {"inversePose2",
     {0x00000000, 0x80000000, 0x3F800000, 0x80000000, 0xBF800000, 0x00000000, 0x80000000,
      0x00000000, 0x00000000, 0xBF800000, 0x00000000, 0x80000000, 0x80000000, 0x00000000,
      0x80000000, 0x3F800000}},
    {"inverseGeneral",
     {0x3F088889, 0x80000000, 0x00000000, 0xBE888889, 0x3D888889, 0x3ECCCCCD, 0xBDCCCCCD,
      0xBE088889, 0xBE4CCCCD, 0xBE4CCCCD, 0x3E99999A, 0x3ECCCCCD, 0xBE888889, 0xBF4CCCCD,
      0x3E4CCCCD, 0x3FAAAAAB}},
    {"product",
     {0xBEF87BEE, 0x3F12AD9E, 0x3F29127D, 0x00000000, 0xBF5E8B49, 0xBECB4BE8, 0xBE96B3AE,
      0x00000000, 0x3DBFAC68, 0xBF378BC6, 0x3F30D759, 0x00000000, 0xC49997BE, 0x42B8DC8D,
      0x4151FED4, 0x3F800000}},
};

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

TEST(CameraMathBits, MatchTheNativeBuild) {
    const struct {
        Vector3 axis;
        float angle;
    } axes[] = {{{-1, 0, 0}, 1.5707964f},
                {{0.3f, -1.7f, 2.2f}, 7.25f},
                {{1, 2, 3}, -40.0f},
                {{0, 0, 5}, 3.1415927f},
                {{-0.2f, 0.9f, 0.1f}, 0.001f}};
    for (int i = 0; i < 5; ++i) {
        const std::string name = "rotationAxis" + std::to_string(i);
        EXPECT_EQ(Bits(QuaternionRotationAxis(axes[i].axis, axes[i].angle)), Expected(name.c_str()))
            << name;
    }

    const Quaternion qs[] = {QuaternionNormalize({0.3f, -0.2f, 0.5f, 0.8f}),
                             QuaternionRotationAxis({0.3f, -1.7f, 2.2f}, 7.25f),
                             {-0.5f, 0.5f, -0.5f, 0.5f}};
    const Vector3 ps[] = {{12.5f, -3.0f, 7.25f}, {-1234.567f, 89.01f, 0.003f}, {0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        const Matrix4 pose = PoseMatrix(ps[i], qs[i]);
        const std::string n = std::to_string(i);
        EXPECT_EQ(Bits(pose), Expected(("pose" + n).c_str())) << n;
        EXPECT_EQ(Bits(MatrixInverse(pose)), Expected(("inversePose" + n).c_str())) << n;
    }

    const Matrix4 general{{{2, 1, 0, 0.5f}, {0, 3, 1, 0}, {1, 0, 4, -1}, {0.25f, 2, 0, 1}}};
    EXPECT_EQ(Bits(MatrixInverse(general)), Expected("inverseGeneral"));
    EXPECT_EQ(Bits(MatrixMultiply(PoseMatrix(ps[0], qs[0]), PoseMatrix(ps[1], qs[1]))),
              Expected("product"));
}

} // namespace
} // namespace vantor
