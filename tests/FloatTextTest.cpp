// The tool's float text against the standard library's std::to_chars, which it must equal.
#include "tools/vantor-track/FloatText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace vantor::tool {
namespace {

std::string Expected(float f) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, f).ptr);
}

std::string Ours(std::uint32_t bits) {
    const float f = std::bit_cast<float>(bits);
    char text[kFloatTextCapacity];
    char* end = WriteFloat(text, f);
    EXPECT_LE(end - text, 15);
    return std::string(text, end);
}

// Returns the number of differences, naming the first few.
int CompareRange(std::uint64_t from, std::uint64_t to, std::uint64_t step) {
    int differences = 0;
    for (std::uint64_t b = from; b < to; b += step) {
        const auto bits = static_cast<std::uint32_t>(b);
        const std::string expected = Expected(std::bit_cast<float>(bits));
        const std::string ours = Ours(bits);
        if (ours != expected && ++differences <= 10)
            ADD_FAILURE() << std::hex << "bits 0x" << bits << ": " << ours << ", expected "
                          << expected;
    }
    return differences;
}

TEST(FloatText, EqualsTheStandardTextWhereTheChoicesAreMade) {
    // Every exponent's first and last fractions (powers of two, where the float below is
    // nearer), both signs, zeros, subnormals, infinities and NaNs among them.
    for (std::uint32_t sign = 0; sign < 2; ++sign)
        for (std::uint32_t exponent = 0; exponent < 256; ++exponent) {
            const std::uint32_t base = sign << 31 | exponent << 23;
            EXPECT_EQ(CompareRange(base, base + 4, 1), 0);
            EXPECT_EQ(CompareRange(base + 0x7FFFFC, base + 0x800000, 1), 0);
        }
    // Around each power of ten, where the digit count and the notation change.
    for (int k = -45; k <= 38; ++k) {
        const float p = std::strtof(("1e" + std::to_string(k)).c_str(), nullptr);
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(p);
        ASSERT_NE(bits, 0u);
        EXPECT_EQ(CompareRange(bits < 3 ? 0 : bits - 3, bits + 4, 1), 0) << "1e" << k;
    }
    // Whole numbers past 2^24 written in fixed notation show the float's exact value.
    for (float f : {123456792.0f, 9999989760.0f, 16777216.0f, 16777218.0f, 1e15f, 1.2e15f})
        EXPECT_EQ(Ours(std::bit_cast<std::uint32_t>(f)), Expected(f)) << Expected(f);
}

TEST(FloatText, EqualsTheStandardTextOnASpreadOfAllFloats) {
    EXPECT_EQ(CompareRange(0, std::uint64_t{1} << 32, 4093), 0);
}

// All 2^32 floats take minutes; run with --gtest_also_run_disabled_tests.
TEST(FloatText, DISABLED_EqualsTheStandardTextOnEveryFloat) {
    EXPECT_EQ(CompareRange(0, std::uint64_t{1} << 32, 1), 0);
}

} // namespace
} // namespace vantor::tool
