#include "overlay/MiscTab.h"

#include "actions/ToolActions.h"
#include "base/HostMemory.h"
#include "overlay/Widgets.h"

#include <imgui.h>

#include <algorithm>

namespace vantor {

namespace {

// An empty line, so that a checkbox, slider or button sits level with the Force LOD combo below
// its caption.
void LineDown() {
    PlainText("");
}

void ForceLodCell(TweakState& tweaks) {
    int entry = tweaks.forceLodIndex;
    // The combo reports a change only when another entry is picked.
    if (CaptionedCombo("Force LOD", "##ForceLOD", entry, kForceLodEntries))
        ApplyForceLod(tweaks, entry);
}

// A slider as wide as its cell allows with its label beside it: at the default width the
// label would run past the cell's edge and be cut off.
bool CellSlider(const char* label, float& value) {
    ImGui::PushItemWidth(-(ImGui::CalcTextSize(label).x + ImGui::GetStyle().ItemInnerSpacing.x));
    const bool changed = SliderFloatField(label, value, 0.0f, 1.0f);
    ImGui::PopItemWidth();
    return changed;
}

void DrawHudCell() {
    LineDown();
    bool on = DrawHud();
    if (ImGui::Checkbox("Draw HUD", &on))
        ToggleHUD(); // the hotkey's action, so both switch the byte alike
}

void ForceRainCell() {
    bool on = ForceRain();
    if (ImGui::Checkbox("Force rain", &on))
        SetForceRain(on);
}

void GameSpeedCell(bool overridden) {
    ImGui::BeginDisabled(!overridden);
    LineDown();
    float speed = HostRead<float>(host::kGameSpeed);
    if (CellSlider("Game speed", speed))
        SetGameSpeed(speed);
    ImGui::EndDisabled();
}

// The time and its update rate live in an object the host may not have yet: without it both
// widgets show 0 and take no input.
void TimeCell(HostAddr timeObject) {
    ImGui::BeginDisabled(timeObject == 0);
    LineDown();
    float time = timeObject ? HostRead<float>(timeObject + host::kTimeOfDay) : 0.0f;
    if (CellSlider("Time", time) && timeObject)
        SetTimeOfDay(timeObject, time);
    ImGui::EndDisabled();
}

void UpdateRateCell(HostAddr timeObject, float scale) {
    ImGui::BeginDisabled(timeObject == 0);
    float rate = timeObject ? HostRead<float>(timeObject + host::kTimeUpdateRate) : 0.0f;
    if (CaptionedFloatField("Update rate", "##Updaterate", rate, 200.0f * scale) && timeObject)
        SetTimeUpdateRate(timeObject, rate);
    ImGui::EndDisabled();
}

} // namespace

void DrawMiscTab(TweakState& tweaks, Shared<bool>& gameSpeedOverride, const HostFunctions& host,
                 float scale) {
    if (!ImGui::BeginTable("MiscTabTable", 3))
        return;

    ImGui::TableNextRow();
    TableCell(0);
    ForceLodCell(tweaks);
    TableCell(1);
    DrawHudCell();
    TableCell(2);
    LineDown();
    MoveCursorRight(20.0f * scale);
    ForceRainCell();

    ImGui::TableNextRow();
    TableCell(0);
    LineDown();
    bool overridden = gameSpeedOverride;
    if (ImGui::Checkbox("Override game speed", &overridden))
        gameSpeedOverride = overridden; // the flag only: the host keeps its speed
    TableCell(1);
    GameSpeedCell(overridden);
    TableCell(2);
    LineDown();
    MoveCursorRight(20.0f * scale);
    // 120 wide unless its label needs more, so that the label is never cut off.
    const char* skids = "Remove tire skids";
    const float skidsWidth = ImGui::CalcTextSize(skids).x + 2.0f * ImGui::GetStyle().FramePadding.x;
    if (ImGui::Button(skids, ImVec2(std::max(120.0f * scale, skidsWidth), 30.0f * scale)))
        RemoveTireSkids(host);

    ImGui::TableNextRow();
    const HostAddr timeObject = TimeObject();
    TableCell(0);
    TimeCell(timeObject);
    TableCell(1);
    UpdateRateCell(timeObject, scale);

    ImGui::EndTable();
}

} // namespace vantor
