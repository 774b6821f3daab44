/*
 * Turns a parsed IniDocument into ToolSettings and writes single changed fields back to the file.
 * One table, kSavedSettings, built from VANTOR_SAVED_SETTINGS, pairs each key with its section and
 * member pointer. ReadSettings walks that table with std::visit, reading float fields as bounded
 * speeds and every other field as an on/off value. It then reads the general values and hotkeys,
 * and finishes by asking CheckSettingsFile for the issue report. SaveSetting indexes the same
 * table by the SavedSetting enumerator, formats the value and hands it to WriteSettingsKey,
 * telling the document's saveLog of a failure.
 */
#include "settings/SettingsFile.h"

#include "base/StartupLog.h"
#include "settings/KeyNames.h"
#include "settings/SettingsWriter.h"

#include <cmath>
#include <cstdio>
#include <type_traits>
#include <variant>

namespace vantor {

namespace {

// A bool is stored as an integer and is true only when it is exactly 1.
bool ReadBool(const IniDocument& doc, std::string_view section, std::string_view key,
              bool defaultValue) {
    // Any other number, such as 2 or -1, reads as false even when the default is true.
    return ReadInteger(doc, section, key, defaultValue ? 1 : 0) == 1;
}

// A speed the camera can run with, or the default.
float ReadSpeed(const IniDocument& doc, const char* section, const char* key, float defaultValue) {
    const float value = ReadFloat(doc, section, key, defaultValue);
    // Non-finite values and those past the bound give the default rather than a clamped value: 2e9
    // gives the default, and so does -2e9.
    return std::isfinite(value) && std::fabs(value) <= kMaxSpeedMagnitude ? value : defaultValue;
}

// A saved setting: its key (the field's name), its section and its field, a float or a flag.
struct SavedSettingRow {
    const char* key;
    const char* section;
    // Only the float alternative takes the speed path; the plain bool and the Shared<bool> fields
    // both go through ReadBool.
    std::variant<float ToolSettings::*, bool ToolSettings::*, Shared<bool> ToolSettings::*> field;
};

// In the order of SavedSetting.
constexpr SavedSettingRow kSavedSettings[] = {
#define VANTOR_SAVED_SETTING_ROW(field, section) {#field, section, &ToolSettings::field},
    VANTOR_SAVED_SETTINGS(VANTOR_SAVED_SETTING_ROW)
#undef VANTOR_SAVED_SETTING_ROW
};

// remove_cvref_t sees through the reference that settings.*field yields, so float& and const
// float& both count as float.
template <typename T> constexpr bool kIsFloat = std::is_same_v<std::remove_cvref_t<T>, float>;

} // namespace

std::int32_t ReadKeyCode(const IniDocument& doc, std::string_view key, std::int32_t defaultValue) {
    const std::string* text = LookupIniValue(doc, kHotkeysSection, key);
    if (!text)
        return defaultValue;
    std::int32_t code;
    // A number is tried before a name, and a name is used only when it maps to a nonzero code; an
    // unknown name falls back to the default, not to 0.
    if (ParseInteger(*text, code))
        return code;
    const std::uint32_t named = KeyCodeFromName(*text);
    return named ? static_cast<std::int32_t>(named) : defaultValue;
}

bool LogFileWanted(const IniDocument& doc) {
    return ReadBool(doc, kGeneralSection, "LogFile", true);
}

SettingsReport ReadSettings(const IniDocument& doc, ToolSettings& settings) {
    // A default-constructed ToolSettings supplies every fallback, so the defaults are kept in
    // ToolSettings alone.
    const ToolSettings defaults;
    for (const SavedSettingRow& row : kSavedSettings)
        std::visit(
            [&](auto field) {
                auto& value = settings.*field;
                if constexpr (kIsFloat<decltype(value)>) // the camera's speeds
                    value = ReadSpeed(doc, row.section, row.key, defaults.*field);
                else
                    value = ReadBool(doc, row.section, row.key, defaults.*field);
            },
            row.field);
    settings.UIScale = ReadFloat(doc, kGeneralSection, "UIScale", defaults.UIScale);
    // The frame rates a take renders at: whole frames a second, 1 to 240.
    const std::int32_t fps = ReadInteger(doc, kGeneralSection, "CaptureFps", defaults.CaptureFps);
    // Example: 0 or 300 gives the default, while 1 and 240 themselves are kept.
    settings.CaptureFps = fps >= 1 && fps <= 240 ? fps : defaults.CaptureFps;
    const std::string* link = LookupIniValue(doc, kGeneralSection, "CommunityLink");
    settings.CommunityLink = link ? *link : defaults.CommunityLink;
    // Each action's key is looked up under its name in kHotkeyActionNames, at the same index that
    // settings.hotkeys uses.
    for (int a = 0; a < kHotkeyActionCount; ++a)
        settings.hotkeys[a] = static_cast<std::uint32_t>(ReadKeyCode(
            doc, kHotkeyActionNames[a], static_cast<std::int32_t>(defaults.hotkeys[a])));
    return CheckSettingsFile(doc);
}

bool SaveSetting(SavedSetting which, const ToolSettings& settings, const IniDocument& doc,
                 FileSystem& files) {
    const auto index = static_cast<std::size_t>(which);
    // Rejects a value cast to SavedSetting from outside the list, which would otherwise index past
    // the table.
    if (index >= std::size(kSavedSettings))
        return false;
    const SavedSettingRow& row = kSavedSettings[index];
    // The value always starts with a space, which trimming drops again on reading.
    char value[255];
    std::visit(
        [&](auto field) {
            const auto& v = settings.*field;
            if constexpr (kIsFloat<decltype(v)>)
                std::snprintf(value, sizeof value, "%s%f", " ", static_cast<double>(v));
            else
                std::snprintf(value, sizeof value, "%s%d", " ", v ? 1 : 0);
        },
        row.field);
    const bool saved = WriteSettingsKey(files, doc.path.c_str(), row.section, row.key, value);
    // The flush depends on addOnce, so a setting that keeps failing is flushed only the first time
    // its line is added.
    if (!saved && doc.saveLog && doc.saveLog->addOnce(UnsavedSettingLine(row.key, doc.path)))
        doc.saveLog->flush();
    return saved;
}

std::string UnsavedSettingLine(std::string_view key, std::string_view path) {
    return "Settings: " + std::string(key) + " could not be saved to " + std::string(path) +
           " (read-only, locked, larger than 1 MiB, or the disk is full); the new value holds "
           "until the game is closed.";
}

} // namespace vantor
