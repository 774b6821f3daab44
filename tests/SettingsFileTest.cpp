/*
 * Checks how the settings file beside the loaded library becomes values: where its path is formed,
 * how each line parses into sections and keys, how integers and floats are read from the text, and
 * how ToolSettings take those values or their defaults. Most tests build a document straight from
 * text with Parse. The file-based ones build an IniDocument from a TempFolder file system and a
 * library path, which forms the settings path and loads the file, then hand it to ReadSettings.
 * ReadSettings overwrites the fields it reads even when no file exists, and returns a report of
 * issues. SaveSetting writes to the file on disk and leaves the document it was given unchanged.
 */
#include "settings/SettingsFile.h"

#include "settings/KeyNames.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vantor {
namespace {

// Parses text with no file or path behind it, so parsing can be checked without touching the disk.
IniDocument Parse(const std::string& text) {
    IniDocument doc;
    ParseIni(doc, text);
    return doc;
}

// A null lookup becomes the marker "<missing>", so an absent key and a present key with an empty
// value ("") stay distinct in one string comparison.
std::string ValueOf(const IniDocument& doc, std::string_view section, std::string_view key) {
    const std::string* v = LookupIniValue(doc, section, key);
    return v ? *v : std::string("<missing>");
}

// A relative name is joined to the library's folder and an absolute one is kept as given. An empty
// name takes the library's own file name with its extension replaced by ".ini".
TEST(SettingsPath, FormedBesideTheLibrary) {
    const std::string lib = "C:\\Games\\scripts\\Vantor.asi";
    EXPECT_EQ(FormSettingsPath("Vantor.ini", lib), "C:\\Games\\scripts\\Vantor.ini");
    EXPECT_EQ(FormSettingsPath("sub\\a.ini", lib), "C:\\Games\\scripts\\sub\\a.ini");
    EXPECT_EQ(FormSettingsPath("D:\\other.ini", lib), "D:\\other.ini");
    EXPECT_EQ(FormSettingsPath("", lib), "C:\\Games\\scripts\\Vantor.ini");
    // "lib" has no ".", so the last "." is the one in the folder name "a.b". The cut falls inside
    // that folder and leaves "C:\\a" plus ".ini".
    EXPECT_EQ(FormSettingsPath("", "C:\\a.b\\lib"), "C:\\a.ini"); // up to the last "."
}

// What one line of text becomes: comments, byte-order marks, white space and repeated keys.
TEST(IniParsing, LinesCommentsAndKeys) {
    // The cases pin down these rules. A ";" cuts the value wherever it stands, but a "//" cuts it
    // only when white space comes before it, and then from the last such " //". The first value of
    // a repeated key wins, even across a reopened section, yet new keys in the reopened section
    // are added. Both "[]" and lines before any header land in the section named "". A line that
    // lacks its "]" is a key line.
    const struct {
        const char* text;
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"[S]\nk=v\n", "S", "k", "v"},
        {"[S]\r\nk = v \r\n", "S", "k", "v"},
        {"[ S ]\nk=v", "S", "k", "v"}, // no final line feed
        {"[S]\nk=25 ; comment\n", "S", "k", "25"},
        {"[S]\nk=25 // comment\n", "S", "k", "25"},
        {"[S]\nk=25//c\n", "S", "k", "25//c"},     // the number reads as 25
        {"[S]\nk=a //b //c\n", "S", "k", "a //b"}, // from the last " //"
        {"[S]\nk=a;b //c\n", "S", "k", "a"},
        {"[S]\n; k=commented\nk=real\n", "S", "k", "real"},
        {"[S]\nk=first\nk=second\n", "S", "k", "first"},
        {"[S]\nk=1\n[T]\nx=2\n[S]\nk=3\nj=4\n", "S", "j", "4"}, // reopened section
        {"[S]\nk=1\n[T]\nx=2\n[S]\nk=3\n", "S", "k", "1"},
        {"[S]\nk\n", "S", "k", ""},            // no "=": empty value
        {"[S]\nk=a=b\n", "S", "k", "a=b"},     // split at the first "="
        {"[S]\n  =v\n", "S", "", "v"},         // empty key
        {"top=1\n[S]\nk=v\n", "", "top", "1"}, // before any section
        {"\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
        {"[S]\n\xEF\xBB\xBFk=v\n", "S", "k", "v"}, // at the start of any line
        {"[S]\n\t\v\f\n\nk=v\n", "S", "k", "v"},
        {"[S]\n[k=v\n", "S", "[k", "v"}, // not a header
        {"[]\nk=v\n", "", "k", "v"},
    };
    // The case text is streamed with each failure so the failing case can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(ValueOf(Parse(c.text), c.section, c.key), c.value) << c.text;
}

// Section names compare without case and key names with case, so "usemousetorotate" is not found
// under "UseMouseToRotate".
TEST(IniParsing, SectionsMatchWithoutCaseKeysWithCase) {
    const IniDocument doc =
        Parse("[general]\nUIScale=2\nusemousetorotate=0\n[Hotkeys]\nToggleUI=45\n");
    EXPECT_EQ(ValueOf(doc, "GENERAL", "UIScale"), "2");
    EXPECT_EQ(ValueOf(doc, "HOTKEYS", "ToggleUI"), "45");
    EXPECT_EQ(ValueOf(doc, "GENERAL", "UseMouseToRotate"), "<missing>");

    // Among sections that differ only in case the one sorting first byte-wise is the one used,
    // even when it lacks the key.
    const IniDocument twice = Parse("[general]\nUIScale=3\n[GENERAL]\nUIScale=2\n");
    // Uppercase letters have lower byte values, so "GENERAL" sorts before "general". Its 2 wins
    // over the 3 from the section written first.
    EXPECT_EQ(ValueOf(twice, "general", "UIScale"), "2");
    const IniDocument first = Parse("[general]\nUIScale=3\n[General]\nOther=1\n");
    // "General" sorts before "general" ('G' before 'g'). It holds only Other, so UIScale is
    // missing even though the lowercase section has it.
    EXPECT_EQ(ValueOf(first, "GENERAL", "UIScale"), "<missing>");
}

// A leading 0x or 0X selects hex, otherwise the digits are read in base 10. Leading digits are
// kept and trailing text is dropped ("12abc" is 12). Only a value with no digits at all, or one
// outside the int32 range, gives the default. "0x" and "0xZ" give 0, not 77, because their "0"
// counts as a digit.
TEST(IniReading, IntegersAsStrtolReadsThemAndInvalidOnesGiveTheDefault) {
    const struct {
        const char* value;
        std::int32_t expected;
    } cases[] = {
        {"45", 45},
        {"0x2D", 45},
        {"0X2d", 45},
        {"12abc", 12},
        {"+7", 7},
        {"-5", -5},
        {"007", 7},
        {"0x", 0}, // the 0 is read, the x stops it
        {"0x1G", 1},
        {"-0x10", 0}, // no "0x" at the start: base 10 reads "-0"
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"0x7FFFFFFF", 2147483647},
        {"2147483648", 77}, // out of range
        {"-2147483649", 77},
        {"0xFFFFFFFF", 77},
        {"99999999999999999999999", 77},
        {"", 77}, // no digits
        {"abc", 77},
        {"-", 77},
        {"0xZ", 0},
    };
    for (const auto& c : cases) {
        const IniDocument doc = Parse(std::string("[S]\nk=") + c.value + "\n");
        // The default 77 appears as a parsed value in no valid case, so a fallback cannot pass for
        // a read.
        EXPECT_EQ(ReadInteger(doc, "S", "k", 77), c.expected) << '"' << c.value << '"';
    }
    // With no section and no key, the given default comes back unchanged.
    EXPECT_EQ(ReadInteger(Parse(""), "S", "k", -3), -3);
}

