#pragma once
// Reading every setting from the settings file, and writing back the few the user changes.
#include "base/FileSystem.h"
#include "settings/IniDocument.h"
#include "settings/SettingsReport.h"
#include "settings/ToolSettings.h"

namespace vantor {

inline constexpr std::string_view kSettingsFileName = "Vantor.ini";

// The file's sections.
inline constexpr const char* kCameraSection = "CAMERA_SETTINGS";
inline constexpr const char* kGeneralSection = "GENERAL";
inline constexpr const char* kHotkeysSection = "HOTKEYS";

// The largest speed either way. Up to it the camera's steps stay finite however long a frame or
// far a mouse move (a turn per frame stays within what the sine and cosine take); the default is
// 10, so every speed a player means is far inside.
inline constexpr float kMaxSpeedMagnitude = 1.0e9f;

// Fills every field of settings from doc, in file order; missing or invalid values give the
// field's default. A speed that is not finite or lies outside [-kMaxSpeedMagnitude,
// kMaxSpeedMagnitude] is invalid. Returns the lines it could not use as written.
SettingsReport ReadSettings(const IniDocument& doc, ToolSettings& settings);

// Whether the start-up log is written: GENERAL's LogFile, on unless it is 0 (or another value
// that is not 1).
bool LogFileWanted(const IniDocument& doc);

// A HOTKEYS value: a virtual-key number (decimal or 0x hex) or a key name (F1, Insert, ...).
std::int32_t ReadKeyCode(const IniDocument& doc, std::string_view key, std::int32_t defaultValue);

// The settings the overlay and the hotkeys write back to the file: each field of ToolSettings
// bears its key's name, and each has its section. SavedSetting's enumerators and the table that
// SettingsFile.cpp reads and writes them with both come from this one list.
#define VANTOR_SAVED_SETTINGS(X)                                                                   \
    X(UseMouseToRotate, kGeneralSection)                                                           \
    X(GamepadInvert, kGeneralSection)                                                              \
    X(ShowPath, kGeneralSection)                                                                   \
    X(FocusOnCar, kGeneralSection)                                                                 \
    X(MoveSpeed, kCameraSection)                                                                   \
    X(RotationSpeed, kCameraSection)                                                               \
    X(RollSpeed, kCameraSection)                                                                   \
    X(FovSpeed, kCameraSection)

enum class SavedSetting {
#define VANTOR_SAVED_SETTING_ENUMERATOR(field, section) field,
    VANTOR_SAVED_SETTINGS(VANTOR_SAVED_SETTING_ENUMERATOR)
#undef VANTOR_SAVED_SETTING_ENUMERATOR
};

// Writes one setting to doc's file through files (WriteSettingsKey: to the line the reader reads,
// by write-then-rename), leaving doc itself unchanged. False when the file could not be written:
// it stays as it was, the setting keeps its new value in memory, and doc's saveLog (if any) is
// told, once a setting.
bool SaveSetting(SavedSetting which, const ToolSettings& settings, const IniDocument& doc,
                 FileSystem& files);

// The start-up log's line for a setting that could not be saved.
std::string UnsavedSettingLine(std::string_view key, std::string_view path);

inline bool SaveUseMouseToRotate(const ToolSettings& settings, const IniDocument& doc,
                                 FileSystem& files) {
    return SaveSetting(SavedSetting::UseMouseToRotate, settings, doc, files);
}

} // namespace vantor
