#include "FloatText.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace vantor::tool {

namespace {

// ---- The shortest digits (Giulietti's Schubfach algorithm, for binary32).

// 10^k = beta * 2^r with 2^63 <= beta < 2^64; the table holds floor(beta) + 1, a slight
// overestimate, for k = kPow10Min to kPow10Max (exact integer arithmetic made it).
constexpr int kPow10Min = -31;
constexpr int kPow10Max = 45;
constexpr std::uint64_t kPow10[kPow10Max - kPow10Min + 1] = {
    0x81CEB32C4B43FCF5, 0xA2425FF75E14FC32, 0xCAD2F7F5359A3B3F, 0xFD87B5F28300CA0E,
    0x9E74D1B791E07E49, 0xC612062576589DDB, 0xF79687AED3EEC552, 0x9ABE14CD44753B53,
    0xC16D9A0095928A28, 0xF1C90080BAF72CB2, 0x971DA05074DA7BEF, 0xBCE5086492111AEB,
    0xEC1E4A7DB69561A6, 0x9392EE8E921D5D08, 0xB877AA3236A4B44A, 0xE69594BEC44DE15C,
    0x901D7CF73AB0ACDA, 0xB424DC35095CD810, 0xE12E13424BB40E14, 0x8CBCCC096F5088CC,
    0xAFEBFF0BCB24AAFF, 0xDBE6FECEBDEDD5BF, 0x89705F4136B4A598, 0xABCC77118461CEFD,
    0xD6BF94D5E57A42BD, 0x8637BD05AF6C69B6, 0xA7C5AC471B478424, 0xD1B71758E219652C,
    0x83126E978D4FDF3C, 0xA3D70A3D70A3D70B, 0xCCCCCCCCCCCCCCCD, 0x8000000000000001,
    0xA000000000000001, 0xC800000000000001, 0xFA00000000000001, 0x9C40000000000001,
    0xC350000000000001, 0xF424000000000001, 0x9896800000000001, 0xBEBC200000000001,
    0xEE6B280000000001, 0x9502F90000000001, 0xBA43B74000000001, 0xE8D4A51000000001,
    0x9184E72A00000001, 0xB5E620F480000001, 0xE35FA931A0000001, 0x8E1BC9BF04000001,
    0xB1A2BC2EC5000001, 0xDE0B6B3A76400001, 0x8AC7230489E80001, 0xAD78EBC5AC620001,
    0xD8D726B7177A8001, 0x878678326EAC9001, 0xA968163F0A57B401, 0xD3C21BCECCEDA101,
    0x84595161401484A1, 0xA56FA5B99019A5C9, 0xCECB8F27F4200F3B, 0x813F3978F8940985,
    0xA18F07D736B90BE6, 0xC9F2C9CD04674EDF, 0xFC6F7C4045812297, 0x9DC5ADA82B70B59E,
    0xC5371912364CE306, 0xF684DF56C3E01BC7, 0x9A130B963A6C115D, 0xC097CE7BC90715B4,
    0xF0BDC21ABB48DB21, 0x96769950B50D88F5, 0xBC143FA4E250EB32, 0xEB194F8E1AE525FE,
    0x92EFD1B8D0CF37BF, 0xB7ABC627050305AE, 0xE596B7B0C643C71A, 0x8F7E32CE7BEA5C70,
    0xB35DBF821AE4F38C,
};

// floor(e log10 2), floor(log10(3/4 2^e)) and floor(e log2 10), exact for the exponents used.
int FloorLog10Pow2(int e) {
    return (e * 1262611) >> 22;
}
int FloorLog10ThreeQuartersPow2(int e) {
    return (e * 1262611 - 524031) >> 22;
}
int FloorLog2Pow10(int e) {
    return (e * 1741647) >> 19;
}

// Bits 64 to 95 of the 96-bit product g * cp, rounded to odd by the bits below them. Built from
// 64-bit products: the 32-bit build has no wider integer.
std::uint32_t RoundToOdd(std::uint64_t g, std::uint32_t cp) {
    const std::uint64_t low = (g & 0xFFFFFFFFu) * cp;
    const std::uint64_t middle = (g >> 32) * cp + (low >> 32);
    const auto y1 = static_cast<std::uint32_t>(middle >> 32);
    const auto y0 = static_cast<std::uint32_t>(middle);
    return y1 | (y0 > 1 ? 1u : 0u);
}

struct Decimal {
    std::uint32_t digits;
    int exponent; // the value is digits * 10^exponent
};

// The shortest digits in the rounding interval of c * 2^q, the nearest to it when there are two
// (ties to even digits). lowerIsCloser: the float below is half as far as the one above.
Decimal ShortestDecimal(std::uint32_t c, int q, bool lowerIsCloser) {
    const bool even = (c & 1) == 0;
    const std::uint32_t cbl = 4 * c - 2 + (lowerIsCloser ? 1 : 0);
    const std::uint32_t cb = 4 * c;
    const std::uint32_t cbr = 4 * c + 2;
    const int k = lowerIsCloser ? FloorLog10ThreeQuartersPow2(q) : FloorLog10Pow2(q);
    const int h = q + FloorLog2Pow10(-k) + 1;
    const std::uint64_t g = kPow10[-k - kPow10Min];
    const std::uint32_t vbl = RoundToOdd(g, cbl << h);
    const std::uint32_t vb = RoundToOdd(g, cb << h);
    const std::uint32_t vbr = RoundToOdd(g, cbr << h);
    // The interval's ends, in quarters of 10^k; they belong to it when c is even.
    const std::uint32_t lower = vbl + (even ? 0 : 1);
    const std::uint32_t upper = vbr - (even ? 0 : 1);

    // Candidates one digit shorter (multiples of 10^(k+1)) win when exactly one lies inside;
    // otherwise those of length k, the nearer one when both lie inside. Selected without
    // branches: which case holds is as good as random for the values of a track.
    const std::uint32_t s = vb / 4;
    const std::uint32_t sp = s / 10;
    const bool upInside = lower <= 40 * sp;
    const bool wpInside = 40 * sp + 40 <= upper;
    const bool shorter = s >= 10 && upInside != wpInside;
    const bool uInside = lower <= 4 * s;
    const bool wInside = 4 * s + 4 <= upper;
    const std::uint32_t middle = 4 * s + 2;
    const bool nearerUp = vb > middle || (vb == middle && (s & 1) != 0);
    const bool up = uInside != wInside ? wInside : nearerUp;
    return {shorter ? sp + wpInside : s + up, k + shorter};
}

// ---- Writing digits. They are built in registers, eight characters at a time, and stored
// whole: small stores read back as one large load would stall the processor.

static_assert(std::endian::native == std::endian::little, "the first character is the low byte");

constexpr std::uint32_t kPowersOf10[] = {1,      10,      100,      1000,      10000,
                                         100000, 1000000, 10000000, 100000000, 1000000000};

// Digits of v, 1 <= v < 10^9.
int DigitCount(std::uint32_t v) {
    const int t = (std::bit_width(v) * 1233) >> 12; // floor or ceiling of log10(v)
    return t + 1 - (v < kPowersOf10[t] ? 1 : 0);
}

// v < 10^8 as eight characters with leading zeros, the first in the low byte: the halves, the
// quarters and the digits are split in lanes of 32, 16 and 8 bits.
std::uint64_t EightDigits(std::uint32_t v) {
    std::uint64_t x = (v / 10000) | (std::uint64_t{v % 10000} << 32);
    std::uint64_t q = ((x * 10486) >> 20) & 0x0000007F0000007Fu; // / 100 in each lane
    x = q | ((x - q * 100) << 16);
    q = ((x * 103) >> 10) & 0x000F000F000F000Fu; // / 10 in each lane
    x = q | ((x - q * 10) << 8);
    return x | 0x3030303030303030u;
}

void Store8(char* p, std::uint64_t chars) {
    std::memcpy(p, &chars, 8);
}

// The n digits of v (v < 10^9, n its digit count) as the first character and up to eight more.
struct DigitText {
    char first;
    std::uint64_t rest;
};

DigitText Digits(std::uint32_t v, int n) {
    const std::uint64_t low = EightDigits(v % 100000000);
    const bool nine = n == 9;
    const std::uint64_t shifted = low >> (8 * (nine ? 0 : 8 - n));
    return {nine ? static_cast<char>('0' + v / 100000000) : static_cast<char>(shifted),
            nine ? low : shifted >> 8};
}

// Writes v in exactly n digits (v < 10^n) and returns the end: the rare whole numbers past 10^9.
char* WriteLongDigits(char* out, std::uint64_t v, int n) {
    for (char* p = out + n; p != out; v /= 10)
        *--p = static_cast<char>('0' + v % 10);
    return out + n;
}

char* WriteText(char* out, const char* text) {
    const std::size_t n = std::strlen(text);
    std::memcpy(out, text, n);
    return out + n;
}

} // namespace

