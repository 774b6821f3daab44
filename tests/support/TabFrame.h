#pragma once
// A tab body drawn as the overlay shell draws it, for tests that drive the tabs: in the main
// window of the shell's size, below the banner and the tab row, in the body font, disabled while a
// popup is open; then the popups, before the main window ends. Plain text is no item the recorder
// sees, so the frame's text is kept from Dear ImGui's text log, which a window's end closes.
#include "overlay/FunctionRef.h"
#include "tests/support/OverlayDriver.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantor::test {

// Where the shell starts a tab body, in window coordinates at scale 1: the tab row at 58, 40
// high, and 10 below it.
inline constexpr float kTabBodyTop = 108.0f;

struct TabFrame {
    float height = 380.0f; // of the main window, at scale 1
    float uiScale = 1.0f;
    std::function<bool()> popupOpen; // none: no popup is ever open
    bool logText = true;             // while Dear ImGui logs, its list clipper submits every row
    std::string text;                // the text the last frame drew while logged
};

// Logs the main window's text until the first window (an open combo, say) ends in it.
void DrawTabFrame(TabFrame& frame, FunctionRef body, FunctionRef popups);

// (Re)starts driver on frames that draw body and popups with DrawTabFrame, the fonts built at
// scale (which becomes frame's), and runs the first two frames.
void StartTabDriver(
    std::optional<OverlayDriver>& driver, TabFrame& frame, float scale, std::function<void()> body,
    std::function<void()> popups = [] {});

// DrawTabFrame at a fixed place, with no popup and no text log.
void DrawInTabWindow(FunctionRef body, float uiScale);

// Logs the current window's text into the frame's text until the window ends; for popup bodies.
void LogWindowText();

// Whether anything in the window's last frame was drawn in the packed colour.
bool DrewInColour(OverlayDriver& driver, std::string_view window, ImU32 colour);

} // namespace vantor::test
