// The lines of a settings file the reader cannot use as written, with their numbers, as the
// start-up log shows them; the settings themselves are read as before.
#include "settings/SettingsReport.h"
#include "settings/KeyNames.h"
#include "settings/SettingsFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantor {
namespace {

using Kind = SettingsIssue::Kind;

// Parses the text without a file and returns only the report. The settings read are discarded.
SettingsReport Check(const std::string& text) {
    IniDocument doc;
    ParseIni(doc, text);
    ToolSettings settings;
    return ReadSettings(doc, settings);
}

// Lines count from 1, comment and blank lines included, and "\r\n" counts as one line end. Values
// are quoted without their comment. A control byte shows as "?", and a long value is cut to 40
// characters plus "..." ("?" plus 39 x). An unknown section is reported once, on its first key
// line, and a repeated key names the line that set it first.
TEST(SettingsReport, EachLineThatCannotBeUsedIsNamedWithItsNumber) {
    const struct {
        const char* what;
        std::string text;
        Kind kind;
        int line;
        std::string described;
    } cases[] = {
        {"a key name that is not one", "[HOTKEYS]\n; comment\n\nToggleHUD=Ende\n",
         Kind::UnknownKeyName, 4,
         "line 4: ToggleHUD=Ende: \"Ende\" is not a key name (see the list in Vantor.ini) or a "
         "key number; ToggleHUD stays unbound"},
        {"no key at all", "[HOTKEYS]\r\nToggleUI=\r\n", Kind::UnknownKeyName, 2,
         "line 2: ToggleUI=: no key given; ToggleUI stays unbound"},
        {"a speed in words", "[CAMERA_SETTINGS]\nMoveSpeed=fast ; comment\n", Kind::NotANumber, 2,
         "line 2: MoveSpeed=fast: not a number; MoveSpeed reads as 0"},
        {"a speed too large", "[CAMERA_SETTINGS]\nRollSpeed=2e9\n", Kind::SpeedOutOfRange, 2,
         "line 2: RollSpeed=2e9: beyond the largest speed, 1e9 either way; RollSpeed keeps its "
         "default"},
        {"a speed no float holds", "[CAMERA_SETTINGS]\nFovSpeed=-1e39\n", Kind::SpeedOutOfRange, 2,
         "line 2: FovSpeed=-1e39: beyond the largest speed, 1e9 either way; FovSpeed keeps its "
         "default"},
        {"the scale in words", "[general]\nUIScale=big\n", Kind::NotANumber, 2,
         "line 2: UIScale=big: not a number; UIScale reads as 0"},
        {"an on/off value in words", "[GENERAL]\nUseMouseToRotate=yes\n", Kind::NotAWholeNumber, 2,
         "line 2: UseMouseToRotate=yes: not 0 or 1; UseMouseToRotate keeps its default"},
        {"an on/off value out of range", "[GENERAL]\nLogFile=99999999999\n", Kind::NotAWholeNumber,
         2, "line 2: LogFile=99999999999: not 0 or 1; LogFile keeps its default"},
        {"a mistyped key", "[CAMERA_SETTINGS]\nMoveSpeeed=5\n", Kind::UnknownKey, 2,
         "line 2: MoveSpeeed=5: [CAMERA_SETTINGS] has no key MoveSpeeed (names are "
         "case-sensitive); the line is ignored"},
        {"a key in the wrong case", "[GENERAL]\nusemousetorotate=1\n", Kind::UnknownKey, 2,
         "line 2: usemousetorotate=1: [GENERAL] has no key usemousetorotate (names are "
         "case-sensitive); the line is ignored"},
        {"a key given twice", "[HOTKEYS]\nToggleUI=F1\n[GENERAL]\n[HOTKEYS]\nToggleUI=F2\n",
         Kind::RepeatedKey, 5, "line 5: ToggleUI is given on line 2 already; this line is ignored"},
        {"a section not read", "[CAMERA]\nMoveSpeed=5\nRollSpeed=5\n", Kind::UnknownSection, 2,
         "line 2: [CAMERA] is not a section Vantor reads (it reads CAMERA_SETTINGS, GENERAL and "
         "HOTKEYS, each once); its keys are ignored"},
        {"a second spelling of a section", "[GENERAL]\nUIScale=1\n[General]\nGamepadInvert=0\n",
         Kind::UnknownSection, 4,
         "line 4: [General] is not a section Vantor reads (it reads CAMERA_SETTINGS, GENERAL and "
         "HOTKEYS, each once); its keys are ignored"},
        {"a key before any section", "MoveSpeed=5\n[GENERAL]\n", Kind::UnknownSection, 1,
         "line 1: MoveSpeed comes before any [section]; such lines are ignored"},
        {"control bytes and a long value",
         "[HOTKEYS]\nPlayTrack=\x01" + std::string(60, 'x') + "\n", Kind::UnknownKeyName, 2,
         "line 2: PlayTrack=?" + std::string(39, 'x') + "...: \"?" + std::string(39, 'x') +
             "...\" is not a key name (see the list in Vantor.ini) or a key number; PlayTrack "
             "stays unbound"},
    };
    // ASSERT returns from the whole test when a case does not give exactly one issue, so issues[0]
    // is never read from an empty list.
    for (const auto& c : cases) {
        const SettingsReport report = Check(c.text);
        ASSERT_EQ(report.issues.size(), 1u) << c.what;
        EXPECT_EQ(report.issues[0].kind, c.kind) << c.what;
        EXPECT_EQ(report.issues[0].line, c.line) << c.what;
        EXPECT_EQ(DescribeSettingsIssue(report.issues[0]), c.described) << c.what;
    }
}

// What the reader takes as it stands is no issue: numbers as strtol and atof read them, key
// names in any case, an integer for a key, a link, the other on/off integers.
TEST(SettingsReport, ValuesTheReaderUsesAreNotReported) {
    // Each line here is a form the reader uses: a byte-order mark, a lowercase section,
    // "25//comment" read as 25, padded and signed values, a speed exactly on the 1e9 bound, 2 for
    // an on/off key, hex, a link, and key names or numbers for hotkeys.
    const SettingsReport report = Check("\xEF\xBB\xBF[camera_settings]\n"
                                        "MoveSpeed=25//comment\n"
                                        "RotationSpeed= 1e3 \n"
                                        "RollSpeed=-.5\n"
                                        "FovSpeed=-1e9\n" // the largest speed there is
                                        "[GENERAL]\n"
                                        "UseMouseToRotate=2\n"
                                        "GamepadInvert=0x1\n"
                                        "CommunityLink=https://example.org/x\n"
                                        "LogFile=0\n"
                                        "[HOTKEYS]\n"
                                        "ToggleUI=insert\n"
                                        "ToggleCamera=0x24\n"
                                        "PlayTrack=117\n"
                                        "StopTrack=numpad0\n");
    for (const SettingsIssue& issue : report.issues)
        ADD_FAILURE() << DescribeSettingsIssue(issue);
}

TEST(SettingsReport, IssuesComeInLineOrderAndEachSectionNotReadOnce) {
    const SettingsReport report = Check("[HOTKEYS]\n"           // 1
                                        "ToggleUI=Nope\n"       // 2
                                        "[Extra]\n"             // 3
                                        "a=1\n"                 // 4
                                        "b=2\n"                 // 5
                                        "[CAMERA_SETTINGS]\n"   // 6
                                        "MoveSpeed=x\n"         // 7
                                        "MoveSpeed=y\n"         // 8
                                        "[Extra]\n"             // 9
                                        "c=3\n"                 // 10
                                        "[HOTKEYS]\n"           // 11
                                        "ToggleCamera=Nada\n"); // 12
    std::vector<std::pair<Kind, int>> got;
    for (const SettingsIssue& issue : report.issues)
        got.emplace_back(issue.kind, issue.line);
    const std::vector<std::pair<Kind, int>> expected = {{Kind::UnknownKeyName, 2},
                                                        {Kind::UnknownSection, 4},
                                                        {Kind::NotANumber, 7},
                                                        {Kind::RepeatedKey, 8},
                                                        {Kind::UnknownKeyName, 12}};
    EXPECT_EQ(got, expected);
}

// The log is on unless LogFile reads as the integer 0. "off" has no digits, so it takes the
// default, on.
TEST(SettingsReport, TheStartUpLogIsOnUnlessLogFileIsZero) {
    const struct {
        const char* text;
        bool wanted;
    } cases[] = {
        {"", true},
        {"[GENERAL]\nLogFile=1\n", true},
        {"[GENERAL]\nLogFile=0\n", false},
        {"[general]\nLogFile = 0 ; off\n", false},
        {"[GENERAL]\nLogFile=off\n", true}, // not a number: the default
    };
    for (const auto& c : cases) {
        IniDocument doc;
        ParseIni(doc, c.text);
        EXPECT_EQ(LogFileWanted(doc), c.wanted) << c.text;
    }
}

// Every key the log names by its name is that key again when the name is read back.
TEST(KeyNames, EachNamedCodeReadsBackFromItsName) {
    int named = 0;
    // Codes 1 to 254 are tried. A code named only in the fallback form "key 0x.." is skipped.
    // Every other name must read back to its own code.
    for (std::uint32_t code = 1; code < 255; ++code) {
        const std::string name = KeyName(code);
        if (name.starts_with("key 0x"))
            continue;
        ++named;
        EXPECT_EQ(KeyCodeFromName(name), code) << name;
    }
    EXPECT_EQ(KeyName(0x2D), "Insert");
    EXPECT_EQ(KeyName(0x11), "Control");
    EXPECT_EQ(KeyName(0x6B), "Add");
    EXPECT_EQ(KeyName(0xE2), "key 0xE2");
    // At least 70 names: 26 letters, 10 digits, 24 function keys and 10 number-pad keys.
    EXPECT_GE(named, 26 + 10 + 24 + 10);
}

// The file as the tool finds it beside the library: what was read, or why not, comes first.
TEST(SettingsReport, TheStartUpLogSaysWhatWasReadAndWhichKeysShowTheTool) {
    const std::string defaults =
        "Settings: MoveSpeed 10, RotationSpeed 10, RollSpeed 10, FovSpeed 10, UIScale 1.";
    // What the log gives for an empty set of bindings; 31 is the number of actions.
    const std::string noKeys =
        "Keys: ToggleUI has no key, so the overlay cannot be shown; ToggleCamera has no key "
        "(the Camera tab switches the camera); 0 of 31 actions have a key.";
    const std::string wrongKeyName =
        "[CAMERA_SETTINGS]\nMoveSpeed=2.5\n[HOTKEYS]\nToggleUI=Insert\nToggleCamera=Hom\n"
        "PlayTrack=0x75\n";
    const std::vector<std::string> wrongKeyNameRead = {
        "Settings, line 5: ToggleCamera=Hom: \"Hom\" is not a key name (see the list in "
        "Vantor.ini) or a key number; ToggleCamera stays unbound",
        "Settings: MoveSpeed 2.5, RotationSpeed 10, RollSpeed 10, FovSpeed 10, UIScale 1.",
        "Keys: Insert shows the overlay (ToggleUI); ToggleCamera has no key (the Camera tab "
        "switches the camera); 2 of 31 actions have a key."};
    // Little-endian UTF-16 of the same text: the byte-order mark, then each character followed by
    // a zero byte.
    std::string utf16 = "\xFF\xFE";
    for (char c : wrongKeyName)
        utf16 += std::string{c, '\0'};

    // Each case gives the expected log lines in order: first what happened to the file, then any
    // issues, then the settings and keys summaries.
    const struct {
        const char* what;
        std::optional<std::string> bytes; // none: no file
        std::string first;                // {} stands for the file's path
        std::vector<std::string> rest;
    } cases[] = {
        {"no file",
         std::nullopt,
         "Settings: {} was not found or could not be read: every setting takes its default, and "
         "no key is bound.",
         {defaults, noKeys}},
        {"a file with a wrong key name", wrongKeyName, "Settings: read {}.", wrongKeyNameRead},
        {"the same saved as UTF-16", utf16,
         "Settings: read {} (saved as UTF-16; read as UTF-8 text).", wrongKeyNameRead},
        {"a file too large to be the settings file",
         std::string(kMaxSettingsFileSize + 1, '\n'),
         "Settings: {} is larger than 1 MiB, so it is no settings file and was not read: every "
         "setting takes its default, and no key is bound.",
         {defaults, noKeys}},
    };
    for (const auto& c : cases) {
        test::TempFolder dir;
        if (c.bytes)
            dir.writeText("Vantor.ini", *c.bytes);
        const IniDocument doc(dir.fileSystem(), kSettingsFileName, dir.hostPath("Vantor.asi"));
        ToolSettings settings;
        const SettingsReport report = ReadSettings(doc, settings);
        StartupLog log;
        LogSettings(log, doc, report, settings);
        std::string expected = c.first;
        // The first "{}" stands for the path the document formed, which differs from run to run
        // with the temporary folder.
        expected.replace(expected.find("{}"), 2, doc.path);
        // Every log line ends with "\r\n".
        expected += "\r\n";
        for (const std::string& line : c.rest)
            expected += line + "\r\n";
        EXPECT_EQ(log.text(), expected) << c.what;
    }
}

// A setting that cannot be written back is told in the log, once however often it is tried, and
// only by the tool's own document; a save that works tells nothing.
TEST(SettingsReport, ASettingThatCannotBeSavedIsToldOnce) {
    test::TempFolder dir;
    StartupLog log;
    // The log writes to a file in the temporary folder, so what reaches the disk can be compared
    // with text().
    log.open(dir.fileSystem(), "Vantor.log", true);
    ToolSettings s;

    IniDocument saved(dir.fileSystem(), kSettingsFileName, dir.hostPath("Vantor.asi"));
    saved.saveLog = &log;
    // A save that works adds nothing to the log.
    EXPECT_TRUE(SaveSetting(SavedSetting::MoveSpeed, s, saved, dir.fileSystem()));
    EXPECT_EQ(log.text(), "");

    IniDocument nowhere(dir.fileSystem(), kSettingsFileName, dir.hostPath("missing\\Vantor.asi"));
    EXPECT_FALSE(SaveSetting(SavedSetting::MoveSpeed, s, nowhere, dir.fileSystem()));
    // Without saveLog set, a failed save is silent.
    EXPECT_EQ(log.text(), ""); // no log given
    nowhere.saveLog = &log;
    // Three rounds of failures for two settings give one line per setting, in the order each first
    // failed.
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(SaveSetting(SavedSetting::MoveSpeed, s, nowhere, dir.fileSystem()));
        EXPECT_FALSE(SaveSetting(SavedSetting::FovSpeed, s, nowhere, dir.fileSystem()));
    }
    const std::string expected = UnsavedSettingLine("MoveSpeed", nowhere.path) + "\r\n" +
                                 UnsavedSettingLine("FovSpeed", nowhere.path) + "\r\n";
    EXPECT_EQ(log.text(), expected);
    EXPECT_EQ(dir.readText("Vantor.log"), expected); // written at once: no frame flushes it
    // The message gives the key and the full path, lists why a save can fail, and says the new
    // value lasts only until the game is closed.
    EXPECT_EQ(UnsavedSettingLine("MoveSpeed", "C:\\Game\\scripts\\Vantor.ini"),
              "Settings: MoveSpeed could not be saved to C:\\Game\\scripts\\Vantor.ini "
              "(read-only, locked, larger than 1 MiB, or the disk is full); the new value holds "
              "until the game is closed.");
}

} // namespace
} // namespace vantor
