/*
 * Checks every key line of an IniDocument against what the settings reader accepts, and turns the
 * findings and the values read into start-up log lines. CheckSettingsFile walks doc.keyLines in
 * order. For each line it resolves the section through ReadSection, spots repeats with a map keyed
 * on section and key, matches the key against kKnownKeys or the hotkey action names, and tests the
 * value the way ReadSettings parses it. DescribeSettingsIssue renders one issue as text.
 * LogSettings writes the file's status, each issue, the speeds and scale read, and the two toggle
 * keys.
 */
#include "settings/SettingsReport.h"

#include "settings/KeyNames.h"
#include "settings/SettingsFile.h"
#include "settings/Text.h"
#include "settings/ToolSettings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <type_traits>
#include <utility>

namespace vantor {

using namespace text;

namespace {

// Number and Speed must both begin with a number, and only Speed is range-checked as well; OnOff
// needs an integer, and Key needs an integer or a key name.
enum class ValueType { Number, Speed, OnOff, Text, Key };

struct KnownKey {
    std::string_view section;
    std::string_view key;
    ValueType type;
};

// Every saved field that is not a float, Shared<bool> included, is checked as an on/off value.
template <class Field> constexpr ValueType TypeOf() {
    return std::is_same_v<Field, float> ? ValueType::Speed : ValueType::OnOff;
}

constexpr std::string_view kKnownSections[] = {kCameraSection, kGeneralSection, kHotkeysSection};

// The keys of the first two sections; every key of HOTKEYS is an action's.
constexpr KnownKey kKnownKeys[] = {
    // Never written back.
    {kGeneralSection, "UIScale", ValueType::Number},
    {kGeneralSection, "CaptureFps", ValueType::Number},
    {kGeneralSection, "CommunityLink", ValueType::Text},
    {kGeneralSection, "LogFile", ValueType::OnOff},
// Written back when changed in the overlay.
#define VANTOR_KNOWN_KEY(field, section) {section, #field, TypeOf<decltype(ToolSettings::field)>()},
    VANTOR_SAVED_SETTINGS(VANTOR_KNOWN_KEY)
#undef VANTOR_KNOWN_KEY
};

// The known section a line's section stands for: the first section in byte order whose name
// matches it without regard to case is the one read; null for any other.
const std::string_view* ReadSection(const IniDocument& doc, const std::string& section) {
    // Example: with both [general] and [GENERAL] present, "GENERAL" comes first in byte order ('G'
    // is 0x47, 'g' is 0x67), so the lines under [general] get null and are reported as an unknown
    // section.
    for (const std::string_view& known : kKnownSections) {
        if (!EqualsIgnoringCase(section, known))
            continue;
        for (const auto& entry : doc.sections)
            if (EqualsIgnoringCase(entry.first, known))
                return entry.first == section ? &known : nullptr;
    }
    return nullptr;
}

bool IsKnownKey(std::string_view section, const std::string& key, ValueType& type) {
    // HOTKEYS keys are matched against the action names with exact case.
    if (section == kHotkeysSection) {
        type = ValueType::Key;
        for (std::string_view name : kHotkeyActionNames)
            if (name == key)
                return true;
        return false;
    }
    for (const KnownKey& k : kKnownKeys)
        if (k.section == section && k.key == key) {
            type = k.type;
            return true;
        }
    return false;
}

// As atof reads it: some leading part must be a number.
bool BeginsWithNumber(const std::string& value) {
    const char* begin = value.c_str();
    char* end = nullptr;
    // strtod skips leading whitespace and stops at the first byte it cannot take, so "12x" passes
    // and "x12" fails.
    std::strtod(begin, &end);
    return end != begin;
}

// As ReadSettings takes a speed: atof's value as a float, finite and within the bound.
bool IsUsableSpeed(const std::string& value) {
    // Applies the same bound and finiteness test as ReadSpeed, so the report agrees with the value
    // read.
    const float speed = static_cast<float>(std::atof(value.c_str()));
    return std::isfinite(speed) && std::fabs(speed) <= kMaxSpeedMagnitude;
}

// A value as the log shows it: control bytes as "?", and cut short.
std::string Shown(const std::string& value) {
    constexpr std::size_t kLongest = 40;
    std::string shown;
    for (char c : value.substr(0, kLongest))
        shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    return value.size() > kLongest ? shown + "..." : shown;
}

} // namespace

SettingsReport CheckSettingsFile(const IniDocument& doc) {
    SettingsReport report;
    // firstLines maps the file's spelling of section and key to the line that gave them first.
    // sectionReported limits an unknown section to one issue, however many lines it has.
    std::map<std::pair<std::string, std::string>, int> firstLines;
    std::map<std::string, bool> sectionReported;
    for (const IniDocument::KeyLine& line : doc.keyLines) {
        SettingsIssue issue;
        issue.line = line.line;
        issue.section = line.section;
        issue.key = line.key;
        const std::string* value = nullptr;
        if (const auto section = doc.sections.find(line.section); section != doc.sections.end())
            if (const auto found = section->second.find(line.key); found != section->second.end())
                value = &found->second;
        const auto add = [&](SettingsIssue::Kind kind) {
            issue.kind = kind;
            report.issues.push_back(issue);
        };

        const std::string_view* known = ReadSection(doc, line.section);
        if (!known) {
            // std::exchange returns the old flag, so only the first line of an unknown section
            // adds an issue.
            if (!std::exchange(sectionReported[line.section], true))
                add(SettingsIssue::Kind::UnknownSection);
            continue;
        }
        // The map is keyed on spelling, so "Key" and "key" are not repeats; whichever lacks the
        // exact case is later reported as an unknown key.
        const auto [first, isFirst] = firstLines.try_emplace({line.section, line.key}, line.line);
        if (!isFirst) {
            issue.firstLine = first->second;
            add(SettingsIssue::Kind::RepeatedKey);
            continue;
        }
        // The first occurrence is the one the section keeps.
        issue.value = value ? *value : std::string();
        ValueType type;
        if (!IsKnownKey(*known, line.key, type)) {
            add(SettingsIssue::Kind::UnknownKey);
            continue;
        }
        std::int32_t number;
        // Example: MoveSpeed=fast stops at NotANumber, and MoveSpeed=5e9 gives SpeedOutOfRange,
        // while UIScale=5e9 raises no issue because only speeds are range-checked.
        const bool numeric = type == ValueType::Number || type == ValueType::Speed;
        if (numeric && !BeginsWithNumber(issue.value))
            add(SettingsIssue::Kind::NotANumber);
        else if (type == ValueType::Speed && !IsUsableSpeed(issue.value))
            add(SettingsIssue::Kind::SpeedOutOfRange);
        else if (type == ValueType::OnOff && !ParseInteger(issue.value, number))
            add(SettingsIssue::Kind::NotAWholeNumber);
        else if (type == ValueType::Key && !ParseInteger(issue.value, number) &&
                 KeyCodeFromName(issue.value) == 0)
            add(SettingsIssue::Kind::UnknownKeyName);
    }
    return report;
}

std::string DescribeSettingsIssue(const SettingsIssue& issue) {
    const std::string at = "line " + std::to_string(issue.line) + ": ";
    // keyLine adds the shown key=value for the kinds that concern a value; the other kinds build
    // on at alone.
    const std::string keyLine = at + Shown(issue.key) + "=" + Shown(issue.value) + ": ";
    switch (issue.kind) {
    case SettingsIssue::Kind::UnknownSection:
        // An empty section name stands for the key lines that come before any header.
        if (issue.section.empty())
            return at + Shown(issue.key) + " comes before any [section]; such lines are ignored";
        return at + "[" + Shown(issue.section) +
               "] is not a section Vantor reads (it reads CAMERA_SETTINGS, GENERAL and HOTKEYS, "
               "each once); its keys are ignored";
    case SettingsIssue::Kind::UnknownKey:
        return keyLine + "[" + Shown(issue.section) + "] has no key " + Shown(issue.key) +
               " (names are case-sensitive); the line is ignored";
    case SettingsIssue::Kind::RepeatedKey:
        return at + Shown(issue.key) + " is given on line " + std::to_string(issue.firstLine) +
               " already; this line is ignored";
    case SettingsIssue::Kind::NotANumber:
        return keyLine + "not a number; " + issue.key + " reads as 0";
    case SettingsIssue::Kind::SpeedOutOfRange:
        return keyLine + "beyond the largest speed, 1e9 either way; " + issue.key +
               " keeps its default";
    case SettingsIssue::Kind::NotAWholeNumber:
        return keyLine + "not 0 or 1; " + issue.key + " keeps its default";
    case SettingsIssue::Kind::UnknownKeyName:
        if (issue.value.empty())
            return keyLine + "no key given; " + issue.key + " stays unbound";
        return keyLine + "\"" + Shown(issue.value) +
               "\" is not a key name (see the list in Vantor.ini) or a key number; " + issue.key +
               " stays unbound";
    }
    // Reached only for a kind outside the enumerators, since every case returns.
    return at + "?";
}

void LogSettings(StartupLog& log, const IniDocument& doc, const SettingsReport& report,
                 const ToolSettings& settings) {
    switch (doc.status) {
    case SettingsFileStatus::Read:
        log.add("Settings: read " + doc.path + ".");
        break;
    case SettingsFileStatus::ReadFromUtf16:
        log.add("Settings: read " + doc.path + " (saved as UTF-16; read as UTF-8 text).");
        break;
    case SettingsFileStatus::Missing:
        log.add("Settings: " + doc.path + " was not found or could not be read: every setting " +
                "takes its default, and no key is bound.");
        break;
    case SettingsFileStatus::TooLarge:
        log.add("Settings: " + doc.path + " is larger than 1 MiB, so it is no settings file and " +
                "was not read: every setting takes its default, and no key is bound.");
        break;
    }
    for (const SettingsIssue& issue : report.issues)
        log.add("Settings, " + DescribeSettingsIssue(issue));

    // %g keeps the line short (10.0f prints as 10), and snprintf truncates at 160 bytes.
    char speeds[160];
    std::snprintf(speeds, sizeof speeds,
                  "Settings: MoveSpeed %g, RotationSpeed %g, RollSpeed %g, FovSpeed %g, "
                  "UIScale %g.",
                  static_cast<double>(settings.MoveSpeed),
                  static_cast<double>(settings.RotationSpeed),
                  static_cast<double>(settings.RollSpeed), static_cast<double>(settings.FovSpeed),
                  static_cast<double>(settings.UIScale));
    log.add(speeds);

    int bound = 0;
    // bound counts the actions that have a nonzero code.
    for (std::uint32_t code : settings.hotkeys)
        bound += code != 0;
    const std::uint32_t ui = settings.hotkey(HotkeyAction::ToggleUI);
    const std::uint32_t camera = settings.hotkey(HotkeyAction::ToggleCamera);
    // Example: with only ToggleUI bound, to F1, the line reads "Keys: F1 shows the overlay
    // (ToggleUI); ToggleCamera has no key (...); 1 of N actions have a key.", where N is
    // kHotkeyActionCount.
    log.add("Keys: " +
            (ui ? KeyName(ui) + " shows the overlay (ToggleUI)"
                : std::string("ToggleUI has no key, so the overlay cannot be shown")) +
            "; " +
            (camera ? KeyName(camera) + " switches the free camera on and off (ToggleCamera)"
                    : std::string("ToggleCamera has no key (the Camera tab switches the camera)")) +
            "; " + std::to_string(bound) + " of " + std::to_string(kHotkeyActionCount) +
            " actions have a key.");
}

} // namespace vantor
