/*
 * Draws the depth-of-field override tab. A checkbox switches dof.enabled, and five float fields
 * edit dof.values; the fields are disabled while the override is off. The Auto-focus box is saved
 * to the settings file when it changes. After a switch, the player camera's five host values are
 * zeroed one frame later, tracked through tab.dofToggledLastFrame.
 */
#include "overlay/VisualsTab.h"

#include "base/HostMemory.h"
#include "overlay/Widgets.h"
#include "settings/SettingsFile.h"

#include <imgui.h>

#include <array>

namespace vantor {

namespace {

void ClearCameraDepthOfField() {
    // The value-initialised array writes five zero floats starting at the camera's depth-of-field
    // offset.
    HostWrite(host::kPlayerCamera + host::kCameraDepthOfField, std::array<float, 5>{});
}

} // namespace

void DrawVisualsTab(DofOverride& dof, VisualsTabState& tab, ToolSettings& settings,
                    const IniDocument& settingsFile, FileSystem& files, float scale) {
    MoveCursorRight(250.0f * scale);
    // The camera is cleared in the first frame without a click after a switch: two switches in a
    // row clear it once.
    if (ImGui::Checkbox("Override visuals", &dof.enabled)) {
        // Only marked here; the clearing waits for a frame without a click.
        tab.dofToggledLastFrame = true;
    } else if (tab.dofToggledLastFrame) {
        ClearCameraDepthOfField();
        tab.dofToggledLastFrame = false;
    }
    MoveCursorDown(20.0f * scale);

    // Returning before BeginDisabled keeps the disabled push and EndTable from running without
    // their partners when the table is not drawn.
    if (!ImGui::BeginTable("VisualsTabTable", 3))
        return;
    ImGui::BeginDisabled(!dof.enabled);
    const float width = 200.0f * scale;
    ImGui::TableNextRow();
    TableCell(0);
    CaptionedFloatField("Depth of field", "##DepthOfField", dof.values.depthOfField, width);
    TableCell(1);
    CaptionedFloatField("Focal distance", "##FocalDistance", dof.values.focalDistance, width);
    TableCell(2);
    CaptionedFloatField("Target distance", "##TargetDistance", dof.values.targetDistance, width);
    ImGui::TableNextRow();
    TableCell(0);
    CaptionedFloatField("Dof falloff", "##DofFalloff", dof.values.falloff, width);
    TableCell(1);
    CaptionedFloatField("Dof max intensity", "##DofMaxIntensity", dof.values.maxIntensity, width);
    TableCell(2);
    PlainText("Auto-focus");
    if (ImGui::Checkbox("On the car##FocusOnCar", &settings.FocusOnCar))
        SaveSetting(SavedSetting::FocusOnCar, settings, settingsFile, files);
    ImGui::EndDisabled();
    ImGui::EndTable();
}

} // namespace vantor