// A value atof cannot read gives 0, not the default 9: "abc" and "" both read 0. Only a missing
// key falls back to the default.
TEST(IniReading, FloatsAsAtofReadsThem) {
    const struct {
        const char* value;
        float expected;
    } cases[] = {
        {"25", 25.0f},    {"2.5", 2.5f}, {"-1e2", -100.0f}, {"25//c", 25.0f},
        {"3.5abc", 3.5f}, {"abc", 0.0f}, {"", 0.0f},        {".5", 0.5f},
    };
    for (const auto& c : cases) {
        const IniDocument doc = Parse(std::string("[S]\nk=") + c.value + "\n");
        EXPECT_EQ(ReadFloat(doc, "S", "k", 9.0f), c.expected) << '"' << c.value << '"';
    }
    // A missing key reads the default as it prints with six decimals.
    EXPECT_EQ(ReadFloat(Parse(""), "S", "k", 10.0f), 10.0f);
    // 1e-7 printed with six decimals is "0.000000", so the missing key reads 0, not the default.
    EXPECT_EQ(ReadFloat(Parse(""), "S", "k", 1.0e-7f), 0.0f);
}

TEST(Settings, NoFileGivesEveryDefault) {
    test::TempFolder dir;
    // The document records the path it would read, formed beside the library, even though no file
    // is there.
    const IniDocument doc(dir.fileSystem(), "Vantor.ini", dir.hostPath("Vantor.asi"));
    EXPECT_EQ(doc.path, dir.hostPath("Vantor.ini"));
    EXPECT_TRUE(doc.sections.empty());

    // Every field starts away from its default so that ReadSettings is seen to overwrite each one,
    // not merely leave it.
    ToolSettings s;
    s.MoveSpeed = s.RotationSpeed = s.RollSpeed = s.FovSpeed = s.UIScale = 3.0f;
    s.UseMouseToRotate = false;
    s.GamepadInvert = false;
    s.ShowPath = true;
    s.FocusOnCar = true;
    s.hotkeys.fill(9);
    s.CommunityLink = "https://example.org";
    ReadSettings(doc, s);
    EXPECT_EQ(s.MoveSpeed, 10.0f);
    EXPECT_EQ(s.RotationSpeed, 10.0f);
    EXPECT_EQ(s.RollSpeed, 10.0f);
    EXPECT_EQ(s.FovSpeed, 10.0f);
    EXPECT_TRUE(s.UseMouseToRotate);
    EXPECT_TRUE(s.GamepadInvert);
    EXPECT_FALSE(s.ShowPath); // the path preview is off until the player ticks it
    EXPECT_FALSE(s.FocusOnCar);
    EXPECT_EQ(s.UIScale, 1.0f);
    EXPECT_EQ(s.CommunityLink, "");
    // With no file, every hotkey is 0, which means unbound.
    for (std::uint32_t code : s.hotkeys)
        EXPECT_EQ(code, 0u);
}

