#include "tests/support/OverlayTabWindow.h"

#include "overlay/OverlayFonts.h"
#include "overlay/OverlayScale.h"
#include "overlay/OverlayShell.h"

#include <imgui.h>

namespace vantor::test {

void DrawInTabWindow(FunctionRef body, float uiScale) {
    const float scale = EffectiveUIScale(uiScale);
    ImGui::SetNextWindowSize(ImVec2(700.0f * scale, 380.0f * scale), ImGuiCond_Always);
    ImGui::SetNextWindowPos(ImVec2(40.0f, 30.0f), ImGuiCond_Always);
    ImGui::Begin(kMainWindowName, nullptr, MainWindowFlags(false));
    ImGui::SetCursorPosY(kTabBodyTop * scale);
    ImGui::PushFont(OverlayFont(kFontBody));
    body();
    ImGui::PopFont();
    ImGui::End();
}

} // namespace vantor::test
