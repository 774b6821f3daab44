/*
 * Turns scenario text such as f32:[0xB77F34]+8 into a type plus an address expression, then
 * resolves that expression against host memory to read or write the value. Parsing runs from
 * ParseHostValue through ParseAddress, ParseExpr and ParseTerm down to TakeInteger and
 * ParseNumber. Access goes through ResolveAddress, which follows the pointer steps and checks
 * bounds against the host image. WithType then picks the C++ type for the read or write. Every
 * value passes through as a double.
 */
#include "standin/scenario/HostValue.h"

#include "base/HostMemory.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <type_traits>

namespace vantor::standin {

namespace {

struct TypeName {
    std::string_view name;
    HostType type;
};

// The text before the colon in a host reference must equal one of these names exactly;
// ParseHostValue scans them in order.
constexpr TypeName kTypes[] = {
    {"u8", HostType::U8},   {"i8", HostType::I8},   {"u16", HostType::U16}, {"i16", HostType::I16},
    {"u32", HostType::U32}, {"i32", HostType::I32}, {"f32", HostType::F32},
};

// Writes the magnitude in upper-case hex with the sign in front, so -26 gives -0x1A; used in error
// messages.
std::string Hex(std::int64_t v) {
    std::ostringstream s;
    s << (v < 0 ? "-0x" : "0x") << std::uppercase << std::hex << (v < 0 ? -v : v);
    return s.str();
}

// An unsigned integer literal (decimal or 0x hex) at the front of text; advances text.
std::optional<std::int64_t> TakeInteger(std::string_view& text) {
    // The whole run of letters and digits is taken, so a hex prefix and its digits stay together,
    // and ParseNumber rejects mixtures such as 12ab. The value must be whole and from 0 to
    // 0xFFFFFFFF; otherwise text is left untouched.
    std::size_t n = 0;
    while (n < text.size() && (std::isalnum(static_cast<unsigned char>(text[n])) != 0))
        ++n;
    const std::optional<double> v = ParseNumber(text.substr(0, n));
    if (!v || *v < 0 || *v != std::floor(*v) || *v > 0xFFFFFFFF)
        return std::nullopt;
    text.remove_prefix(n);
    return static_cast<std::int64_t>(*v);
}

// term := integer | '[' expr ']'; expr := term (('+' | '-') integer)*. The innermost integer
// is the base; every bracket around it is a pointer read.
bool ParseExpr(std::string_view& text, AddressExpr& out);

// A bracket parses a whole expression and appends one deref step after its closing bracket, so
// inner steps come before outer ones. Tracing [[0xB42E94]+0x3C]+760 gives base 0xB42E94 and the
// steps deref, +0x3C, deref, +760.
bool ParseTerm(std::string_view& text, AddressExpr& out) {
    if (!text.empty() && text.front() == '[') {
        text.remove_prefix(1);
        if (!ParseExpr(text, out) || text.empty() || text.front() != ']')
            return false;
        text.remove_prefix(1);
        out.steps.push_back({true, 0});
        return true;
    }
    const std::optional<std::int64_t> v = TakeInteger(text);
    if (!v)
        return false;
    out.base = *v;
    return true;
}

// Each signed offset after a term becomes its own step, and a minus sign negates the integer:
// 0x10-4 gives base 0x10 and one step of -4. No white space is skipped anywhere.
bool ParseExpr(std::string_view& text, AddressExpr& out) {
    if (!ParseTerm(text, out))
        return false;
    while (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        const bool minus = text.front() == '-';
        text.remove_prefix(1);
        const std::optional<std::int64_t> v = TakeInteger(text);
        if (!v)
            return false;
        out.steps.push_back({false, minus ? -*v : *v});
    }
    return true;
}

// Calls f with a value of the type's C++ type.
template <class F> auto WithType(HostType type, F f) {
    // F32, and any value outside the listed cases, falls through to float. Every branch must give
    // f's result the same type, because the return type is deduced from all of them.
    switch (type) {
    case HostType::U8:
        return f(std::uint8_t{});
    case HostType::I8:
        return f(std::int8_t{});
    case HostType::U16:
        return f(std::uint16_t{});
    case HostType::I16:
        return f(std::int16_t{});
    case HostType::U32:
        return f(std::uint32_t{});
    case HostType::I32:
        return f(std::int32_t{});
    case HostType::F32:
        break;
    }
    return f(float{});
}

// True when all size bytes from at lie in the host image. The sum is signed, so a negative address
// fails the lower bound.
bool InImage(std::int64_t at, std::size_t size) {
    return at >= kHostImageBegin && at + static_cast<std::int64_t>(size) <= kHostImageEnd;
}

} // namespace

// The sizeof of the matching C++ type, e.g. 2 for U16 and 4 for F32.
std::size_t SizeOf(HostType type) {
    return WithType(type, [](auto v) { return sizeof v; });
}

std::string HexBytes(const std::uint8_t* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    // High nibble first, then low, so byte 0x0A becomes 0A. Bytes are joined by single spaces, and
    // size 0 gives an empty string.
    for (std::size_t i = 0; i < size; ++i) {
        if (i)
            out += ' ';
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

std::optional<double> ParseNumber(std::string_view text) {
    // Length is capped at 64 characters before the copy, which gives strtoull and strtod a
    // terminated string.
    if (text.empty() || text.size() > 64)
        return std::nullopt;
    const std::string s(text);
    // One leading sign is stripped here and applied at the end, so -0x10 gives -16.
    const bool negative = s[0] == '-';
    const std::string digits = negative || s[0] == '+' ? s.substr(1) : s;
    if (digits.empty() ||
        !(std::isdigit(static_cast<unsigned char>(digits[0])) || digits[0] == '.'))
        return std::nullopt; // no "inf", "nan" or a second sign
    char* end = nullptr;
    double v = 0;
    // A 0x or 0X prefix followed by at least one more character is read as unsigned hex. Anything
    // else, including a bare 0x, goes to strtod, which reads forms such as 1.5 and 2e3.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        const unsigned long long u = std::strtoull(digits.c_str() + 2, &end, 16);
        if (end == digits.c_str() + 2)
            return std::nullopt;
        v = static_cast<double>(u);
    } else {
        v = std::strtod(digits.c_str(), &end);
    }
    // Characters left after the number, or an infinite result, reject the whole text.
    if (*end != '\0' || !std::isfinite(v))
        return std::nullopt;
    return negative ? -v : v;
}

std::optional<AddressExpr> ParseAddress(std::string_view text) {
    AddressExpr out;
    // The expression must use up all of the text, so a stray ] or other leftover makes it fail.
    if (!ParseExpr(text, out) || !text.empty())
        return std::nullopt;
    return out;
}

std::optional<HostValueRef> ParseHostValue(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    for (const TypeName& t : kTypes) {
        if (text.substr(0, colon) != t.name)
            continue;
        const std::optional<AddressExpr> address = ParseAddress(text.substr(colon + 1));
        if (!address)
            return std::nullopt;
        return HostValueRef{t.type, *address};
    }
    return std::nullopt;
}

bool ResolveAddress(const AddressExpr& address, std::size_t size, HostAddr& out,
                    std::string& error) {
    // Offsets are added in signed 64-bit arithmetic and checked only at each pointer read and at
    // the end, so an intermediate value may lie outside the image. For [0xB77F34]+8, the four
    // bytes at 0xB77F34 must lie in the image. The pointer read there replaces the address, then 8
    // is added, and size bytes from that result are checked.
    std::int64_t at = address.base;
    for (const AddressExpr::Step& step : address.steps) {
        if (!step.deref) {
            at += step.offset;
            continue;
        }
        if (!InImage(at, 4)) {
            error = "pointer read at " + Hex(at) + " lies outside host memory";
            return false;
        }
        at = HostReadPointer(static_cast<HostAddr>(at));
    }
    if (!InImage(at, size)) {
        error = "address " + Hex(at) + " lies outside host memory";
        return false;
    }
    out = static_cast<HostAddr>(at);
    return true;
}

bool ReadHostValue(const HostValueRef& ref, double& out, std::string& error) {
    HostAddr at = 0;
    if (!ResolveAddress(ref.address, SizeOf(ref.type), at, error))
        return false;
    // Every host type converts to double without loss, so the stored value comes back exactly.
    out = WithType(ref.type, [at](auto v) { return double(HostRead<decltype(v)>(at)); });
    return true;
}

bool FitsType(HostType type, double v) {
    return WithType(type, [v](auto sample) {
        using T = decltype(sample);
        // Integer types need a whole value within the type's range, so 256 fails U8 and -1 fails
        // U32. For f32 only the magnitude is limited, to the largest finite float, so fractions
        // that round are accepted.
        if constexpr (std::is_integral_v<T>)
            return v == std::floor(v) && v >= double(std::numeric_limits<T>::min()) &&
                   v <= double(std::numeric_limits<T>::max());
        else
            return std::fabs(v) <= double(std::numeric_limits<T>::max());
    });
}

bool WriteHostValue(const HostValueRef& ref, double v, std::string& error) {
    HostAddr at = 0;
    if (!ResolveAddress(ref.address, SizeOf(ref.type), at, error))
        return false;
    WithType(ref.type, [at, v](auto sample) {
        // The double is converted straight to the host type here, with no range check.
        HostWrite(at, static_cast<decltype(sample)>(v));
        return 0;
    });
    return true;
}

} // namespace vantor::standin