TEST(Settings, ReadFromTheFileBesideTheLibrary) {
    test::TempFolder dir;
    // The text mixes a byte-order mark, CRLF line ends, comments, a lowercase and an uppercase
    // section name, and hotkeys given as hex, decimal, names and values that cannot be used.
    dir.writeText("Vantor.ini", "\xEF\xBB\xBF; settings\r\n"
                                "[Camera_Settings]\r\n"
                                "MoveSpeed=25 ; faster\r\n"
                                "RotationSpeed = 2.5\r\n"
                                "RollSpeed=abc\r\n"
                                "[general]\r\n"
                                "UseMouseToRotate=2\r\n"
                                "GamepadInvert=1\r\n"
                                "UIScale=1.5\r\n"
                                "CommunityLink = https://example.org/a//b?c=d ; ours\r\n"
                                "[HOTKEYS]\r\n"
                                "ToggleUI=0x2D\r\n"
                                "ToggleCamera=45\r\n"
                                "ToggleHUD=f5\r\n"
                                "MoveCameraForward=NumPad8\r\n"
                                "PlayTrack=Digit7\r\n"
                                "StopTrack=NotAKey\r\n"
                                "AddCameraNode=99999999999\r\n"
                                "ToggleRightWindow=PageDown\r\n");
    const IniDocument doc(dir.fileSystem(), "Vantor.ini", dir.hostPath("Vantor.asi"));
    ToolSettings s;
    ReadSettings(doc, s);
    EXPECT_EQ(s.MoveSpeed, 25.0f);
    EXPECT_EQ(s.RotationSpeed, 2.5f);
    EXPECT_EQ(s.RollSpeed, 0.0f); // present but not a number
    EXPECT_EQ(s.FovSpeed, 10.0f);
    EXPECT_FALSE(s.UseMouseToRotate); // only exactly 1 is true
    EXPECT_TRUE(s.GamepadInvert);
    EXPECT_EQ(s.UIScale, 1.5f);
    // "a//b" has no space before its "//", so it stays in the link. Only " ; ours" is cut.
    EXPECT_EQ(s.CommunityLink, "https://example.org/a//b?c=d");
    // 0x2D is 45, so both spellings bind the same key.
    EXPECT_EQ(s.hotkey(HotkeyAction::ToggleUI), 45u);
    EXPECT_EQ(s.hotkey(HotkeyAction::ToggleCamera), 45u);
    // Names match without case: "f5" gives 0x74, four past F1's 0x70. "NotAKey" and a number
    // beyond int32 both leave the action unbound (0), and so does ExitTool, which the file never
    // names.
    EXPECT_EQ(s.hotkey(HotkeyAction::ToggleHUD), 0x74u);
    EXPECT_EQ(s.hotkey(HotkeyAction::MoveCameraForward), 0x68u);
    EXPECT_EQ(s.hotkey(HotkeyAction::PlayTrack), 0x37u);
    EXPECT_EQ(s.hotkey(HotkeyAction::StopTrack), 0u);
    EXPECT_EQ(s.hotkey(HotkeyAction::AddCameraNode), 0u);
    EXPECT_EQ(s.hotkey(HotkeyAction::ToggleRightWindow), 0x22u);
    EXPECT_EQ(s.hotkey(HotkeyAction::ExitTool), 0u);
}

