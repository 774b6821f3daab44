#pragma once
// The CAMERA tab: the free camera's on/off and reset buttons, its speeds, mode and field of view,
// and the input options. The speeds and the two saved options are written to the settings file
// as they change.
#include "actions/ToolState.h"
#include "base/FileSystem.h"
#include "base/InputState.h"
#include "camera/FreeCamera.h"
#include "settings/IniDocument.h"
#include "settings/ToolSettings.h"

namespace vantor {

// Draws the tab's body into the current window. settingsFile names the file the changed settings
// are written to, through files; scale is the effective UI scale (EffectiveUIScale).
void DrawCameraTab(FreeCamera& camera, ToolSettings& settings, ToolState& state,
                   const GamepadState& gamepad, const IniDocument& settingsFile, FileSystem& files,
                   float scale);

} // namespace vantor
