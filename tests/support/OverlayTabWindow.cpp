/*
 * Pins the tab frame's window at (40, 30) on every frame and draws the body at the effective
 * scale, with no popup and text logging off.
 */
#include "tests/support/OverlayTabWindow.h"

#include "overlay/OverlayScale.h"
#include "tests/support/TabFrame.h"

#include <imgui.h>

namespace vantor::test {

void DrawInTabWindow(FunctionRef body, float uiScale) {
    TabFrame frame;
    frame.uiScale = EffectiveUIScale(uiScale);
    frame.logText = false;
    ImGui::SetNextWindowPos(ImVec2(40.0f, 30.0f), ImGuiCond_Always);
    DrawTabFrame(frame, body, [] {});
}

} // namespace vantor::test
