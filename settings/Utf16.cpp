/*
 * Converts between UTF-16 bytes in either byte order and UTF-8 text, one code point at a time.
 * Utf16OrderOf reads the mark. Utf16ToUtf8 joins surrogate pairs into code points and encodes them
 * with AppendUtf8. Utf8ToUtf16 decodes with NextCodePoint and splits code points above U+FFFF into
 * two units written by AppendUnit. Neither direction stops on invalid input; it becomes U+FFFD.
 */
#include "settings/Utf16.h"

#include <cstdint>

namespace vantor {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Encodes one code point in 1 to 4 bytes; for example U+00E9 gives 0xC3 (0xC0 | 0xE9 >> 6) then
// 0xA9 (0x80 | the low six bits). Both callers pass only code points up to U+10FFFF.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Any order other than BigEndian, None included, writes the low byte first.
void AppendUnit(std::string& out, char16_t unit, Utf16Order order) {
    const auto high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    if (order == Utf16Order::BigEndian) {
        out += high;
        out += low;
    } else {
        out += low;
        out += high;
    }
}

bool IsHighSurrogate(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// The code point of the UTF-8 sequence at text[i], moving i past it; U+FFFD, one byte on, for a
// byte that starts no valid sequence (overlong forms and surrogates included).
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // Leads 0x80-0xC1 are continuation bytes or overlong two-byte forms, and leads above 0xF4
    // would exceed U+10FFFF, so both get length 0.
    const int length = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead <= 0xF4 ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return kReplacement;
    }
    // Keeps the lead's payload bits: the mask is 0x1F for two bytes, 0x0F for three and 0x07 for
    // four.
    char32_t c = lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // The smallest code point each length may carry; for example E0 80 80 decodes to 0, below
    // 0x800, and is rejected as overlong.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(length);
    return c;
}

} // namespace

Utf16Order Utf16OrderOf(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE"))
        return Utf16Order::LittleEndian;
    if (bytes.starts_with("\xFE\xFF"))
        return Utf16Order::BigEndian;
    return Utf16Order::None;
}

std::string Utf16ToUtf8(std::string_view bytes, Utf16Order order) {
    std::string out;
    out.reserve(bytes.size());
    // None reads as little-endian here too.
    const auto unitAt = [&](std::size_t k) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[k]);
        const auto b = static_cast<unsigned char>(bytes[k + 1]);
        return order == Utf16Order::BigEndian ? (a << 8) | b : (b << 8) | a;
    };
    // Integer division drops an odd last byte.
    const std::size_t units = bytes.size() / 2;
    for (std::size_t k = 0; k < units; ++k) {
        const char32_t u = unitAt(2 * k);
        // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600, and the extra ++k
        // skips the low unit.
        if (IsHighSurrogate(u) && k + 1 < units && IsLowSurrogate(unitAt(2 * k + 2))) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unitAt(2 * k + 2) - 0xDC00));
            ++k;
        } else {
            AppendUtf8(out, IsHighSurrogate(u) || IsLowSurrogate(u) ? kReplacement : u);
        }
    }
    return out;
}

std::string Utf8ToUtf16(std::string_view text, Utf16Order order) {
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        // Example: U+1F600 minus 0x10000 is 0xF600; its top ten bits, 0x3D, give D83D and its low
        // ten bits, 0x200, give DE00.
        if (c >= 0x10000) {
            AppendUnit(out, static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)), order);
            AppendUnit(out, static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)), order);
        } else {
            AppendUnit(out, static_cast<char16_t>(c), order);
        }
    }
    return out;
}

} // namespace vantor
