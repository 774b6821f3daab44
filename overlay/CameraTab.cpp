/*
 * Draws the camera tab: a centred toggle and reset pair, a rule, then a table of four rows and
 * three columns. Each row's first cell is a speed field taken from kSpeedRows by row index. The
 * other cells hold the mode, the field of view and the input options; the gamepad options appear
 * only while a controller is connected. Speed and saved-option changes go to the settings file as
 * they happen.
 */
#include "overlay/CameraTab.h"

#include "actions/ToolActions.h"
#include "overlay/OverlayShell.h"
#include "overlay/OverlayStyle.h"
#include "overlay/Widgets.h"
#include "settings/SettingsFile.h"

#include <imgui.h>

#include <algorithm>

namespace vantor {

namespace {

// The four speeds, one per row of the table's first column.
struct SpeedRow {
    const char* caption;
    const char* id;
    // Member pointer to the ToolSettings field the row edits, so one DrawSpeed serves all four
    // rows.
    float ToolSettings::*field;
    SavedSetting saved;
};
constexpr SpeedRow kSpeedRows[] = {
    {"Movement speed", "##CameraMovementSpeed", &ToolSettings::MoveSpeed, SavedSetting::MoveSpeed},
    {"Rotation speed", "##CameraRotationSpeed", &ToolSettings::RotationSpeed,
     SavedSetting::RotationSpeed},
    {"Roll speed", "##CameraRollSpeed", &ToolSettings::RollSpeed, SavedSetting::RollSpeed},
    {"FOV speed", "##CameraFovSpeed", &ToolSettings::FovSpeed, SavedSetting::FovSpeed},
};

// A checkbox on the line below an empty caption, so it lines up with the fields beside it.
bool SpacedCheckbox(const char* label, bool& value) {
    ImGui::TextUnformatted(" ");
    return ImGui::Checkbox(label, &value);
}

void DrawSpeed(const SpeedRow& row, ToolSettings& settings, const IniDocument& settingsFile,
               FileSystem& files, float scale) {
    // A reference into settings, so the field edits the setting in place; an unchanged field
    // returns before anything is clamped or saved.
    float& value = settings.*row.field;
    if (!CaptionedFloatField(row.caption, row.id, value, 200.0f * scale, 1.0f, 3.0f))
        return;
    // Only movement has no meaning backwards; the turning speeds may reverse their controls.
    if (row.saved == SavedSetting::MoveSpeed && value < 0.0f)
        value = 0.0f;
    // Held where the settings file reads it back, so a restart keeps the speed typed.
    value = std::clamp(value, -kMaxSpeedMagnitude, kMaxSpeedMagnitude);
    // Runs on each frame the field reports a change, after the clamps; for example, a movement
    // speed typed as -2 is stored and saved as 0.
    SaveSetting(row.saved, settings, settingsFile, files);
}

void DrawModeCombo(FreeCamera& camera) {
    // The combo works on an int index into kCameraModeNames. A new choice is cast back and the
    // camera is reset, so the new mode starts from a reset camera.
    int mode = static_cast<int>(camera.mode);
    if (CaptionedCombo("Camera mode", "##CameraMode", mode, kCameraModeNames)) {
        camera.mode = static_cast<CameraMode>(mode);
        ResetCamera(camera);
    }
}

void DrawFieldOfView(FreeCamera& camera, float scale) {
    float fov = camera.fieldOfView;
    // Clamped to 5..120: typing 200 stores 120 and typing 1 stores 5. The camera's value is
    // untouched when the field reports no change.
    if (CaptionedFloatField("Field of view", "##CameraFov", fov, 200.0f * scale, 1.0f, 3.0f))
        camera.fieldOfView = std::max(5.0f, std::min(120.0f, fov));
}

} // namespace

void DrawCameraTab(FreeCamera& camera, ToolSettings& settings, ToolState& state,
                   const GamepadState& gamepad, const IniDocument& settingsFile, FileSystem& files,
                   float scale) {
    const ImVec2 buttonSize = ButtonSize(scale);

    // The button pair starts 120 x scale to the left of the window's middle.
    ImGui::SetCursorPosX(ImGui::GetWindowWidth() * 0.5f - 120.0f * scale);
    const bool enabled = state.cameraEnabled;
    // The colours invert with the state: a white button with black text while the camera is on.
    ImGui::PushStyleColor(ImGuiCol_Button, enabled ? kColourWhite : kColourBlack);
    ImGui::PushStyleColor(ImGuiCol_Text, enabled ? kColourBlack : kColourWhite);
    const bool toggle = ImGui::Button(enabled ? "DISABLE" : "ENABLE", buttonSize);
    // Both colours are popped before the click is acted on, so the push and pop stay paired
    // whatever ToggleCamera does.
    ImGui::PopStyleColor(2);
    if (toggle)
        ToggleCamera(state, camera);
    ImGui::SameLine();
    if (ImGui::Button("RESET", buttonSize))
        ResetCamera(camera);

    MoveCursorDown(7.0f * scale);
    DrawRule(IM_COL32(200, 200, 200, 200), 1.0f, scale);
    MoveCursorDown(7.0f * scale);

    // When BeginTable returns false, EndTable must not be called, hence the early return.
    if (!ImGui::BeginTable("CameraTabTable", 3, ImGuiTableFlags_None, ImVec2(0.0f, 0.0f), 0.0f))
        return;
    // One row per entry of kSpeedRows; the switch fills that row's other cells.
    for (int row = 0; row < 4; ++row) {
        ImGui::TableNextRow();
        TableCell(0);
        DrawSpeed(kSpeedRows[row], settings, settingsFile, files, scale);
        switch (row) {
        case 0: {
            TableCell(1);
            DrawModeCombo(camera);
            TableCell(2);
            // The copy only detects the click; the stored setting is left to ToggleMouseInput
            // together with the settings file.
            bool useMouse = settings.UseMouseToRotate;
            if (SpacedCheckbox("Use mouse to rotate", useMouse))
                ToggleMouseInput(settings, settingsFile, files);
            break;
        }
        case 1:
            TableCell(1);
            DrawFieldOfView(camera, scale);
            TableCell(2);
            // fovOverride is edited in place on the camera and is not saved to the settings file.
            SpacedCheckbox("FOV Override", camera.fovOverride);
            break;
        case 2:
            // Without a connected controller, the row's second cell stays empty.
            if (gamepad.connected) {
                TableCell(1);
                if (SpacedCheckbox("Invert Gamepad", settings.GamepadInvert))
                    SaveSetting(SavedSetting::GamepadInvert, settings, settingsFile, files);
            }
            break;
        case 3:
            if (gamepad.connected) {
                TableCell(1);
                // Ticked means the controller is ignored.
                bool inputOff = state.gamepadInputOff;
                // The state changes only when the checkbox reports a click; the value is edited
                // through a copy and then written back.
                if (SpacedCheckbox("Gamepad Input", inputOff))
                    state.gamepadInputOff = inputOff;
            }
            break;
        }
    }
    ImGui::EndTable();
}

} // namespace vantor