// Files other programs write, or that grew out of hand: read when they can be, else every key
// takes its default, and the status says which.
TEST(Settings, FilesOtherProgramsWriteAreReadOrGiveTheDefaults) {
    // The text is pure ASCII, so each UTF-16 unit is the character plus one zero byte.
    const std::string text = "[CAMERA_SETTINGS]\r\nMoveSpeed=25\r\n[HOTKEYS]\r\nToggleUI=F5\r\n";
    // Starts the bytes with the byte-order mark for the chosen order, then puts the zero byte
    // after each character for little-endian and before it for big-endian.
    const auto utf16 = [&](bool bigEndian) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char c : text) { // the text is ASCII: one unit per character
            bytes += bigEndian ? '\0' : c;
            bytes += bigEndian ? c : '\0';
        }
        return bytes;
    };
    std::string atTheBound = text;
    // Padded with spaces to exactly kMaxSettingsFileSize, the largest size still read. The case
    // after it adds one byte to cross the bound.
    atTheBound.resize(kMaxSettingsFileSize, ' ');
    const struct Case {
        const char* what;
        std::string bytes;
        std::uint64_t sparseSize; // grown to this size without writing, when not 0
        SettingsFileStatus status;
        bool read;
    } cases[] = {
        {"UTF-8", text, 0, SettingsFileStatus::Read, true},
        {"UTF-16, little-endian", utf16(false), 0, SettingsFileStatus::ReadFromUtf16, true},
        {"UTF-16, big-endian", utf16(true), 0, SettingsFileStatus::ReadFromUtf16, true},
        {"1 MiB", atTheBound, 0, SettingsFileStatus::Read, true},
        {"a byte more", atTheBound + " ", 0, SettingsFileStatus::TooLarge, false},
        {"1.1 GB", text, 1100000000, SettingsFileStatus::TooLarge, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder dir;
        dir.writeText("Vantor.ini", c.bytes);
        if (c.sparseSize)
            std::filesystem::resize_file(dir.at("Vantor.ini"), c.sparseSize);
        const IniDocument doc(dir.fileSystem(), "Vantor.ini", dir.hostPath("Vantor.asi"));
        EXPECT_EQ(doc.status, c.status);
        ToolSettings s;
        ReadSettings(doc, s);
        // A file that is not read leaves MoveSpeed at 10 and ToggleUI at 0, the same as no file.
        EXPECT_EQ(s.MoveSpeed, c.read ? 25.0f : 10.0f);
        EXPECT_EQ(s.hotkey(HotkeyAction::ToggleUI), c.read ? 0x74u : 0u);
    }
    test::TempFolder empty;
    // An empty folder gives the Missing status, which is distinct from TooLarge.
    EXPECT_EQ(IniDocument(empty.fileSystem(), "Vantor.ini", empty.hostPath("Vantor.asi")).status,
              SettingsFileStatus::Missing);
}