char* WriteFloat(char* out, const float& value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t fraction = bits & 0x7FFFFFu;
    const int biasedExponent = static_cast<int>((bits >> 23) & 0xFFu);
    if (bits >> 31)
        *out++ = '-';
    if (biasedExponent == 0xFF)
        return WriteText(out, fraction ? "nan" : "inf");
    if (biasedExponent == 0 && fraction == 0) {
        *out++ = '0';
        return out;
    }

    // value = c * 2^q
    std::uint32_t c = fraction;
    int q = -149;
    if (biasedExponent != 0) {
        c |= 0x800000u;
        q = biasedExponent - 150;
    }
    Decimal d;
    if (q <= 0 && q > -24 && (c & ((1u << -q) - 1)) == 0)
        d = {c >> -q, 0}; // a small integer: its own digits are the shortest
    else
        d = ShortestDecimal(c, q, fraction == 0 && biasedExponent > 1);
    while (d.digits % 10 == 0) {
        d.digits /= 10;
        ++d.exponent;
    }

    const int n = DigitCount(d.digits);
    const int sciExponent = d.exponent + n - 1;
    const int sciLength = n + (n > 1 ? 1 : 0) + 4; // |exponent| < 100: always two digits
    const int fixedLength = d.exponent >= 0    ? n + d.exponent
                            : sciExponent >= 0 ? n + 1
                                               : n + 1 - sciExponent;
    if (fixedLength <= sciLength && d.exponent >= 0) {
        // Any zeros are those of the float's exact value, which is a whole number here.
        const std::uint64_t whole = q >= 0 ? std::uint64_t{c} << q : c >> -q;
        const int length = n + d.exponent;
        if (length > 9)
            return WriteLongDigits(out, whole, length);
        const DigitText t = Digits(static_cast<std::uint32_t>(whole), length);
        out[0] = t.first;
        Store8(out + 1, t.rest);
        return out + length;
    }
    const DigitText t = Digits(d.digits, n);
    if (fixedLength > sciLength) { // d.ddde+XX
        out[0] = t.first;
        out[1] = '.';
        Store8(out + 2, t.rest);
        char* p = out + (n > 1 ? n + 1 : 1);
        const int e = sciExponent < 0 ? -sciExponent : sciExponent;
        p[0] = 'e';
        p[1] = sciExponent < 0 ? '-' : '+';
        p[2] = static_cast<char>('0' + e / 10);
        p[3] = static_cast<char>('0' + e % 10);
        return p + 4;
    }
    if (sciExponent >= 0) { // ddd.ddd
        const int integerDigits = sciExponent + 1;
        out[0] = t.first;
        Store8(out + 1, t.rest);
        out[integerDigits] = '.';
        Store8(out + integerDigits + 1, t.rest >> (8 * (integerDigits - 1)));
        return out + n + 1;
    }
    // 0.000ddd: fixed is only shorter with at most three zeros after the point
    std::memcpy(out, "0.000000", 8);
    char* p = out + 1 - sciExponent;
    p[0] = t.first;
    Store8(p + 1, t.rest);
    return p + n;
}

std::string FloatText(const float& value) {
    char text[kFloatTextCapacity];
    return std::string(text, WriteFloat(text, value));
}

} // namespace vantor::tool
