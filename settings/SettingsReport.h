#pragma once
// What the settings reader could not use, line by line, so that the start-up log can tell a
// player why a key does nothing: each setting still takes the value the reader gives it.
#include "base/StartupLog.h"
#include "settings/IniDocument.h"
#include "settings/ToolSettings.h"

#include <string>
#include <vector>

namespace vantor {

struct SettingsIssue {
    enum class Kind {
        UnknownSection,  // a section the tool does not read: its keys are ignored
        UnknownKey,      // not a key of its section: ignored
        RepeatedKey,     // given before in its section (on firstLine): this line is ignored
        NotANumber,      // a speed or the scale that does not begin with a number: read as 0
        SpeedOutOfRange, // a speed beyond kMaxSpeedMagnitude or not finite: the default is used
        NotAWholeNumber, // an on/off value without digits or out of range: the default is used
        UnknownKeyName,  // a HOTKEYS value that is neither a key name nor a number: unbound
    };
    Kind kind = Kind::UnknownKey;
    int line = 0;
    std::string section; // as written in the file
    std::string key;
    std::string value;
    int firstLine = 0; // RepeatedKey: where the key was given first
};

struct SettingsReport {
    std::vector<SettingsIssue> issues; // in the order of their lines
};

// Every key line of doc that the reader cannot use as written.
SettingsReport CheckSettingsFile(const IniDocument& doc);

// The issue in words, for the start-up log: "line 57: ToggleHUD=Ende: ..." (values are cut
// short past a few dozen characters).
std::string DescribeSettingsIssue(const SettingsIssue& issue);

// The start-up log's lines on the settings: the file found or not, each issue, the speeds and
// scale read, and the keys that show the overlay and switch the camera.
void LogSettings(StartupLog& log, const IniDocument& doc, const SettingsReport& report,
                 const ToolSettings& settings);

} // namespace vantor
