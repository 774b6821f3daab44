// The overlay window: the banner, the row of tab buttons, the selected tab's body and the popups.
// Tabs and popups are rows of two tables; each row's function hands its body the records it
// edits.
#include "overlay/Overlay.h"
#include "overlay/OverlayScale.h"
#include "overlay/OverlayShell.h"
#include "overlay/OverlayStyle.h"

#include <imgui.h>

namespace vantor {

namespace {

struct TabRow {
    const char* label;
    float windowHeight;                             // scaled
    void (*draw)(OverlayRecords& r, float uiScale); // null: the tab has no body yet
};

// In the order of OverlayTab.
constexpr TabRow kTabs[kTabCount] = {
    {"CAMERA", 380.0f, nullptr},    {"TRACKS", 450.0f, nullptr}, {"VISUALS", 380.0f, nullptr},
    {"MATERIALS", 800.0f, nullptr}, {"MISC", 380.0f, nullptr},   {"ABOUT", 380.0f, nullptr},
};

struct PopupRow {
    const char* title;
    bool& (*open)(OverlayRecords& r);
    void (*body)(OverlayRecords& r, float uiScale); // null: the popup has no body yet
    float width, height;                            // scaled
};

constexpr PopupRow kPopups[] = {
    {"Save", [](OverlayRecords& r) -> bool& { return r.trackFiles.savePopupOpen; }, nullptr, 480.0f,
     150.0f},
    {"Load", [](OverlayRecords& r) -> bool& { return r.trackFiles.loadPopupOpen; }, nullptr, 480.0f,
     310.0f},
    {"Remove track", [](OverlayRecords& r) -> bool& { return r.overlay.removeTrackPopupOpen; },
     nullptr, 365.0f, 170.0f},
    {"Reset", [](OverlayRecords& r) -> bool& { return r.materials.resetRequested; }, nullptr,
     480.0f, 150.0f},
};

// Any other value shows the Camera tab.
const TabRow& TabOf(std::int32_t selected) {
    return selected > kTabCamera && selected < kTabCount ? kTabs[selected] : kTabs[kTabCamera];
}

bool AnyPopupOpen(OverlayRecords& r) {
    for (const PopupRow& popup : kPopups)
        if (popup.open(r))
            return true;
    return false;
}

void MoveCursorDown(float amount) {
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + amount);
}

void DrawBanner(float scale) {
    static constexpr char kTitle[] = "VANTOR";
    DrawRule(kColourWhite, 50.0f, scale);
    ImGui::PushStyleColor(ImGuiCol_Text, kColourBlack);
    ImGui::PushFont(OverlayFont(kFontTitle));
    MoveCursorDown(12.0f * scale);
    ImGui::SetCursorPosX((ImGui::GetWindowWidth() - ImGui::CalcTextSize(kTitle).x) / 2.0f);
    ImGui::TextUnformatted(kTitle);
    ImGui::PopFont();
    ImGui::PopStyleColor();
}

} // namespace

void DrawOverlay(OverlayRecords& r) {
    const float scale = EffectiveUIScale(r.settings.UIScale);
    OverlayState& overlay = r.overlay;
    // The height follows the tab the frame began with: a click resizes the next frame.
    ImGui::SetNextWindowSize(
        ImVec2(700.0f * scale, TabOf(overlay.selectedTab).windowHeight * scale), ImGuiCond_Always);
    const bool popupOpen = AnyPopupOpen(r);
    if (!ImGui::Begin(kMainWindowName, nullptr, MainWindowFlags(popupOpen))) {
        ImGui::End();
        return;
    }

    ImGui::BeginDisabled(popupOpen);
    DrawBanner(scale);
    ImGui::SetCursorPosY(58.0f * scale);
    ImGui::PushFont(OverlayFont(kFontTab));
    int selected = overlay.selectedTab;
    for (int i = 0; i < kTabCount; ++i)
        TabButton(kTabs[i].label, i, selected, scale);
    ImGui::PopFont();
    // While a track plays the Tracks tab stays whatever was clicked.
    overlay.selectedTab = r.tracks.playing ? kTabTracks : selected;

    ImGui::PushFont(OverlayFont(kFontBody));
    MoveCursorDown(10.0f * scale);
    if (const TabRow& tab = TabOf(overlay.selectedTab); tab.draw)
        tab.draw(r, r.settings.UIScale);
    ImGui::PopFont();
    ImGui::EndDisabled();

    for (const PopupRow& popup : kPopups)
        DrawPopupWindow(
            popup.title, popup.open(r),
            [&] {
                if (popup.body)
                    popup.body(r, r.settings.UIScale);
            },
            popup.width, popup.height, scale);

    ImGui::End();
}

} // namespace vantor
