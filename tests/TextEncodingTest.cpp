// Text as Windows editors save it, read as UTF-8: byte-order marks dropped, UTF-16 converted, the
// same whatever the size of the reader's blocks, and UTF-16 that cannot be converted named.
#include "tools/vantor-track/TextEncoding.h"
#include "tests/support/MemoryFileSystem.h"
#include "tools/vantor-track/TrackJson.h"
#include "tracks/TrackFileFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor::tool {
namespace {

struct Converted {
    std::string text;
    std::string error;
};

// Everything the input gives, read in pieces of `piece` bytes.
Converted ReadAll(const std::string& bytes, std::size_t piece) {
    test::MemoryInputFile file(bytes);
    Utf8Input in(file);
    Converted c;
    std::string buffer(piece, '\0');
    for (;;) {
        const std::size_t got = in.read(buffer.data(), piece);
        c.text.append(buffer.data(), got);
        if (got < piece)
            break;
    }
    c.error = in.error();
    return c;
}

// UTF-16 of the characters, each given as its code units, after the mark of that byte order.
std::string Utf16(bool littleEndian, std::initializer_list<char16_t> units, bool mark = true) {
    std::string bytes;
    const auto put = [&](char16_t u) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        bytes += littleEndian ? std::string{low, high} : std::string{high, low};
    };
    if (mark)
        put(0xFEFF);
    for (char16_t u : units)
        put(u);
    return bytes;
}

TEST(Utf8Input, MarksAreDroppedAndUtf16IsConvertedInPiecesOfAnySize) {
    // "{é€😀}": one, two, three and four UTF-8 bytes; the last a surrogate pair in UTF-16.
    const std::string utf8 = "{\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80}";
    const std::initializer_list<char16_t> units = {u'{', 0x00E9, 0x20AC, 0xD83D, 0xDE00, u'}'};
    const struct {
        const char* what;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"no mark", utf8, utf8},
        {"UTF-8 mark", "\xEF\xBB\xBF" + utf8, utf8},
        {"only a UTF-8 mark", "\xEF\xBB\xBF", ""},
        {"the start of a UTF-8 mark only", "\xEF\xBB", "\xEF\xBB"},
        {"a mark further in stays", "{\xEF\xBB\xBF}", "{\xEF\xBB\xBF}"},
        {"empty", "", ""},
        {"one byte", "{", "{"},
        {"UTF-16 little-endian", Utf16(true, units), utf8},
        {"UTF-16 big-endian", Utf16(false, units), utf8},
        {"only a UTF-16 mark", Utf16(true, {}), ""},
        {"UTF-16 without a mark is not guessed", Utf16(true, {u'{', u'}'}, false),
         std::string("{\0}\0", 4)},
    };
    for (const auto& c : cases)
        for (std::size_t piece : {1, 3, 4096}) {
            const Converted got = ReadAll(c.bytes, piece);
            EXPECT_EQ(got.text, c.text) << c.what << ", pieces of " << piece;
            EXPECT_EQ(got.error, "") << c.what;
        }
}

TEST(Utf8Input, TextLongerThanOneBlockKeepsItsSurrogatePairsWhole) {
    // 40000 pairs after the 2-byte mark: 160002 bytes, read in several blocks, some of which end
    // inside a pair.
    std::string bytes = Utf16(true, {});
    std::string expected;
    for (int k = 0; k < 40000; ++k) {
        bytes += std::string("\x3D\xD8\x00\xDE", 4);
        expected += "\xF0\x9F\x98\x80";
    }
    for (std::size_t piece : {7, 65536}) {
        const Converted got = ReadAll(bytes, piece);
        EXPECT_EQ(got.text, expected) << "pieces of " << piece;
        EXPECT_EQ(got.error, "");
    }
}

TEST(Utf8Input, Utf16ThatCannotBeConvertedEndsTheTextAndIsNamed) {
    const struct {
        const char* what;
        std::string bytes;
        std::string text; // what comes before the fault
        std::string error;
    } cases[] = {
        {"an odd last byte", Utf16(true, {u'{'}) + "}", "{",
         "ends in the middle of a UTF-16 character (its last byte, at byte 4, has no partner)"},
        {"a high surrogate before a plain character", Utf16(true, {u'{', 0xD83D, u'}'}), "{",
         "is not valid UTF-16: a lone high surrogate at byte 4"},
        {"a high surrogate at the end", Utf16(false, {u'{', 0xD83D}), "{",
         "is not valid UTF-16: a lone high surrogate at byte 4"},
        {"a low surrogate first", Utf16(true, {0xDE00, u'{'}), "",
         "is not valid UTF-16: a lone low surrogate at byte 2"},
    };
    for (const auto& c : cases)
        for (std::size_t piece : {1, 4096}) {
            const Converted got = ReadAll(c.bytes, piece);
            EXPECT_EQ(got.text, c.text) << c.what;
            EXPECT_EQ(got.error, c.error) << c.what;
        }
}

// The track reader takes such text as it takes UTF-8, and names the place a conversion fails
// even where the JSON read so far is whole.
TEST(Utf8Input, TheTrackReaderReadsUtf16AndReportsItsFaults) {
    const std::string json = "{\"mode\": 1, \"nodes\": [{\"number\": 1, \"position\": [1, 2, 3], "
                             "\"orientation\": [0, 0, 0, 1], \"fieldOfView\": 45, \"time\": 5, "
                             "\"speed\": 1}]}";
    std::string utf16 = "\xFF\xFE";
    for (char c : json)
        utf16 += std::string{c, '\0'};

    const auto read = [](const std::string& text, std::size_t block, std::string& error) {
        test::MemoryInputFile in(text);
        CameraTrack track;
        const bool ok = ReadTrackJson(in, track, error, block);
        return ok ? EncodeTrack(track) : std::vector<std::uint8_t>{};
    };
    std::string error;
    const std::vector<std::uint8_t> expected = read(json, kJsonBlockSize, error);
    ASSERT_FALSE(expected.empty()) << error;
    for (std::size_t block : {5, 4096}) {
        EXPECT_EQ(read(utf16, block, error), expected) << error;
        EXPECT_EQ(read("\xEF\xBB\xBF" + json, block, error), expected) << error;
    }
    for (std::size_t block : {5, 4096}) {
        EXPECT_TRUE(read(utf16 + "x", block, error).empty());
        EXPECT_EQ(error, "ends in the middle of a UTF-16 character (its last byte, at byte " +
                             std::to_string(utf16.size()) + ", has no partner)");
        // A fault the reader meets before the cut is its own, however far ahead of it the text
        // was converted.
        EXPECT_TRUE(
            read(std::string("\xFF\xFEx\0 \0", 6) + std::string(40, ' ') + "x", block, error)
                .empty());
        EXPECT_EQ(error, "line 1, column 1: expected a value") << "blocks of " << block;
    }
}

} // namespace
} // namespace vantor::tool
