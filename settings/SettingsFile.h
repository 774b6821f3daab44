#pragma once
// Reading every setting from the settings file, and writing back the few the user changes.
#include "host/Platform.h"
#include "settings/IniDocument.h"
#include "settings/SettingsReport.h"
#include "settings/ToolSettings.h"

namespace vantor {

inline constexpr std::string_view kSettingsFileName = "Vantor.ini";

// Fills every field of settings from doc, in file order; missing or invalid values give the
// field's default. Returns the lines it could not use as written.
SettingsReport ReadSettings(const IniDocument& doc, ToolSettings& settings);

// Whether the start-up log is written: GENERAL's LogFile, on unless it is 0 (or another value
// that is not 1).
bool LogFileWanted(const IniDocument& doc);

// A HOTKEYS value: a virtual-key number (decimal or 0x hex) or a key name (F1, Insert, ...).
std::int32_t ReadKeyCode(const IniDocument& doc, std::string_view key, std::int32_t defaultValue);

// The keys written back to the file, each from its field of ToolSettings.
enum class SavedSetting {
    UseMouseToRotate,
    GamepadInvert,
    MoveSpeed,
    RotationSpeed,
    RollSpeed,
    FovSpeed
};

// Writes one setting to doc's file, leaving doc itself unchanged.
void SaveSetting(SavedSetting which, const ToolSettings& settings, const IniDocument& doc,
                 Platform& platform);

inline void SaveUseMouseToRotate(const ToolSettings& settings, const IniDocument& doc,
                                 Platform& platform) {
    SaveSetting(SavedSetting::UseMouseToRotate, settings, doc, platform);
}

} // namespace vantor
