#pragma once
// The settings read from the settings file, with their defaults.
#include "base/Shared.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantor {

// The actions of the HOTKEYS section, in file order, each named by its key: the enumerators of
// HotkeyAction and kHotkeyActionNames both come from this one list.
#define VANTOR_HOTKEY_ACTIONS(X)                                                                   \
    X(ToggleUI)                                                                                    \
    X(ToggleCamera)                                                                                \
    X(ToggleHUD)                                                                                   \
    X(ExitTool)                                                                                    \
    X(ToggleMouseInput)                                                                            \
    X(PauseGame)                                                                                   \
    X(MoveCameraUp)                                                                                \
    X(MoveCameraDown)                                                                              \
    X(MoveCameraLeft)                                                                              \
    X(MoveCameraRight)                                                                             \
    X(MoveCameraForward)                                                                           \
    X(MoveCameraBackward)                                                                          \
    X(RotateCameraLeft)                                                                            \
    X(RotateCameraRight)                                                                           \
    X(RotateCameraUp)                                                                              \
    X(RotateCameraDown)                                                                            \
    X(RollCameraLeft)                                                                              \
    X(RollCameraRight)                                                                             \
    X(IncreaseFOV)                                                                                 \
    X(DecreaseFOV)                                                                                 \
    X(AddCameraNode)                                                                               \
    X(PlayTrack)                                                                                   \
    X(StopTrack)                                                                                   \
    X(ToggleChecked)                                                                               \
    X(ToggleHood)                                                                                  \
    X(ToggleLeftDoor)                                                                              \
    X(ToggleRightDoor)                                                                             \
    X(ToggleTrunk)                                                                                 \
    X(ToggleLeftWindow)                                                                            \
    X(ToggleRightWindow)                                                                           \
    X(RenderTrack)

enum class HotkeyAction : int {
#define VANTOR_HOTKEY_ENUMERATOR(name) name,
    VANTOR_HOTKEY_ACTIONS(VANTOR_HOTKEY_ENUMERATOR)
#undef VANTOR_HOTKEY_ENUMERATOR
};

// The action's key in the HOTKEYS section.
inline constexpr std::array kHotkeyActionNames = {
#define VANTOR_HOTKEY_NAME(name) std::string_view(#name),
    VANTOR_HOTKEY_ACTIONS(VANTOR_HOTKEY_NAME)
#undef VANTOR_HOTKEY_NAME
};
inline constexpr int kHotkeyActionCount = static_cast<int>(kHotkeyActionNames.size());

// Field names follow the settings keys.
struct ToolSettings {
    float MoveSpeed = 10.0f;
    float RotationSpeed = 10.0f;
    float RollSpeed = 10.0f;
    float FovSpeed = 10.0f;
    Shared<bool> UseMouseToRotate = true; // also flipped by a hotkey on the window thread
    bool GamepadInvert = true;
    float UIScale = 1.0f;
    bool ShowPath = false;   // the current track's path drawn into the game view with the overlay
    bool FocusOnCar = false; // the depth-of-field override focuses on the player car
    std::int32_t CaptureFps = 60; // the frame rate RENDER renders a take at, 1 to 240
    std::string CommunityLink;    // the About tab's button opens it; read once, empty for none
    std::array<std::uint32_t, kHotkeyActionCount> hotkeys{}; // virtual-key codes, 0 = unbound

    std::uint32_t& hotkey(HotkeyAction a) { return hotkeys[static_cast<int>(a)]; }
    std::uint32_t hotkey(HotkeyAction a) const { return hotkeys[static_cast<int>(a)]; }
};

} // namespace vantor
