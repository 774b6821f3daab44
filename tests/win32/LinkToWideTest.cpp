// The community link on its way to the shell: UTF-8 where it is valid, the system code page
// otherwise, and never past the buffer.
#include "host/win32/Win32Platform.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace vantor {
namespace {

TEST(LinkToWide, ConvertsUtf8OrTheCodePageIntoTheBufferOnly) {
    const struct {
        std::string link;
        std::size_t capacity;
        bool converted;
        std::wstring wide;
    } cases[] = {
        {"https://example.org/a?b=c", 64, true, L"https://example.org/a?b=c"},
        {"https://example.org/caf\xC3\xA9", 64, true, L"https://example.org/caf\u00E9"},
        {"https://example.org/\xF0\x9F\x98\x80", 64, true, L"https://example.org/\xD83D\xDE00"},
        {"http://a.bc", 12, true, L"http://a.bc"}, // exactly fits with its terminator
        {"http://a.bcd", 12, false, L""},
        {"", 64, false, L""},
        {std::string(kMaxLinkLength + 1, 'a'), kMaxLinkLength + 2, false, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.substr(0, 40));
        std::wstring out(c.capacity + 1, L'#'); // one guard unit past the capacity
        EXPECT_EQ(LinkToWide(c.link, out.data(), c.capacity), c.converted);
        EXPECT_EQ(out[c.capacity], L'#') << "written past the buffer";
        if (c.converted) {
            EXPECT_EQ(std::wstring(out.c_str()), c.wide);
        }
    }
}

// A byte that is not UTF-8 (0xE9 alone) is read in the system code page.
TEST(LinkToWide, FallsBackToTheSystemCodePage) {
    if (GetACP() != 1252)
        GTEST_SKIP() << "the case is written for code page 1252, the system has " << GetACP();
    wchar_t out[64];
    ASSERT_TRUE(LinkToWide("https://example.org/caf\xE9", out, 64));
    EXPECT_EQ(std::wstring(out), L"https://example.org/caf\u00E9");
}

} // namespace
} // namespace vantor
