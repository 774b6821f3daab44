// The shortest digits come from the Schubfach method (R. Giulietti, "The Schubfach way to render
// doubles", 2020) for 32-bit floats: the float's rounding interval is scaled by one power of ten
// chosen so that it holds one or two candidates a digit apart, and the one-digit-shorter
// multiples of ten are tried first. The layout then follows std::to_chars: fixed notation when
// it is not longer than scientific, with an integer written as its exact value.
//
// Tracks hold millions of floats, so this is written for speed: a table per exponent, choices
// made with masks rather than branches where the case is as good as random, and the digits
// converted eight at a time within one 64-bit word.
#include "FloatText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace vantor::tool {

namespace {

static_assert(std::endian::native == std::endian::little, "digits are stored a word at a time");

constexpr std::uint32_t kHiddenBit = std::uint32_t{1} << 23;
constexpr int kMaxIntegerDigits = 14; // nine digits and five zeros in fixed notation

// kScaledPow10[k - kMinK] = floor(10^-k * 2^(62 - floor(log2(10^-k)))) + 1: 10^-k scaled into
// [2^62, 2^63), rounded up, for every k the exponents of floats need.
constexpr int kMinK = -45;
constexpr std::uint64_t kScaledPow10[] = {
    0x59AEDFC10D7279C6, 0x47BF19673DF52E38, 0x72CB5BD86321E38D, 0x5BD5E313828182D7,
    0x4977E8DC68679BE0, 0x758CA7C70D7292FF, 0x5E0A1FD271287599, 0x4B3B4CA85A86C47B,
    0x785EE10D5DA46D91, 0x604BE73DE4838ADA, 0x4D0985CB1D3608AF, 0x7B426FAB61F00DE4,
    0x629B8C891B267183, 0x4EE2D6D415B85ACF, 0x7E37BE2022C0914C, 0x64F964E68233A770,
    0x50C783EB9B5C85F3, 0x409F9CBC7C4A04C3, 0x6765C793FA10079E, 0x52B7D2DCC80CD2E5,
    0x422CA8B0A00A4251, 0x69E10DE76676D081, 0x54B40B1F852BDA01, 0x43C33C1937564801,
    0x6C6B935B8BBD4001, 0x56BC75E2D6310001, 0x4563918244F40001, 0x6F05B59D3B200001,
    0x58D15E1762800001, 0x470DE4DF82000001, 0x71AFD498D0000001, 0x5AF3107A40000001,
    0x48C2739500000001, 0x746A528800000001, 0x5D21DBA000000001, 0x4A817C8000000001,
    0x7735940000000001, 0x5F5E100000000001, 0x4C4B400000000001, 0x7A12000000000001,
    0x61A8000000000001, 0x4E20000000000001, 0x7D00000000000001, 0x6400000000000001,
    0x5000000000000001, 0x4000000000000001, 0x6666666666666667, 0x51EB851EB851EB86,
    0x4189374BC6A7EF9E, 0x68DB8BAC710CB296, 0x53E2D6238DA3C212, 0x431BDE82D7B634DB,
    0x6B5FCA6AF2BD215F, 0x55E63B88C230E77F, 0x44B82FA09B5A52CC, 0x6DF37F675EF6EAE0,
    0x57F5FF85E5925580, 0x465E6604B7A84466, 0x709709A125DA070A, 0x5A126E1A84AE6C08,
    0x480EBE7B9D58566D, 0x734ACA5F6226F0AE, 0x5C3BD5191B525A25, 0x49C97747490EAE84,
    0x760F253EDB4AB0D3, 0x5E72843249088D76, 0x4B8ED0283A6D3DF8, 0x78E480405D7B9659,
    0x60B6CD004AC94514, 0x4D5F0A66A23A9DAA, 0x7BCB43D769F762A9, 0x63090312BB2C4EEE,
    0x4F3A68DBC8F03F25, 0x7EC3DAF941806507, 0x65697BFA9ACD1DA0, 0x51212FFBAF0A7E19,
    0x40E7599625A1FE7B,
};

// floor(q log10(2)), floor(q log10(2) + log10(3/4)) and floor(k log2(10)), exact far beyond the
// exponents of floats.
constexpr int FloorLog10Pow2(int q) {
    return (q * 315653) >> 20;
}
constexpr int FloorLog10ThreeQuartersPow2(int q) {
    return (q * 315653 - 131237) >> 20;
}
constexpr int FloorLog2Pow10(int k) {
    return (k * 1741647) >> 19;
}

// What scales a float: the decimal exponent k, and g and h such that g * 4c * 2^h / 2^64 is
// 4 * c * 2^q * 10^-k with 31 fraction bits (h is from 33 to 36 for every float); and how far
// below 4c the interval reaches, in quarters of 2^q. A power of two above the smallest normal
// has a smaller float closer below, which narrows its interval there and can lower k.
struct Scale {
    std::uint64_t g;
    int k;
    std::uint8_t h;
    std::uint8_t below;
};

// Indexed by 2 * the exponent field (0 for subnormals) + 1 for a power of two.
constexpr std::array<Scale, 2 * 255> kScales = [] {
    std::array<Scale, 2 * 255> scales{};
    for (int field = 0; field < 255; ++field) {
        const int q = (field == 0 ? 1 : field) - 150; // a float is c * 2^q
        for (const bool powerOfTwo : {false, true}) {
            const bool narrower = powerOfTwo && field > 1;
            const int k = narrower ? FloorLog10ThreeQuartersPow2(q) : FloorLog10Pow2(q);
            scales[2 * field + powerOfTwo] = {
                kScaledPow10[k - kMinK], k, static_cast<std::uint8_t>(q + FloorLog2Pow10(-k) + 33),
                static_cast<std::uint8_t>(narrower ? 1 : 2)};
        }
    }
    return scales;
}();

// floor(g * y * 2^h / 2^64), for y < 2^26.
std::uint64_t ScaleBy(std::uint64_t g, std::uint32_t y, int h) {
#ifdef __SIZEOF_INT128__
    return static_cast<std::uint64_t>(
        (static_cast<unsigned __int128>(g) * (std::uint64_t{y} << h)) >> 64);
#else // from 32-bit halves: g * z / 2^32 with z = y * 2^(h - 32) below 2^30
    const std::uint32_t z = y << (h - 32);
    return (g >> 32) * z + (((g & 0xFFFFFFFF) * z) >> 32);
#endif
}

// digits * 10^exponent; digits may end in zeros, but not when there are nine of them.
struct Decimal {
    std::uint32_t digits;
    int exponent;
};

// The shortest decimal that reads back as c * 2^q (c > 0), the nearest one of those when there
// are several, an even last digit on a tie.
Decimal ShortestDecimal(std::uint32_t c, const Scale& scale) {
    // The float and the ends of its interval as quarters times 10^-k, with 31 fraction bits, so
    // that units of 10^k are 2^33. The bits of the exact products lost below those do not change
    // what is compared.
    const std::uint32_t cb = c << 2;
    const std::uint64_t vb = ScaleBy(scale.g, cb, scale.h);
    const std::uint64_t vbl = ScaleBy(scale.g, cb - scale.below, scale.h);
    const std::uint64_t vbr = ScaleBy(scale.g, cb + 2, scale.h);
    // n * 10^k reads back as this float for n from lowest to highest: with an odd c the ends
    // belong to the neighbours (reading rounds a tie to even).
    const std::uint64_t open = c & 1;
    const auto lowest =
        static_cast<std::uint32_t>((vbl + open + ((std::uint64_t{1} << 33) - 1)) >> 33);
    const auto highest = static_cast<std::uint32_t>((vbr - open) >> 33);

    // The interval is at least one unit wide and narrower than ten. A multiple of ten in it is a
    // digit shorter, and there is at most one. Otherwise the float rounded to the nearest unit
    // (a tie to even), or the end of the interval next to it when that lies outside.
    // Which case applies is as good as random, so a mask chooses, not a branch.
    const std::uint32_t tens = (lowest + 9) / 10;
    const std::uint32_t shorterIn = tens * 10 <= highest;
    const auto s = static_cast<std::uint32_t>(vb >> 33);
    const auto nearest = static_cast<std::uint32_t>((vb + (s & 1) + 0xFFFFFFFF) >> 33);
    const std::uint32_t longer = std::min(std::max(nearest, lowest), highest);
    const std::uint32_t takeShorter = 0 - shorterIn;
    return {(tens & takeShorter) | (longer & ~takeShorter), scale.k + static_cast<int>(shorterIn)};
}

// The eight decimal digits of y < 10^8 as bits of each byte (the first digit in the lowest),
// leading zeros included: splitting into halves, quarters and digits a lane at a time.
std::uint64_t DigitBytes(std::uint32_t y) {
    std::uint64_t x = (y / 10000) | (std::uint64_t{y % 10000} << 32);
    std::uint64_t q = ((x * 10486) >> 20) & 0x0000007F0000007F; // / 100 in each 32-bit lane
    x = q | ((x - q * 100) << 16);
    q = ((x * 103) >> 10) & 0x000F000F000F000F; // / 10 in each 16-bit lane
    return q | ((x - q * 10) << 8);
}

// The significant digits of a decimal as characters: the first eight in a word (the first in
// the lowest byte; what follows the last digit is scratch), a ninth in `ninth`, and the
// decimal's exponent once trailing zeros are dropped.
struct DigitText {
    std::uint64_t word;
    char ninth;
    int count;
    int exponent;
};

DigitText Digits(Decimal d) {
    constexpr std::uint64_t kZeros = 0x3030303030303030;
    constexpr std::uint32_t kE8 = 100000000;
    const bool nine = d.digits >= kE8;
    std::uint32_t last8 = d.digits;
    if (nine) [[unlikely]]
        last8 %= kE8;
    const std::uint64_t bytes = DigitBytes(last8);
    if (nine) [[unlikely]] { // nine digits never end in a zero here
        return {('0' + d.digits / kE8) | ((bytes + kZeros) << 8),
                static_cast<char>((bytes + kZeros) >> 56), 9, d.exponent};
    }
    // Zero bytes below the first digit and above the last one.
    const int leading = std::countr_zero(bytes) / 8, trailing = std::countl_zero(bytes) / 8;
    return {(bytes + kZeros) >> (8 * leading), 0, 8 - leading - trailing, d.exponent + trailing};
}

void Store8(char* p, std::uint64_t bytes) {
    std::memcpy(p, &bytes, 8);
}

char* WriteDigits(char* p, const DigitText& text) {
    Store8(p, text.word);
    p[8] = text.ninth;
    return p + text.count;
}

// The digits with a point after the first `before` of them (1 <= before <= 7): all digits, then
// the later ones again one place further on.
char* WriteDigitsWithPoint(char* p, const DigitText& text, int before) {
    Store8(p, text.word);
    Store8(p + before + 1, text.word >> (8 * before));
    p[before] = '.';
    p[9] = text.ninth;
    return p + text.count + 1;
}

char* WriteExponent(char* p, int exponent) {
    const char sign = exponent < 0 ? '-' : '+';
    const int e = exponent < 0 ? -exponent : exponent; // below 100 for floats
    const char text[4] = {'e', sign, static_cast<char>('0' + e / 10),
                          static_cast<char>('0' + e % 10)};
    std::memcpy(p, text, 4);
    return p + 4;
}

// c * 2^q (c > 0) as text, where field is the float's exponent field (0 for a subnormal).
// Laid out as std::to_chars does: the shorter of fixed and scientific notation, fixed on a tie,
// where "d.ddde+XX" has a point only with more than one digit.
char* WritePositive(char* p, std::uint32_t c, int field, const Scale& scale) {
    const DigitText digits = Digits(ShortestDecimal(c, scale));
    const int n = digits.count, exponent = digits.exponent;
    const int point = n > 1 ? 1 : 0;
    const int scientificExponent = exponent + n - 1;
    if (exponent < 0 && scientificExponent >= 0) // the point among the digits
        return WriteDigitsWithPoint(p, digits, scientificExponent + 1);
    if (exponent < 0 && scientificExponent >= -3 - point) { // "0.", up to three zeros, the digits
        Store8(p, 0x3030303030302E30);                      // "0.000000"
        return WriteDigits(p + 1 - scientificExponent, digits);
    }
    if (exponent >= 0 && exponent <= 4 + point) { // an integer: its exact value
        const int q = (field == 0 ? 1 : field) - 150;
        const std::uint64_t whole = q >= 0 ? std::uint64_t{c} << q : c >> -q;
        return std::to_chars(p, p + kMaxIntegerDigits, whole).ptr;
    }
    p = point ? WriteDigitsWithPoint(p, digits, 1) : WriteDigits(p, digits);
    return WriteExponent(p, scientificExponent);
}

// Zeros, infinities and NaNs.
[[gnu::noinline]] char* WriteZeroOrNonFinite(char* p, std::uint32_t fraction, int field) {
    if (field == 0)
        *p = '0';
    else
        std::memcpy(p, fraction ? "nan" : "inf", 3);
    return p + (field == 0 ? 1 : 3);
}

} // namespace

char* WriteFloat(char* out, const float& value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    *out = '-';
    char* p = out + (bits >> 31);
    const std::uint32_t fraction = bits & (kHiddenBit - 1);
    const auto field = static_cast<int>((bits >> 23) & 0xFF);
    std::uint32_t c = fraction | kHiddenBit;
    if (field - 1u >= 254u) [[unlikely]] { // zero, subnormal, infinity or NaN
        if (field == 0xFF || fraction == 0)
            return WriteZeroOrNonFinite(p, fraction, field);
        c = fraction; // a subnormal has no hidden bit
    }
    return WritePositive(p, c, field, kScales[2 * field + (fraction == 0)]);
}

} // namespace vantor::tool
