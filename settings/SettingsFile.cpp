#include "settings/SettingsFile.h"

#include "settings/KeyNames.h"

#include <cstdio>

namespace vantor {

namespace {

constexpr std::string_view kCamera = "CAMERA_SETTINGS";
constexpr std::string_view kGeneral = "GENERAL";
constexpr std::string_view kHotkeys = "HOTKEYS";

// A bool is stored as an integer and is true only when it is exactly 1.
bool ReadBool(const IniDocument& doc, std::string_view section, std::string_view key,
              bool defaultValue) {
    return ReadInteger(doc, section, key, defaultValue ? 1 : 0) == 1;
}

} // namespace

std::int32_t ReadKeyCode(const IniDocument& doc, std::string_view key, std::int32_t defaultValue) {
    const std::string* text = LookupIniValue(doc, kHotkeys, key);
    if (!text)
        return defaultValue;
    std::int32_t code;
    if (ParseInteger(*text, code))
        return code;
    const std::uint32_t named = KeyCodeFromName(*text);
    return named ? static_cast<std::int32_t>(named) : defaultValue;
}

bool LogFileWanted(const IniDocument& doc) {
    return ReadBool(doc, kGeneral, "LogFile", true);
}

SettingsReport ReadSettings(const IniDocument& doc, ToolSettings& settings) {
    const ToolSettings defaults;
    settings.MoveSpeed = ReadFloat(doc, kCamera, "MoveSpeed", defaults.MoveSpeed);
    settings.RotationSpeed = ReadFloat(doc, kCamera, "RotationSpeed", defaults.RotationSpeed);
    settings.RollSpeed = ReadFloat(doc, kCamera, "RollSpeed", defaults.RollSpeed);
    settings.FovSpeed = ReadFloat(doc, kCamera, "FovSpeed", defaults.FovSpeed);
    settings.UseMouseToRotate =
        ReadBool(doc, kGeneral, "UseMouseToRotate", defaults.UseMouseToRotate);
    settings.GamepadInvert = ReadBool(doc, kGeneral, "GamepadInvert", defaults.GamepadInvert);
    settings.UIScale = ReadFloat(doc, kGeneral, "UIScale", defaults.UIScale);
    const std::string* link = LookupIniValue(doc, kGeneral, "CommunityLink");
    settings.CommunityLink = link ? *link : defaults.CommunityLink;
    for (int a = 0; a < kHotkeyActionCount; ++a)
        settings.hotkeys[a] = static_cast<std::uint32_t>(ReadKeyCode(
            doc, kHotkeyActionNames[a], static_cast<std::int32_t>(defaults.hotkeys[a])));
    return CheckSettingsFile(doc);
}

void SaveSetting(SavedSetting which, const ToolSettings& settings, const IniDocument& doc,
                 Platform& platform) {
    // The value always starts with a space, which trimming drops again on reading.
    char value[255];
    const char* key = nullptr;
    const char* section = kCamera.data();
    const auto flag = [&](const char* name, bool on) {
        key = name;
        section = kGeneral.data();
        std::snprintf(value, sizeof value, "%s%d", " ", on ? 1 : 0);
    };
    const auto speed = [&](const char* name, float v) {
        key = name;
        std::snprintf(value, sizeof value, "%s%f", " ", static_cast<double>(v));
    };
    switch (which) {
    case SavedSetting::UseMouseToRotate:
        flag("UseMouseToRotate", settings.UseMouseToRotate);
        break;
    case SavedSetting::GamepadInvert:
        flag("GamepadInvert", settings.GamepadInvert);
        break;
    case SavedSetting::MoveSpeed:
        speed("MoveSpeed", settings.MoveSpeed);
        break;
    case SavedSetting::RotationSpeed:
        speed("RotationSpeed", settings.RotationSpeed);
        break;
    case SavedSetting::RollSpeed:
        speed("RollSpeed", settings.RollSpeed);
        break;
    case SavedSetting::FovSpeed:
        speed("FovSpeed", settings.FovSpeed);
        break;
    }
    if (key)
        platform.writeProfileString(section, key, value, doc.path.c_str());
}

} // namespace vantor
