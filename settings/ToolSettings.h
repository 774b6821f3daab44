#pragma once
// The settings read from the settings file, with their defaults.
#include "base/Shared.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantor {

// The actions of the HOTKEYS section, in file order.
enum class HotkeyAction : int {
    ToggleUI,
    ToggleCamera,
    ToggleHUD,
    ExitTool,
    ToggleMouseInput,
    PauseGame,
    MoveCameraUp,
    MoveCameraDown,
    MoveCameraLeft,
    MoveCameraRight,
    MoveCameraForward,
    MoveCameraBackward,
    RotateCameraLeft,
    RotateCameraRight,
    RotateCameraUp,
    RotateCameraDown,
    RollCameraLeft,
    RollCameraRight,
    IncreaseFOV,
    DecreaseFOV,
    AddCameraNode,
    PlayTrack,
    StopTrack,
    ToggleChecked,
    ToggleHood,
    ToggleLeftDoor,
    ToggleRightDoor,
    ToggleTrunk,
    ToggleLeftWindow,
    ToggleRightWindow,
};
inline constexpr int kHotkeyActionCount = 30;

// The action's key in the HOTKEYS section.
inline constexpr std::array<std::string_view, kHotkeyActionCount> kHotkeyActionNames = {
    "ToggleUI",         "ToggleCamera",      "ToggleHUD",         "ExitTool",
    "ToggleMouseInput", "PauseGame",         "MoveCameraUp",      "MoveCameraDown",
    "MoveCameraLeft",   "MoveCameraRight",   "MoveCameraForward", "MoveCameraBackward",
    "RotateCameraLeft", "RotateCameraRight", "RotateCameraUp",    "RotateCameraDown",
    "RollCameraLeft",   "RollCameraRight",   "IncreaseFOV",       "DecreaseFOV",
    "AddCameraNode",    "PlayTrack",         "StopTrack",         "ToggleChecked",
    "ToggleHood",       "ToggleLeftDoor",    "ToggleRightDoor",   "ToggleTrunk",
    "ToggleLeftWindow", "ToggleRightWindow",
};

// Field names follow the settings keys.
struct ToolSettings {
    float MoveSpeed = 10.0f;
    float RotationSpeed = 10.0f;
    float RollSpeed = 10.0f;
    float FovSpeed = 10.0f;
    Shared<bool> UseMouseToRotate = true; // also flipped by a hotkey on the window thread
    bool GamepadInvert = true;
    float UIScale = 1.0f;
    std::string CommunityLink; // the About tab's button opens it; read once, empty for none
    std::array<std::uint32_t, kHotkeyActionCount> hotkeys{}; // virtual-key codes, 0 = unbound

    std::uint32_t& hotkey(HotkeyAction a) { return hotkeys[static_cast<int>(a)]; }
    std::uint32_t hotkey(HotkeyAction a) const { return hotkeys[static_cast<int>(a)]; }
};

} // namespace vantor
