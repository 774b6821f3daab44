// Float text is exactly what std::to_chars(float) writes: on the forms scripts read, on every
// special value, the powers of two and ten with their neighbours, the edges where the layout
// turns from fixed to scientific, and a few million random bit patterns. It stays within its
// capacity.
#include "tools/vantor-track/FloatText.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace vantor::tool {
namespace {

std::string Reference(float value) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The text, written where a byte past the capacity would be seen.
std::string Written(float value, bool& overran) {
    constexpr char kGuard = '#';
    std::array<char, kFloatTextCapacity + 16> buffer;
    buffer.fill(kGuard);
    char* end = WriteFloat(buffer.data(), value);
    for (std::size_t k = kFloatTextCapacity; k < buffer.size(); ++k)
        overran = overran || buffer[k] != kGuard;
    return std::string(buffer.data(), end);
}

// The patterns whose text differs from the reference or overruns, the first few named.
struct Differences {
    std::size_t count = 0;
    std::string first;
};

Differences Compare(const std::vector<std::uint32_t>& patterns) {
    Differences d;
    for (const std::uint32_t bits : patterns) {
        const float value = std::bit_cast<float>(bits);
        bool overran = false;
        const std::string text = Written(value, overran);
        const std::string reference = Reference(value);
        if (text != reference || overran) {
            if (++d.count <= 5) {
                char line[96];
                std::snprintf(line, sizeof line, "0x%08X: \"%s\" for \"%s\"%s\n", bits,
                              text.c_str(), reference.c_str(), overran ? ", overran" : "");
                d.first += line;
            }
        }
    }
    return d;
}

std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

TEST(FloatText, WritesTheFormsScriptsRead) {
    const struct {
        std::uint32_t bits;
        const char* text;
    } cases[] = {
        {0x00000000, "0"},
        {0x80000000, "-0"},
        {0x7F800000, "inf"},
        {0xFF800000, "-inf"},
        {0x7FC00000, "nan"},
        {0xFFC00001, "-nan"},
        {0x7F800001, "nan"}, // signalling
        {0x00000001, "1e-45"},
        {0x80800000, "-1.1754944e-38"},
        {0x7F7FFFFF, "3.4028235e+38"},
        {Bits(0.1f), "0.1"},
        {Bits(-2904.9565f), "-2904.9565"},
        {Bits(0.00015f), "0.00015"}, // fixed on a tie of lengths
        {Bits(1e-4f), "1e-04"},      // scientific when shorter
        {Bits(1e4f), "10000"},
        {Bits(1e5f), "1e+05"},
        {Bits(16777216.0f), "16777216"},
        {Bits(123456792.0f), "123456792"}, // the exact integer, not "123456790"
        {Bits(1.2345678e12f), "1234567823360"},
        {Bits(3e12f), "3e+12"},
    };
    for (const auto& c : cases) {
        bool overran = false;
        EXPECT_EQ(Written(std::bit_cast<float>(c.bits), overran), c.text) << std::hex << c.bits;
        EXPECT_FALSE(overran) << std::hex << c.bits;
    }
}

// Both signs of every pattern given.
void AddWithSigns(std::vector<std::uint32_t>& patterns, std::uint32_t bits) {
    patterns.push_back(bits & 0x7FFFFFFF);
    patterns.push_back(bits | 0x80000000);
}

// A float and its neighbours up to `around` steps away on both sides.
void AddNeighbourhood(std::vector<std::uint32_t>& patterns, float value, int around) {
    const std::int64_t centre = std::bit_cast<std::uint32_t>(value) & 0x7FFFFFFF;
    for (std::int64_t k = centre - around; k <= centre + around; ++k)
        if (k >= 0 && k < 0x7F800000)
            AddWithSigns(patterns, static_cast<std::uint32_t>(k));
}

TEST(FloatText, MatchesToCharsOnEveryEdge) {
    std::vector<std::uint32_t> patterns;
    // Infinities and every NaN form: quiet and signalling, smallest and largest payloads, both
    // signs.
    for (const std::uint32_t fraction :
         {0x000001u, 0x000002u, 0x3FFFFFu, 0x400000u, 0x400001u, 0x7FFFFEu, 0x7FFFFFu, 0x000000u})
        AddWithSigns(patterns, 0x7F800000 | fraction);
    // The smallest and largest subnormals and zero; every power of two with its neighbours,
    // whose interval is narrower below.
    for (std::uint32_t k = 0; k <= 4096; ++k) {
        AddWithSigns(patterns, k);
        AddWithSigns(patterns, 0x007FFFFF - k);
    }
    for (std::uint32_t exponent = 0; exponent <= 254; ++exponent)
        for (const std::uint32_t fraction : {0x000000u, 0x000001u, 0x000002u, 0x7FFFFEu, 0x7FFFFFu})
            AddWithSigns(patterns, (exponent << 23) | fraction);
    for (int bit = 0; bit < 23; ++bit)
        AddWithSigns(patterns, std::uint32_t{1} << bit);
    // Powers of ten and the digit counts and exponents where fixed and scientific notation
    // change places, with their neighbours.
    for (int exponent = -46; exponent <= 39; ++exponent) {
        for (const char* digits : {"1", "9.5", "9.9999999", "1.5", "1.2345678", "1.23456789"}) {
            char text[32];
            std::snprintf(text, sizeof text, "%se%d", digits, exponent);
            AddNeighbourhood(patterns, std::strtof(text, nullptr), 16);
        }
    }
    // Integers around where floats stop holding each one.
    AddNeighbourhood(patterns, 16777216.0f, 4096);
    const Differences d = Compare(patterns);
    EXPECT_EQ(d.count, 0u) << d.first;
}

TEST(FloatText, MatchesToCharsOnRandomBitPatterns) {
    std::mt19937 random(14);
    std::vector<std::uint32_t> patterns(4'000'000);
    for (std::uint32_t& bits : patterns)
        bits = static_cast<std::uint32_t>(random());
    const Differences d = Compare(patterns);
    EXPECT_EQ(d.count, 0u) << d.first;
}

} // namespace
} // namespace vantor::tool
