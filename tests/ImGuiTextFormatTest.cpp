// Dear ImGui's text formatting as the tool builds it: a fixed-point number written without the C
// library's printf must read exactly as printf writes it, digit for digit, and every other format
// must be left to printf.
#include <imgui.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace vantor {
namespace {

int FormatV(char* buf, std::size_t size, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const int length = ImFormatStringV(buf, size, fmt, args);
    va_end(args);
    return length;
}

// Both of Dear ImGui's entries against snprintf, text and length.
template <class... Args> void ExpectAsPrintf(const char* fmt, Args... args) {
    char expected[600], text[600], textV[600];
    const int expectedLength = std::snprintf(expected, sizeof expected, fmt, args...);
    const int length = ImFormatString(text, sizeof text, fmt, args...);
    const int lengthV = FormatV(textV, sizeof textV, fmt, args...);
    EXPECT_STREQ(text, expected) << "format \"" << fmt << "\"";
    EXPECT_STREQ(textV, expected) << "format \"" << fmt << "\"";
    EXPECT_EQ(length, expectedLength) << fmt;
    EXPECT_EQ(lengthV, expectedLength) << fmt;
}

// The formats the overlay's fields and colour edits use, and the other fixed-point forms taken
// without printf.
constexpr const char* kFixedFormats[] = {"%.3f", "R:%0.3f", "%.0f", "%.1f", "%.2f s", "%f", "%.9f"};

float FloatOfBits(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

TEST(ImGuiTextFormatTest, FixedPointDigitsAreThoseOfPrintf) {
    // Exact ties (odd multiples of 1/16 at three decimals, halves with none) round to even, as
    // printf rounds them; the signed zero and values that round to it keep their sign.
    const float values[] = {0.0f,        -0.0f,   0.0625f,  0.1875f,
                            -0.0625f,    1.3125f, 33.5625f, 0.5f,
                            1.5f,        2.5f,    -2.5f,    -0.0001f,
                            0.0005f,     0.9995f, 1e-45f,   1.17e-38f,
                            16777216.0f, 1e20f,   -3.4e38f, std::numeric_limits<float>::max()};
    for (const char* fmt : kFixedFormats)
        for (const float v : values)
            ExpectAsPrintf(fmt, static_cast<double>(v));

    // Random finite floats of every magnitude, and random ones of a field's range.
    std::mt19937 random(21);
    for (int i = 0; i < 20000; ++i) {
        float v = FloatOfBits(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(v))
            continue;
        ExpectAsPrintf("%.3f", static_cast<double>(v));
        v = std::uniform_real_distribution<float>(-1000.0f, 1000.0f)(random);
        ExpectAsPrintf(kFixedFormats[i % std::size(kFixedFormats)], static_cast<double>(v));
    }
    // A double (Dear ImGui's double fields) with its own digits.
    ExpectAsPrintf("%.3f", 0.1 + 0.2);
    ExpectAsPrintf("%.9f", 1.0 / 3.0);
}

TEST(ImGuiTextFormatTest, OtherFormatsAndValuesAreLeftToPrintf) {
    // Not finite: spelt as the C library spells it.
    for (const double v : {std::nan(""), -std::nan(""), HUGE_VAL, -HUGE_VAL})
        ExpectAsPrintf("%.3f", v);
    ExpectAsPrintf("%5.2f", 3.14159);  // a width
    ExpectAsPrintf("%+.3f", 2.0);      // a sign flag
    ExpectAsPrintf("%.3f%%", 50.0);    // a second '%'
    ExpectAsPrintf("%.3e", 12345.678); // not fixed-point
    ExpectAsPrintf("%.3g", 0.0001234);
    ExpectAsPrintf("##Tooltip_%02d", 7);
    ExpectAsPrintf("%s: %d", "nodes", 12);
    ExpectAsPrintf("%.0f/%.0f", 3.5, 4.5);
}

TEST(ImGuiTextFormatTest, ShortBufferKeepsTheStartAndItsEnd) {
    for (const char* fmt : {"R:%0.3f", "%5.2f"}) {
        char full[64];
        const int whole = std::snprintf(full, sizeof full, fmt, 123.4567);
        for (const std::size_t size : {1u, 2u, 4u, 7u}) {
            char text[16];
            std::memset(text, 'x', sizeof text);
            const int length = ImFormatString(text, size, fmt, 123.4567);
            EXPECT_EQ(length, static_cast<int>(size) - 1) << fmt << " in " << size;
            EXPECT_EQ(std::string(text), std::string(full, size - 1)) << fmt << " in " << size;
            EXPECT_EQ(text[size], 'x') << "written past the buffer: " << fmt << " in " << size;
        }
        // No buffer: the length the whole text needs.
        EXPECT_EQ(ImFormatString(nullptr, 0, fmt, 123.4567), whole) << fmt;
    }
}

} // namespace
} // namespace vantor
