// Writing a key back to the settings file: to the line the reader reads, through
// write-then-rename, and never at the cost of the rest of the file.
#include "settings/SettingsWriter.h"

#include "settings/IniDocument.h"
#include "settings/Utf16.h"
#include "tests/support/ForwardingFileSystem.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vantor {
namespace {

std::string ReadBack(const std::string& text, std::string_view section, std::string_view key) {
    IniDocument doc;
    ParseIni(doc, text);
    const std::string* value = LookupIniValue(doc, section, key);
    return value ? *value : "<missing>";
}

// Each case sets UseMouseToRotate in GENERAL to " 0"; the reader must then read "0".
TEST(SettingsWriter, TheKeyGoesWhereTheReaderReadsIt) {
    const struct {
        const char* what;
        const char* before;
        const char* after;
    } cases[] = {
        {"replaces the value, keeps the comment",
         "; top\r\n[GENERAL]\r\n; mouse\r\nUseMouseToRotate=1 ; c\r\nUIScale=1\r\n",
         "; top\r\n[GENERAL]\r\n; mouse\r\nUseMouseToRotate= 0 ; c\r\nUIScale=1\r\n"},
        {"a header in another case", "[general]\nUseMouseToRotate = 1\n",
         "[general]\nUseMouseToRotate= 0\n"},
        // The reader takes GENERAL, which sorts before general; the profile functions wrote to
        // the first in the file.
        {"two sections that differ in case",
         "[general]\nUseMouseToRotate=1\n[GENERAL]\nUseMouseToRotate=1\n",
         "[general]\nUseMouseToRotate=1\n[GENERAL]\nUseMouseToRotate= 0\n"},
        {"the key in another case is another key", "[GENERAL]\nusemousetorotate=1\n",
         "[GENERAL]\nusemousetorotate=1\nUseMouseToRotate= 0\n"},
        {"the reader's section lacks the key that another case has",
         "[GENERAL]\nUIScale=1\n[HOTKEYS]\nToggleUI=45\n[general]\nUseMouseToRotate=1\n",
         "[GENERAL]\nUIScale=1\nUseMouseToRotate= 0\n[HOTKEYS]\nToggleUI=45\n[general]\n"
         "UseMouseToRotate=1\n"},
        {"a reopened section: the first line of the key",
         "[GENERAL]\nUIScale=1\n[HOTKEYS]\nToggleUI=45\n[GENERAL]\nUseMouseToRotate=1\n"
         "UseMouseToRotate=2\n",
         "[GENERAL]\nUIScale=1\n[HOTKEYS]\nToggleUI=45\n[GENERAL]\nUseMouseToRotate= 0\n"
         "UseMouseToRotate=2\n"},
        {"only the named section", "[HOTKEYS]\nUseMouseToRotate=1\n[GENERAL]\nUIScale=1\n",
         "[HOTKEYS]\nUseMouseToRotate=1\n[GENERAL]\nUIScale=1\nUseMouseToRotate= 0\n"},
        {"added after the section's last key line",
         "[GENERAL]\nUIScale=1\n\n; keys\n[HOTKEYS]\nToggleUI=45\n",
         "[GENERAL]\nUIScale=1\nUseMouseToRotate= 0\n\n; keys\n[HOTKEYS]\nToggleUI=45\n"},
        {"added to an empty section", "[GENERAL]\n[HOTKEYS]\n",
         "[GENERAL]\nUseMouseToRotate= 0\n[HOTKEYS]\n"},
        {"added after a last line left open", "[GENERAL]\nUIScale=1",
         "[GENERAL]\nUIScale=1\nUseMouseToRotate= 0\n"},
        {"a header with a comment", "[ GENERAL ] ; general\r\nUseMouseToRotate=1 // on\r\n",
         "[ GENERAL ] ; general\r\nUseMouseToRotate= 0 // on\r\n"},
        {"a line without a value", "[GENERAL]\n  UseMouseToRotate\n",
         "[GENERAL]\n  UseMouseToRotate= 0\n"},
        {"byte-order marks stay", "\xEF\xBB\xBF[GENERAL]\n\xEF\xBB\xBFUseMouseToRotate=1\n",
         "\xEF\xBB\xBF[GENERAL]\n\xEF\xBB\xBFUseMouseToRotate= 0\n"},
        {"a missing section is added", "[HOTKEYS]\r\nToggleUI=45",
         "[HOTKEYS]\r\nToggleUI=45\r\n\r\n[GENERAL]\r\nUseMouseToRotate= 0\r\n"},
        {"no file yet", "", "[GENERAL]\r\nUseMouseToRotate= 0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string after = SetSettingsKey(c.before, "GENERAL", "UseMouseToRotate", " 0");
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(ReadBack(after, "GENERAL", "UseMouseToRotate"), "0");
    }
}

// Files that are there but cannot be opened for reading, as when another program holds them.
class HeldFiles final : public test::ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;
    std::unique_ptr<InputFile> openForReading(const char*) override { return nullptr; }
};

// The file is replaced whole or not at all: a file too large to be the settings file, or one
// that cannot be written, stays as it was, and nothing is left beside it.
TEST(SettingsWriter, AFailedWriteLeavesTheFileAsItWas) {
    test::TempFolder dir;
    const std::string path = dir.hostPath("Vantor.ini");
    dir.writeText("Vantor.ini", "[GENERAL]\r\nUseMouseToRotate=1\r\n[HOTKEYS]\r\nPlayTrack=F6\r\n");
    ASSERT_TRUE(
        WriteSettingsKey(dir.fileSystem(), path.c_str(), "GENERAL", "UseMouseToRotate", " 0"));
    EXPECT_EQ(dir.readText("Vantor.ini"),
              "[GENERAL]\r\nUseMouseToRotate= 0\r\n[HOTKEYS]\r\nPlayTrack=F6\r\n");

    std::filesystem::resize_file(dir.at("Vantor.ini"), kMaxSettingsFileSize + 1);
    EXPECT_FALSE(
        WriteSettingsKey(dir.fileSystem(), path.c_str(), "GENERAL", "UseMouseToRotate", " 1"));
    EXPECT_EQ(std::filesystem::file_size(dir.at("Vantor.ini")), kMaxSettingsFileSize + 1);

    // There but not readable (another program holds it): never replaced by one key alone.
    std::filesystem::resize_file(dir.at("Vantor.ini"), 10);
    HeldFiles held(dir.fileSystem());
    EXPECT_FALSE(WriteSettingsKey(held, path.c_str(), "GENERAL", "UseMouseToRotate", " 1"));
    EXPECT_EQ(std::filesystem::file_size(dir.at("Vantor.ini")), 10u);

    const std::string elsewhere = dir.hostPath("missing\\Vantor.ini");
    EXPECT_FALSE(WriteSettingsKey(dir.fileSystem(), elsewhere.c_str(), "GENERAL", "K", " 1"));
    EXPECT_FALSE(dir.exists("missing"));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "Vantor.ini");
}

// A file another program saved as UTF-16 is edited as text and stays UTF-16, either way round.
TEST(SettingsWriter, AUtf16FileStaysUtf16) {
    for (const auto& [order, mark] : {std::pair{Utf16Order::LittleEndian, "\xFF\xFE"},
                                      std::pair{Utf16Order::BigEndian, "\xFE\xFF"}}) {
        test::TempFolder dir;
        const std::string path = dir.hostPath("Vantor.ini");
        const std::string before = "; \xC3\xA9t\xC3\xA9\r\n[CAMERA_SETTINGS]\r\nMoveSpeed=10\r\n";
        dir.writeText("Vantor.ini", mark + Utf8ToUtf16(before, order));
        ASSERT_TRUE(WriteSettingsKey(dir.fileSystem(), path.c_str(), "CAMERA_SETTINGS", "MoveSpeed",
                                     " 25.000000"));
        EXPECT_EQ(dir.readText("Vantor.ini"),
                  mark + Utf8ToUtf16("; \xC3\xA9t\xC3\xA9\r\n[CAMERA_SETTINGS]\r\nMoveSpeed= "
                                     "25.000000\r\n",
                                     order));
    }
}

} // namespace
} // namespace vantor
