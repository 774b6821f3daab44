/*
 * Draws the pieces every tab shares with Dear ImGui calls. DrawRule and TabButton measure the
 * current window, as its width minus its horizontal padding, so they must run between that
 * window's Begin and End. DrawPopupWindow opens its own window and places a banner, title, close
 * button and the caller's body inside it. Each function pops every colour and font it pushes
 * before it returns.
 */
#include "overlay/OverlayShell.h"

#include "overlay/LayoutFile.h"
#include "overlay/OverlayFonts.h"
#include "overlay/OverlayStyle.h"
#include "overlay/Widgets.h"

#include <imgui.h>

namespace vantor {

namespace {

// Scaled: the popup's white banner height, also passed to KeepWindowOnScreen along with the
// popup's size.
constexpr float kPopupBannerHeight = 24.0f; // scaled

// The width between the left and right padding: a 700-wide window with padding 8 gives 684.
float ContentWidth() {
    return ImGui::GetWindowWidth() - 2.0f * ImGui::GetStyle().WindowPadding.x;
}
} // namespace

int MainWindowFlags(bool popupOpen) {
    const int flags =
        ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar;
    // NoBringToFrontOnFocus is added only while a popup is open; otherwise a click raises the main
    // window as usual.
    return popupOpen ? flags | ImGuiWindowFlags_NoBringToFrontOnFocus : flags;
}

void DrawRule(unsigned colour, float height, float scale) {
    const ImVec2 from = ImGui::GetCursorScreenPos();
    // The band ends one content width right of the cursor, so a band started at the left padding
    // stops at the right padding.
    const ImVec2 to(from.x + ContentWidth(), from.y + height * scale);
    ImGui::GetWindowDrawList()->AddRectFilled(from, to, colour);
}

void TabButton(const char* label, int index, int& selectedTab, float scale) {
    // Six buttons split the content width: 684 gives 114 each, and button 2 starts at 228 plus the
    // left padding.
    const float width = ContentWidth() / kTabCount;
    // Buttons after the first are placed at an x measured from the window's left edge rather than
    // after the previous item, so no item spacing opens a gap between them.
    if (index != 0)
        ImGui::SameLine(index * width + ImGui::GetStyle().WindowPadding.x);
    const bool selected = selectedTab == index;
    ImGui::PushStyleColor(ImGuiCol_Button, selected ? kColourWhite : kColourBlack);
    ImGui::PushStyleColor(ImGuiCol_Text, selected ? kColourBlack : kColourWhite);
    const bool pressed = ImGui::Button(label, ImVec2(width, 40.0f * scale));
    // The colours were chosen before the press, so a newly pressed button shows as selected only
    // from the next frame.
    ImGui::PopStyleColor(2);
    if (pressed)
        selectedTab = index;
}

void DrawPopupWindow(const PopupFrame& popup, bool& open, FunctionRef body, float scale) {
    if (!open)
        return;
    const char* title = popup.title;
    const float width = popup.width, height = popup.height;
    KeepWindowOnScreen(title, width * scale, height * scale, kPopupBannerHeight * scale);
    // The size is set every frame with ImGuiCond_Always, so the popup follows the scale and cannot
    // keep another size.
    ImGui::SetNextWindowSize(ImVec2(width * scale, height * scale), ImGuiCond_Always);
    // With NoTitleBar no title-bar close button is drawn for `open`, so the X button below is what
    // clears it.
    ImGui::Begin(title, &open,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                     ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                     ImGuiWindowFlags_NoCollapse);
    // The band leaves the cursor where it was, so the title starts 2 scaled units in from the
    // band's top-left corner.
    DrawRule(kColourWhite, kPopupBannerHeight, scale);
    MoveCursorDown(2.0f * scale);
    MoveCursorRight(2.0f * scale);

    ImGui::PushFont(OverlayFont(kFontSmall));
    ImGui::PushStyleColor(ImGuiCol_Text, kColourBlack);
    ImGui::TextUnformatted(title); // a title is text, never a format
    ImGui::PopStyleColor();
    ImGui::PopFont();

    // The X button sits 30 scaled units left of the right edge: at width 480 and scale 1 it spans
    // 450 to 470.
    ImGui::SameLine((width - 30.0f) * scale);
    if (ImGui::Button("X", ImVec2(20.0f * scale, 20.0f * scale)))
        open = false;

    // The body begins 15 scaled units below the title line, clear of the banner.
    MoveCursorDown(15.0f * scale);
    ImGui::PushFont(OverlayFont(kFontBody));
    body();
    ImGui::PopFont();
    ImGui::End();
}

} // namespace vantor
