// The overlay window: the banner, the row of tab buttons, the selected tab's body and the popups.
// Tabs and popups are rows of two tables; each row's function hands its body the records it
// edits.
#include "overlay/OverlayWindow.h"
#include "overlay/AboutTab.h"
#include "overlay/CameraTab.h"
#include "overlay/LayoutFile.h"
#include "overlay/MaterialsTab.h"
#include "overlay/MiscTab.h"
#include "overlay/OverlayScale.h"
#include "overlay/OverlayShell.h"
#include "overlay/OverlayStyle.h"
#include "overlay/PathPreview.h"
#include "overlay/RenderControls.h"
#include "overlay/TrackPopups.h"
#include "overlay/TracksTab.h"
#include "overlay/VisualsTab.h"
#include "overlay/Widgets.h"

#include <imgui.h>

#include <iterator>

namespace vantor {

namespace {

// Scaled: the white banner's height, also passed to KeepWindowOnScreen for the main window.
constexpr float kBannerHeight = 50.0f; // scaled

// A tab's page, which holds its label and height, and the function that draws its body. Heights
// are read through the reference into kTabPages.
struct TabRow {
    const TabPage& page;
    void (*draw)(OverlayRecords& r, float scale);
};

// In the order of OverlayTab. Each adapter hands its tab the records it edits.
constexpr TabRow kTabs[kTabCount] = {
    {kTabPages[kTabCamera],
     [](OverlayRecords& r, float scale) {
         DrawCameraTab(r.camera, r.settings, r.state, r.gamepad, r.settingsFile, r.files, scale);
     }},
    {kTabPages[kTabTracks],
     [](OverlayRecords& r, float scale) {
         DrawTracksTab(r.tracks, r.trackFiles, r.overlay.removeTrackPopupOpen, r.camera, r.state,
                       r.dof, r.files, r.settings, r.settingsFile, scale);
         // The Tracks tab draws the render controls under its own body.
         DrawRenderControls(r.capture, r.tracks, r.camera, r.state, r.settings, r.platform, r.files,
                            scale);
     }},
    {kTabPages[kTabVisuals],
     [](OverlayRecords& r, float scale) {
         DrawVisualsTab(r.dof, r.overlay.visuals, r.settings, r.settingsFile, r.files, scale);
     }},
    {kTabPages[kTabMaterials],
     [](OverlayRecords& r, float scale) {
         DrawMaterialsTab(r.materials, {r.state.carPaintOverride, r.state.wheelPaintOverride},
                          r.files, scale);
     }},
    {kTabPages[kTabMisc],
     [](OverlayRecords& r, float scale) {
         DrawMiscTab(r.tweaks, r.state.gameSpeedOverride, r.host, scale);
     }},
    {kTabPages[kTabAbout],
     [](OverlayRecords& r, float scale) {
         DrawAboutTab(r.settings.CommunityLink, r.overlay.linkRequested, scale);
     }},
};

// A popup's frame, an accessor returning its open flag by reference so the X button can clear the
// record itself, and its body.
struct PopupRow {
    const PopupFrame& frame;
    bool& (*open)(OverlayRecords& r);
    void (*body)(OverlayRecords& r, float scale);
};

constexpr PopupRow kPopups[] = {
    {kSavePopup, [](OverlayRecords& r) -> bool& { return r.trackFiles.savePopupOpen; },
     [](OverlayRecords& r, float scale) {
         DrawSaveTrackPopup(r.tracks, r.trackFiles, r.files, scale);
     }},
    {kLoadPopup, [](OverlayRecords& r) -> bool& { return r.trackFiles.loadPopupOpen; },
     [](OverlayRecords& r, float scale) {
         DrawLoadTrackPopup(r.tracks, r.trackFiles, r.files, r.camera, scale);
     }},
    {kRemoveTrackPopup, [](OverlayRecords& r) -> bool& { return r.overlay.removeTrackPopupOpen; },
     [](OverlayRecords& r, float scale) {
         DrawRemoveTrackPopup(r.tracks, r.camera, r.overlay.removeTrackPopupOpen, scale);
     }},
    {kMaterialResetPopup, [](OverlayRecords& r) -> bool& { return r.materials.resetRequested; },
     [](OverlayRecords& r, float scale) { DrawMaterialResetPopup(r.materials, scale); }},
};

// Names of every window the layout file keeps: the main window first, then each popup's title in
// kPopups order. The static_assert fails when a popup is added to only one of the two lists.
constexpr const char* kWindowNames[] = {kMainWindowName, kSavePopup.title, kLoadPopup.title,
                                        kRemoveTrackPopup.title, kMaterialResetPopup.title};
static_assert(std::size(kWindowNames) == 1 + std::size(kPopups));

// Any other value shows the Camera tab.
const TabRow& TabOf(std::int32_t selected) {
    // A stale or hand-edited value such as -1 or 6 shows Camera instead of indexing past the
    // table.
    return selected > kTabCamera && selected < kTabCount ? kTabs[selected] : kTabs[kTabCamera];
}

// True when any popup's flag is set; the main window is then disabled and kept from rising on
// focus.
bool AnyPopupOpen(OverlayRecords& r) {
    for (const PopupRow& popup : kPopups)
        if (popup.open(r))
            return true;
    return false;
}

void DrawBanner(float scale) {
    static constexpr char kTitle[] = "VANTOR";
    // The band leaves the cursor in place, so the title is drawn over it, 12 scaled units down.
    DrawRule(kColourWhite, kBannerHeight, scale);
    ImGui::PushStyleColor(ImGuiCol_Text, kColourBlack);
    ImGui::PushFont(OverlayFont(kFontTitle));
    MoveCursorDown(12.0f * scale);
    // Centred: 700 wide with a 200-wide title gives x 250.
    ImGui::SetCursorPosX((ImGui::GetWindowWidth() - ImGui::CalcTextSize(kTitle).x) / 2.0f);
    ImGui::TextUnformatted(kTitle);
    ImGui::PopFont();
    ImGui::PopStyleColor();
}

// The current track's path under the windows, projected as the game's picture is.
void DrawPath(OverlayRecords& r, float scale) {
    CameraTrack* track = r.tracks.currentTrackRef();
    // Nothing is drawn when the setting is off or there is no current track.
    if (!r.settings.ShowPath || !track)
        return;
    // Built from the shown view and the back buffer size, which RunOverlayFrame stores before each
    // frame.
    const ScreenProjection projection =
        ProjectionOf(r.shownView, static_cast<float>(r.backBuffer.width),
                     static_cast<float>(r.backBuffer.height));
    ImGui::PushFont(OverlayFont(kFontBody));
    // The background draw list puts the path beneath every Dear ImGui window.
    DrawTrackPath(*ImGui::GetBackgroundDrawList(), *track, r.tracks.selectedNode, projection, scale,
                  r.overlay.path);
    ImGui::PopFont();
}

} // namespace

std::span<const char* const> OverlayWindowNames() {
    // The table is static, so the span stays valid for the whole process.
    return kWindowNames;
}

void DrawOverlay(OverlayRecords& r) {
    // The one place a frame turns the setting into the scale every size is multiplied by.
    const float scale = EffectiveUIScale(r.settings.UIScale);
    OverlayState& overlay = r.overlay;
    // The path is drawn first, whether or not the main window turns out visible.
    DrawPath(r, scale);
    // The height follows the tab the frame began with: a click resizes the next frame.
    float height = TabOf(overlay.selectedTab).page.windowHeight;
    // Only the Tracks tab grows with its contents: 490 plus its extra height, then times the
    // scale.
    if (overlay.selectedTab == kTabTracks)
        height += TracksTabExtraHeight(r.tracks);
    // Always 700 units wide: at scale 1.5 the Camera tab is 1050 by 570.
    const ImVec2 size(700.0f * scale, height * scale);
    KeepWindowOnScreen(kMainWindowName, size.x, size.y, kBannerHeight * scale);
    ImGui::SetNextWindowSize(size, ImGuiCond_Always);
    // Checked before Begin because the window's flags depend on it.
    const bool popupOpen = AnyPopupOpen(r);
    // When Begin reports nothing to draw, End must still be called; the popups are skipped for
    // this frame.
    if (!ImGui::Begin(kMainWindowName, nullptr, MainWindowFlags(popupOpen))) {
        ImGui::End();
        return;
    }

    // All of the main window's content is disabled while a popup is open. EndDisabled comes before
    // the popups so they stay usable.
    ImGui::BeginDisabled(popupOpen);
    DrawBanner(scale);
    // The tab row starts at 58 scaled units, just under the 50-unit banner.
    ImGui::SetCursorPosY(58.0f * scale);
    ImGui::PushFont(OverlayFont(kFontTab));
    // The buttons write a local copy, and the stored tab is set once, after the whole row.
    int selected = overlay.selectedTab;
    for (int i = 0; i < kTabCount; ++i)
        TabButton(kTabPages[i].label, i, selected, scale);
    ImGui::PopFont();
    // While a track plays the Tracks tab stays whatever was clicked.
    overlay.selectedTab = r.tracks.playing ? kTabTracks : selected;

    ImGui::PushFont(OverlayFont(kFontBody));
    MoveCursorDown(10.0f * scale);
    // The body follows the possibly new tab, while the height set before Begin still follows the
    // old one.
    TabOf(overlay.selectedTab).draw(r, scale);
    ImGui::PopFont();
    ImGui::EndDisabled();

    // Each popup is begun inside the main window's Begin/End but is its own window. Its flag is
    // passed by reference, so the X button clears the record directly.
    for (const PopupRow& popup : kPopups)
        DrawPopupWindow(
            popup.frame, popup.open(r), [&] { popup.body(r, scale); }, scale);

    ImGui::End();
}

} // namespace vantor