// A speed the camera cannot run with falls back to its default; every other finite value, in
// either direction, is kept.
TEST(Settings, SpeedsOutsideTheirRangeTakeTheirDefault) {
    // Writes one value to all four speed keys and returns the four speeds, so each case checks
    // every speed at once.
    const auto read = [](const std::string& value) {
        std::string text = "[CAMERA_SETTINGS]\n";
        for (const char* key : {"MoveSpeed", "RotationSpeed", "RollSpeed", "FovSpeed"})
            text += std::string(key) + "=" + value + "\n";
        ToolSettings s;
        ReadSettings(Parse(text), s);
        return std::array{s.MoveSpeed, s.RotationSpeed, s.RollSpeed, s.FovSpeed};
    };
    // Values up to 1e9 in size, zero and negatives included, are kept. Beyond that the speed takes
    // its default of 10, and so do values such as 1e39 that are too large for a float.
    const struct {
        const char* value;
        float expected;
    } cases[] = {
        {"25", 25.0f},     {"0", 0.0f},         {"-25", -25.0f},  {"1e9", 1.0e9f},
        {"-1e9", -1.0e9f}, {"0.0001", 0.0001f}, {"1.1e9", 10.0f}, {"-2e9", 10.0f},
        {"1e30", 10.0f},   {"1e39", 10.0f},     {"-1e39", 10.0f},
    };
    for (const auto& c : cases)
        for (const float speed : read(c.value))
            EXPECT_EQ(speed, c.expected) << c.value;
    // Infinities and NaNs in words, where the C library reads them so (the one of the Windows
    // build reads no number there, so 0).
    for (const char* value : {"inf", "-infinity", "nan", "-nan(1)"}) {
        // If atof reads the word as infinite or NaN, the speed takes the default 10. If it reads
        // no number, the speed reads 0, as "abc" does.
        const double library = std::atof(value);
        for (const float speed : read(value))
            EXPECT_EQ(speed, std::isfinite(library) ? 0.0f : 10.0f) << value;
    }
}

// The flag is true only when the integer read is exactly 1. A key missing or in the wrong case
// keeps the default, true. "UseMouseToRotate=" has no digits, so it takes the default too. "0x1"
// and "1.9" both read 1.
TEST(Settings, UseMouseToRotateIsTrueOnlyForOne) {
    const struct {
        const char* line;
        bool expected;
    } cases[] = {
        {"UseMouseToRotate=1", true},
        {"UseMouseToRotate=2", false},
        {"UseMouseToRotate=0", false},
        {"UseMouseToRotate=", true},
        {"UseMouseToRotate=0x1", true},
        {"UseMouseToRotate=1.9", true},
        {"", true},
        {"usemousetorotate=0", true},
        {"UseMouseToRotate=-1", false},
    };
    for (const auto& c : cases) {
        ToolSettings s;
        ReadSettings(Parse(std::string("[GENERAL]\n") + c.line + "\n"), s);
        EXPECT_EQ(static_cast<bool>(s.UseMouseToRotate), c.expected) << c.line;
    }
}

