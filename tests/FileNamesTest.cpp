#include "base/FileNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vantor {
namespace {

TEST(FileNames, OnlyNamesThatStayInTheirFolderAsOneFileArePlain) {
    const struct {
        std::string name;
        bool plain;
    } cases[] = {
        {"demo", true},
        {"MAGSILVER", true},
        {"my track 2", true},
        {"demo.bin", true},
        {".hidden", true},
        {"a.b.c", true},
        {"", false},
        {"sub\\name", false},
        {"sub/name", false},
        {"C:name", false},
        {"stream:name", false},
        {"..", false},
        {".", false},
        {"a..b", false},
        {"..\\up", false},
        {"tab\there", false},
        {"line\nfeed", false},
        {std::string("nul\0byte", 8), false},
        {"del\x7F", false},
        {"trailing.", false},
        {"trailing ", false},
        {"\xC3\xA9t\xC3\xA9", true}, // bytes above 127 are not control bytes
        // Device names, in any case and with an extension, but only as the whole stem.
        {"CON", false},
        {"con", false},
        {"Prn", false},
        {"AUX", false},
        {"nul", false},
        {"CON.bin", false},
        {"con.tar.gz", false},
        {"CON .bin", false}, // Windows drops the space before the extension
        {"COM1", false},
        {"com9.bin", false},
        {"LPT1", false},
        {"lpt9", false},
        {"COM0", true},
        {"LPT10", true},
        {"COM", true},
        {"CONSOLE", true},
        {"ACON", true},
        {"my.con", true},
        {"NULL", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << '"' << c.name << '"';
}

TEST(FileNames, APathIsFormedWholeOrNotAtAll) {
    char path[20];
    ASSERT_TRUE(FormFilePath(path, "dir\\sub", "name", ".bin"));
    EXPECT_STREQ(path, "dir\\sub\\name.bin");
    ASSERT_TRUE(FormFilePath(path, "d", "", ""));
    EXPECT_STREQ(path, "d\\");

    // 19 characters and the terminator fit exactly; one more is refused, the buffer untouched.
    ASSERT_TRUE(FormFilePath(path, "folder", "abcdefghi", ".ab"));
    EXPECT_EQ(std::string(path), "folder\\abcdefghi.ab");
    std::memset(path, '#', sizeof path);
    EXPECT_FALSE(FormFilePath(path, "folder", "abcdefghij", ".ab"));
    EXPECT_EQ(path[0], '#');
    EXPECT_FALSE(FormFilePath(path, 0, "f", "n", ""));
}

} // namespace
} // namespace vantor
