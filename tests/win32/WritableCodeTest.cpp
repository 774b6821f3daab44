#include "hook/win32/WritableCode.h"
#include "tests/win32/HookFixtures.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace vantor::hook {
namespace {

// A range across a page boundary, as a code patch or a hook's jump may lie: while it is open both
// pages can be written, and afterwards each page has its own protection back.
TEST(WritableCode, RestoresEachPagesOwnProtection) {
    const struct {
        DWORD first, second;
    } cases[] = {{PAGE_EXECUTE_READ, PAGE_EXECUTE_READWRITE},
                 {PAGE_EXECUTE_READWRITE, PAGE_EXECUTE_READ},
                 {PAGE_READONLY, PAGE_EXECUTE_READ}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "pages " << c.first << ", " << c.second);
        test::TwoPages pages(c.first, c.second);
        {
            WritableCode code;
            ASSERT_TRUE(code.makeWritable(pages.boundary() - 2, 5));
            pages.boundary()[-1] = 0x90;
            pages.boundary()[0] = 0x90;
            // The same page twice still ends as it began.
            ASSERT_TRUE(code.makeWritable(pages.boundary(), 1));
        }
        EXPECT_EQ(pages.protection(0), c.first);
        EXPECT_EQ(pages.protection(1), c.second);
    }
}

// A page that cannot be made writable (here: not even committed) fails the range; the page
// changed before it is restored all the same.
TEST(WritableCode, PageThatCannotBeMadeWritableFailsAndTheOthersAreRestored) {
    test::TwoPages pages(PAGE_EXECUTE_READ, PAGE_EXECUTE_READ);
    ASSERT_TRUE(VirtualFree(pages.boundary(), test::TwoPages::kPage, MEM_DECOMMIT));
    {
        WritableCode code;
        EXPECT_FALSE(code.makeWritable(pages.boundary() - 2, 5));
    }
    EXPECT_EQ(pages.protection(0), static_cast<DWORD>(PAGE_EXECUTE_READ));
}

} // namespace
} // namespace vantor::hook