// Names match without case. Letters give their uppercase code, and F1 to F24 run from 0x70 (F24 =
// 0x70 + 23 = 0x87). Digit0-9 start at 0x30 and NumPad0-9 at 0x60. An empty name, a name with a
// space, a leading zero ("F01") or a number outside its range gives 0.
TEST(KeyNames, NamesGiveVirtualKeyCodes) {
    const struct {
        const char* name;
        std::uint32_t code;
    } cases[] = {
        {"A", 0x41},      {"z", 0x5A},        {"F1", 0x70},       {"f24", 0x87},
        {"F25", 0},       {"F0", 0},          {"F01", 0},         {"Digit0", 0x30},
        {"digit9", 0x39}, {"Digit10", 0},     {"NumPad0", 0x60},  {"NUMPAD9", 0x69},
        {"Insert", 0x2D}, {"DELETE", 0x2E},   {"Home", 0x24},     {"End", 0x23},
        {"PageUp", 0x21}, {"pagedown", 0x22}, {"Up", 0x26},       {"Down", 0x28},
        {"Left", 0x25},   {"Right", 0x27},    {"Space", 0x20},    {"Tab", 0x09},
        {"Pause", 0x13},  {"Add", 0x6B},      {"Subtract", 0x6D}, {"", 0},
        {"Alt", 0},       {"F", 0x46},        {"Page Up", 0},     {"AB", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyCodeFromName(c.name), c.code) << c.name;
}

// Each written key goes to its section with its value form and reads back as written; a write
// that cannot be made says so and changes nothing.
TEST(Settings, SavedSettingsReadBack) {
    test::TempFolder dir;
    dir.writeText("Vantor.ini", "[CAMERA_SETTINGS]\nMoveSpeed=10\n[GENERAL]\nUIScale=1.25\n");
    // The file name comes from kSettingsFileName, so saving is tested against the same name the
    // tool itself uses.
    const IniDocument doc(dir.fileSystem(), kSettingsFileName, dir.hostPath("Vantor.asi"));

    ToolSettings s;
    s.UseMouseToRotate = false;
    s.GamepadInvert = true;
    s.MoveSpeed = 12.5f;
    s.RotationSpeed = 0.1f;
    s.RollSpeed = 3.0f;
    s.FovSpeed = 1234567.0f;
    s.FocusOnCar = true;
    s.ShowPath = true;
    const SavedSetting all[] = {SavedSetting::UseMouseToRotate, SavedSetting::GamepadInvert,
                                SavedSetting::FocusOnCar,       SavedSetting::ShowPath,
                                SavedSetting::MoveSpeed,        SavedSetting::RotationSpeed,
                                SavedSetting::RollSpeed,        SavedSetting::FovSpeed};
    // Each of the eight settings is saved with a separate call, and each call must report success.
    for (const SavedSetting which : all)
        EXPECT_TRUE(SaveSetting(which, s, doc, dir.fileSystem()));
    // Keys already in the file are replaced in place, and new ones go to the end of their own
    // section. Floats are written after a space with six decimals (0.1f becomes " 0.100000") and
    // flags as " 0" or " 1". UIScale is never saved, so it stays as the file had it.
    EXPECT_EQ(dir.readText("Vantor.ini"),
              "[CAMERA_SETTINGS]\nMoveSpeed= 12.500000\nRotationSpeed= 0.100000\n"
              "RollSpeed= 3.000000\nFovSpeed= 1234567.000000\n"
              "[GENERAL]\nUIScale=1.25\nUseMouseToRotate= 0\nGamepadInvert= 1\nFocusOnCar= 1\n"
              "ShowPath= 1\n");
    EXPECT_EQ(ValueOf(doc, "CAMERA_SETTINGS", "MoveSpeed"), "10"); // the document is not changed

    ToolSettings back;
    // A fresh document reads the file again, so these values come from the disk, not from the
    // document used to save.
    ReadSettings(IniDocument(dir.fileSystem(), kSettingsFileName, dir.hostPath("Vantor.asi")),
                 back);
    EXPECT_FALSE(back.UseMouseToRotate);
    EXPECT_TRUE(back.GamepadInvert);
    EXPECT_TRUE(back.FocusOnCar);
    EXPECT_EQ(back.MoveSpeed, 12.5f);
    EXPECT_EQ(back.RotationSpeed, 0.1f);
    EXPECT_EQ(back.RollSpeed, 3.0f);
    EXPECT_EQ(back.FovSpeed, 1234567.0f);
    EXPECT_TRUE(back.ShowPath);
    EXPECT_EQ(back.UIScale, 1.25f);

    const IniDocument nowhere(dir.fileSystem(), kSettingsFileName,
                              dir.hostPath("missing\\Vantor.asi"));
    EXPECT_FALSE(SaveSetting(SavedSetting::MoveSpeed, s, nowhere, dir.fileSystem()));
    // A failed save must not create the missing folder.
    EXPECT_FALSE(dir.exists("missing"));
}

// The file players get: every key of the three sections, each explained by a comment line above
// it, every hotkey a known key name or 0, and no key bound twice.
TEST(Settings, ShippedFileIsCompleteAndConsistent) {
    // VANTOR_SOURCE_DIR is supplied by the build and points to the source tree, which holds the
    // shipped Vantor.ini.
    const std::string path = std::string(VANTOR_SOURCE_DIR) + "/Vantor.ini";
    std::string text;
    const bool read = ReadWholeFile(test::SystemFileSystem(), path.c_str(), text,
                                    kMaxSettingsFileSize) == WholeFileRead::Read;
#ifdef _WIN32
    // On _WIN32 builds a source tree that cannot be reached skips the test. Elsewhere the
    // assertion below fails instead.
    if (!read)
        GTEST_SKIP() << "source tree not reachable from here";
#endif
    ASSERT_TRUE(read) << path;
    const IniDocument doc = Parse(text);

    std::vector<std::pair<std::string, std::string>> keys = {
        {"CAMERA_SETTINGS", "MoveSpeed"}, {"CAMERA_SETTINGS", "RotationSpeed"},
        {"CAMERA_SETTINGS", "RollSpeed"}, {"CAMERA_SETTINGS", "FovSpeed"},
        {"GENERAL", "UseMouseToRotate"},  {"GENERAL", "GamepadInvert"},
        {"GENERAL", "UIScale"},           {"GENERAL", "CommunityLink"},
        {"GENERAL", "LogFile"},           {"GENERAL", "FocusOnCar"},
        {"GENERAL", "CaptureFps"},
    };
    // Every hotkey action name must also be present in the HOTKEYS section.
    for (std::string_view name : kHotkeyActionNames)
        keys.emplace_back("HOTKEYS", std::string(name));
    for (const auto& [section, key] : keys) {
        EXPECT_NE(LookupIniValue(doc, section, key), nullptr) << section << " " << key;
        // The search needs the key at the start of a line with "=" right after it, so the shipped
        // file must write each key with no space before "=".
        const auto at = text.find("\n" + key + "=");
        ASSERT_NE(at, std::string::npos) << key;
        // Searching from at - 1 finds the newline that ends the line above. If the key is on the
        // second line, rfind gives npos and npos + 1 wraps to 0, the first character of the text.
        const auto previousLine = text.rfind('\n', at - 1);
        EXPECT_EQ(text[previousLine + 1], ';') << "no comment above " << key;
    }
    // Exactly three sections, so no misspelled extra section sneaks in.
    EXPECT_EQ(doc.sections.size(), 3u);

    ToolSettings s;
    // Any issue from reading the shipped file fails the test and is printed in its own words.
    for (const SettingsIssue& issue : ReadSettings(doc, s).issues)
        ADD_FAILURE() << DescribeSettingsIssue(issue); // every line of it is used as written
    EXPECT_TRUE(LogFileWanted(doc));
    const ToolSettings defaults;
    EXPECT_EQ(s.MoveSpeed, defaults.MoveSpeed);
    EXPECT_EQ(s.UIScale, defaults.UIScale);
    EXPECT_EQ(s.CommunityLink, ""); // the button stays greyed until a link is set
    EXPECT_TRUE(s.UseMouseToRotate);
    EXPECT_FALSE(s.FocusOnCar); // auto-focus is the player's choice
    // Each action is unbound only when its value is written as "0". Every nonzero code must differ
    // from the code of each earlier action.
    for (int a = 0; a < kHotkeyActionCount; ++a) {
        const std::string& value = *LookupIniValue(doc, "HOTKEYS", kHotkeyActionNames[a]);
        EXPECT_TRUE(value == "0" || s.hotkeys[a] != 0) << kHotkeyActionNames[a] << "=" << value;
        for (int b = 0; b < a; ++b)
            EXPECT_TRUE(s.hotkeys[a] == 0 || s.hotkeys[a] != s.hotkeys[b])
                << kHotkeyActionNames[a] << " and " << kHotkeyActionNames[b];
    }
    // The shipped file binds the overlay to Insert, 0x2D.
    EXPECT_EQ(s.hotkey(HotkeyAction::ToggleUI), 0x2Du);
}

} // namespace
} // namespace vantor
