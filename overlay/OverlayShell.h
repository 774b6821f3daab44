#pragma once
// The pieces of the overlay window that every tab shares: the filled band of the banners, the tab
// buttons, the small popup windows, and the main window's flags. Each takes the scale and the
// state it acts on; sizes marked as scaled are multiplied by the effective UI scale
// (EffectiveUIScale), which the window computes once a frame. The window's tab and popup rows are
// here too, so that tests draw a tab or a popup as the window does.
#include "base/Version.h"
#include "overlay/FunctionRef.h"

#include <cstdint>

namespace vantor {

inline constexpr const char* kMainWindowName = VANTOR_TITLE;
inline constexpr int kTabCount = 6;

enum OverlayTab : std::int32_t {
    kTabCamera = 0,
    kTabTracks = 1,
    kTabVisuals = 2,
    kTabMaterials = 3,
    kTabMisc = 4,
    kTabAbout = 5,
};

// A tab of the main window: its button's label and the window's height while it is selected
// (scaled). In the order of OverlayTab.
struct TabPage {
    const char* label;
    float windowHeight;
};
inline constexpr TabPage kTabPages[kTabCount] = {
    {"CAMERA", 380.0f},    {"TRACKS", 490.0f}, {"VISUALS", 380.0f},
    {"MATERIALS", 800.0f}, {"MISC", 380.0f},   {"ABOUT", 380.0f},
};

// A small window of its own over the main window: its title and size (scaled).
struct PopupFrame {
    const char* title;
    float width, height;
};
inline constexpr PopupFrame kSavePopup = {"Save", 480.0f, 150.0f};
inline constexpr PopupFrame kLoadPopup = {"Load", 480.0f, 310.0f};
inline constexpr PopupFrame kRemoveTrackPopup = {"Remove track", 365.0f, 170.0f};
inline constexpr PopupFrame kMaterialResetPopup = {"Reset", 480.0f, 150.0f};

// Flags of the main window. The popups are ordinary windows, so while one is open a click on the
// (disabled) main window must not bring it to the front over the popup.
int MainWindowFlags(bool popupOpen);

// A filled band from the cursor across the window's content width, height x scale high, in a
// packed colour. The cursor does not move.
void DrawRule(unsigned colour, float height, float scale);

// Tab button `index` of the row of kTabCount: the buttons share the content width without gaps; the
// selected one is white with black text. A press selects it.
void TabButton(const char* label, int index, int& selectedTab, float scale);

// The popup's window with a white title banner and an "X" button that clears `open`; `body` draws
// its content in the body font. Nothing is drawn while `open` is false.
void DrawPopupWindow(const PopupFrame& popup, bool& open, FunctionRef body, float scale);

} // namespace vantor
