#pragma once
// The platform side of an overlay frame: the display's size, the time step, the cursor's place
// where no recorded message has put it, and the releases of keys the system may not report.
//
// Each question to the window is a round trip to the display server under wine (the cursor's
// place and the foreground window cost milliseconds there), so the window is asked only when
// the answer may have changed: its size when a WM_SIZE was recorded or the overlay was hidden,
// the cursor when the overlay was hidden (its movements meanwhile went nowhere). Everything else
// comes from the messages OverlayInput feeds.
#include "base/Platform.h"
#include "overlay/OverlayBackend.h"
#include "overlay/OverlayInput.h"

#include <cstdint>

struct ImGuiIO;

namespace vantor {

// What the platform side asks of the game's window.
class OverlayWindowQueries {
public:
    virtual ~OverlayWindowQueries() = default;
    // The client area's size (GetClientRect); false, with out untouched, when it cannot be read.
    virtual bool clientSize(PixelSize& out) = 0;
    // The cursor in client coordinates while the window is the foreground one; false otherwise.
    virtual bool cursorInWindow(Point& out) = 0;
    // Whether a virtual key is down (GetKeyState), as this thread sees it.
    virtual bool keyDown(int virtualKey) = 0;
    // A monotonic clock (QueryPerformanceCounter) and its ticks per second.
    virtual std::int64_t ticks() = 0;
    virtual std::int64_t ticksPerSecond() = 0;
};

class OverlayPlatform {
public:
    // A new context: the window measured and the cursor placed once, the clock started.
    void start(ImGuiIO& io, OverlayWindowQueries& window);
    // Before ImGui::NewFrame, after the frame's recorded input was fed.
    void newFrame(ImGuiIO& io, OverlayWindowQueries& window, OverlayInput& input);
    void stop(ImGuiIO& io);

private:
    void measure(OverlayWindowQueries& window);
    void placeCursor(ImGuiIO& io, OverlayWindowQueries& window);

    PixelSize size_;
    std::int64_t lastTicks_ = 0;
    std::int64_t ticksPerSecond_ = 1;
    bool cursorUnseen_ = false; // the overlay was hidden and the cursor not yet placed since
};

} // namespace vantor
