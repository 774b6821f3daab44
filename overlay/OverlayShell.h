#pragma once
// The pieces of the overlay window that every tab shares: the filled band of the banners, the tab
// buttons, the small popup windows, and the main window's flags. Each takes the scale and the
// state it acts on; sizes marked as scaled are multiplied by EffectiveUIScale(uiScale).
#include "host/Version.h"
#include "overlay/FunctionRef.h"

namespace vantor {

inline constexpr const char* kMainWindowName = VANTOR_TITLE;
inline constexpr int kTabCount = 6;

// Flags of the main window. The popups are ordinary windows, so while one is open a click on the
// (disabled) main window must not bring it to the front over the popup.
int MainWindowFlags(bool popupOpen);

// A filled band from the cursor across the window's content width, height x scale high, in a
// packed colour. The cursor does not move.
void DrawRule(unsigned colour, float height, float uiScale);

// Tab button `index` of the row of kTabCount: the buttons share the content width without gaps; the
// selected one is white with black text. A press selects it.
void TabButton(const char* label, int index, int& selectedTab, float uiScale);

// A small window with a white title banner and an "X" button that clears `open`; `body` draws its
// content in the body font. Nothing is drawn while `open` is false. Width and height are scaled.
void DrawPopupWindow(const char* title, bool& open, FunctionRef body, float width, float height,
                     float uiScale);

} // namespace vantor
