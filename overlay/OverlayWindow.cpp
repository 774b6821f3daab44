// The overlay window: the banner, the row of tab buttons, the selected tab's body and the popups.
// Tabs and popups are rows of two tables; each row's function hands its body the records it
// edits.
#include "overlay/AboutTab.h"
#include "overlay/CameraTab.h"
#include "overlay/LayoutFile.h"
#include "overlay/MaterialsTab.h"
#include "overlay/MiscTab.h"
#include "overlay/Overlay.h"
#include "overlay/OverlayScale.h"
#include "overlay/OverlayShell.h"
#include "overlay/OverlayStyle.h"
#include "overlay/TrackPopups.h"
#include "overlay/TracksTab.h"
#include "overlay/VisualsTab.h"
#include "overlay/Widgets.h"

#include <imgui.h>

#include <iterator>

namespace vantor {

namespace {

constexpr float kBannerHeight = 50.0f; // scaled

struct TabRow {
    const char* label;
    float windowHeight; // scaled
    void (*draw)(OverlayRecords& r, float uiScale);
};

// In the order of OverlayTab. Each adapter hands its tab the records it edits.
constexpr TabRow kTabs[kTabCount] = {
    {"CAMERA", 380.0f,
     [](OverlayRecords& r, float uiScale) {
         DrawCameraTab(r.camera, r.settings, r.state, r.gamepad, r.settingsFile, r.platform,
                       uiScale);
     }},
    {"TRACKS", 450.0f,
     [](OverlayRecords& r, float uiScale) {
         DrawTracksTab(r.tracks, r.trackFiles, r.overlay.removeTrackPopupOpen, r.camera, r.state,
                       r.files, uiScale);
     }},
    {"VISUALS", 380.0f,
     [](OverlayRecords& r, float uiScale) { DrawVisualsTab(r.dof, r.overlay.visuals, uiScale); }},
    {"MATERIALS", 800.0f,
     [](OverlayRecords& r, float uiScale) {
         DrawMaterialsTab(r.materials, {r.state.carPaintOverride, r.state.wheelPaintOverride},
                          r.files, uiScale);
     }},
    {"MISC", 380.0f,
     [](OverlayRecords& r, float uiScale) {
         DrawMiscTab(r.tweaks, r.state.gameSpeedOverride, r.host, uiScale);
     }},
    {"ABOUT", 380.0f,
     [](OverlayRecords& r, float uiScale) {
         DrawAboutTab(r.settings.CommunityLink, r.platform, uiScale);
     }},
};

struct PopupRow {
    const char* title;
    bool& (*open)(OverlayRecords& r);
    void (*body)(OverlayRecords& r, float uiScale);
    float width, height; // scaled
};

constexpr PopupRow kPopups[] = {
    {"Save", [](OverlayRecords& r) -> bool& { return r.trackFiles.savePopupOpen; },
     [](OverlayRecords& r, float uiScale) {
         DrawSaveTrackPopup(r.tracks, r.trackFiles, r.files, uiScale);
     },
     480.0f, 150.0f},
    {"Load", [](OverlayRecords& r) -> bool& { return r.trackFiles.loadPopupOpen; },
     [](OverlayRecords& r, float uiScale) {
         DrawLoadTrackPopup(r.tracks, r.trackFiles, r.files, r.camera, uiScale);
     },
     480.0f, 310.0f},
    {"Remove track", [](OverlayRecords& r) -> bool& { return r.overlay.removeTrackPopupOpen; },
     [](OverlayRecords& r, float uiScale) {
         DrawRemoveTrackPopup(r.tracks, r.camera, r.overlay.removeTrackPopupOpen, uiScale);
     },
     365.0f, 170.0f},
    {"Reset", [](OverlayRecords& r) -> bool& { return r.materials.resetRequested; },
     [](OverlayRecords& r, float uiScale) { DrawMaterialResetPopup(r.materials, uiScale); }, 480.0f,
     150.0f},
};

constexpr const char* kWindowNames[] = {kMainWindowName, kPopups[0].title, kPopups[1].title,
                                        kPopups[2].title, kPopups[3].title};
static_assert(std::size(kWindowNames) == 1 + std::size(kPopups));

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

void DrawBanner(float scale) {
    static constexpr char kTitle[] = "VANTOR";
    DrawRule(kColourWhite, kBannerHeight, scale);
    ImGui::PushStyleColor(ImGuiCol_Text, kColourBlack);
    ImGui::PushFont(OverlayFont(kFontTitle));
    MoveCursorDown(12.0f * scale);
    ImGui::SetCursorPosX((ImGui::GetWindowWidth() - ImGui::CalcTextSize(kTitle).x) / 2.0f);
    ImGui::TextUnformatted(kTitle);
    ImGui::PopFont();
    ImGui::PopStyleColor();
}

} // namespace

std::span<const char* const> OverlayWindowNames() {
    return kWindowNames;
}

void DrawOverlay(OverlayRecords& r) {
    const float scale = EffectiveUIScale(r.settings.UIScale);
    OverlayState& overlay = r.overlay;
    // The height follows the tab the frame began with: a click resizes the next frame.
    const ImVec2 size(700.0f * scale, TabOf(overlay.selectedTab).windowHeight * scale);
    KeepWindowOnScreen(kMainWindowName, size.x, size.y, kBannerHeight * scale);
    ImGui::SetNextWindowSize(size, ImGuiCond_Always);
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
    TabOf(overlay.selectedTab).draw(r, r.settings.UIScale);
    ImGui::PopFont();
    ImGui::EndDisabled();

    for (const PopupRow& popup : kPopups)
        DrawPopupWindow(
            popup.title, popup.open(r), [&] { popup.body(r, r.settings.UIScale); }, popup.width,
            popup.height, scale);

    ImGui::End();
}

} // namespace vantor
