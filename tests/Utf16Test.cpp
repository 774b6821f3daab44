// UTF-16 as other programs write the settings file, to and from the UTF-8 the tool uses inside.
#include "settings/Utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor {
namespace {

using namespace std::string_literals;

// A mark counts only when both of its bytes are present: FF FE gives little-endian and FE FF gives
// big-endian, while the UTF-8 mark, a single FF and empty input give None.
TEST(Utf16, ByteOrderMarks) {
    EXPECT_EQ(Utf16OrderOf("\xFF\xFE[a]"), Utf16Order::LittleEndian);
    // The s suffix keeps the embedded NUL, which would otherwise end a plain string literal, so
    // all four bytes reach the function.
    EXPECT_EQ(Utf16OrderOf("\xFE\xFF\0["s), Utf16Order::BigEndian);
    EXPECT_EQ(Utf16OrderOf("\xEF\xBB\xBF[a]"), Utf16Order::None); // UTF-8's mark
    EXPECT_EQ(Utf16OrderOf("\xFF"), Utf16Order::None);
    EXPECT_EQ(Utf16OrderOf(""), Utf16Order::None);
}

// Little-endian units on the left; the big-endian form is the same with each pair swapped.
TEST(Utf16, ToUtf8) {
    // Each case pairs little-endian unit bytes with the UTF-8 expected. The pair D83D DE00 decodes
    // to 0x10000 + 0x3D * 0x400 + 0x200 = U+1F600. A surrogate without its partner becomes EF BF
    // BD.
    const struct {
        const char* what;
        std::string units;
        std::string utf8;
    } cases[] = {
        {"ASCII", "k\0=\0"s, "k="},
        {"two bytes", "\xE9\0"s, "\xC3\xA9"},
        {"three bytes", "\x1F\x04"s, "\xD0\x9F"}, // П
        {"a pair", "\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
        {"a high surrogate alone", "\x3D\xD8k\0"s, "\xEF\xBF\xBDk"},
        {"a high surrogate last", "k\0\x3D\xD8"s, "k\xEF\xBF\xBD"},
        {"a low surrogate alone", "\x00\xDEk\0"s, "\xEF\xBF\xBDk"},
        {"two high surrogates", "\x3D\xD8\x3D\xD8\x00\xDE"s, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {"an odd last byte", "k\0="s, "k"},
        {"U+FFFF", "\xFF\xFF"s, "\xEF\xBF\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf16ToUtf8(c.units, Utf16Order::LittleEndian), c.utf8);
        // Swapping each byte pair makes the big-endian form; the loop stops before an odd last
        // byte, which stays in place and is dropped in both orders.
        std::string swapped = c.units;
        for (std::size_t k = 0; k + 1 < swapped.size(); k += 2)
            std::swap(swapped[k], swapped[k + 1]);
        EXPECT_EQ(Utf16ToUtf8(swapped, Utf16Order::BigEndian), c.utf8);
    }
}

// Bytes that are no UTF-8 become U+FFFD each; everything else goes through and comes back.
TEST(Utf16, FromUtf8) {
    const std::string r = "\xFD\xFF"; // U+FFFD, little-endian
    // Each byte that cannot start or continue a valid sequence yields its own U+FFFD, so the
    // overlong C0 80 gives two and F4 90 80 80 gives four; a split literal keeps 'a' out of the
    // preceding hex escape.
    const struct {
        const char* what;
        std::string utf8;
        std::string units;
    } cases[] = {
        {"ASCII", "k=1", "k\0=\0001\0"s},
        {"two, three and four bytes", "\xC3\xA9\xD0\x9F\xF0\x9F\x98\x80",
         "\xE9\0\x1F\x04\x3D\xD8\x00\xDE"s},
        {"the last code point", "\xF4\x8F\xBF\xBF", "\xFF\xDB\xFF\xDF"s},
        {"a stray continuation byte", "a\x80", "a\0"s + r},
        {"a lead byte no sequence has",
         "\xFF"
         "a",
         r + "a\0"s},
        {"an overlong form", "\xC0\x80", r + r},
        {"an encoded surrogate", "\xED\xA0\x80", r + r + r},
        {"past U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"a sequence cut short", "\xE2\x82", r + r},
        {"a sequence cut by another",
         "\xE2\x82"
         "a",
         r + r + "a\0"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf8ToUtf16(c.utf8, Utf16Order::LittleEndian), c.units);
    }
    // Round trips in both byte orders, with CRLF line ends, a U+FFFD and a mid-text EF BB BF,
    // which all come back unchanged.
    for (const std::string& text : {"[GENERAL]\r\nUIScale=1\r\n"s, "\xC3\xA9t\xC3\xA9"s,
                                    "\xF0\x9F\x98\x80 \xEF\xBF\xBD \xEF\xBB\xBF"s})
        for (const Utf16Order order : {Utf16Order::LittleEndian, Utf16Order::BigEndian})
            EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text, order), order), text);
}

} // namespace
} // namespace vantor
