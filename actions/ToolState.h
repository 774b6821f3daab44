#pragma once
// Run-time state shared by the frame driver, the window procedure and the overlay.
#include "base/HostAddresses.h"
#include "base/Platform.h"
#include "base/Shared.h"

#include <cstdint>

namespace vantor {

struct SharedPoint {
    Shared<std::int32_t> x, y; // written field by field
    void set(Point p) {
        x = p.x;
        y = p.y;
    }
    Point get() const { return {x, y}; }
};

struct ToolState {
    Shared<bool> overlayVisible = false;
    Shared<bool> cameraEnabled = false;
    Shared<bool> gameSpeedOverride = false;
    Shared<bool> cameraSyncPending = true;
    Shared<bool> gamepadInputOff = false;
    Shared<bool> overlayInitialised = false;
    Shared<bool> windowProcInstalled = false;
    Shared<std::int32_t> windowWidth = 0;
    Shared<std::int32_t> windowHeight = 0;
    SharedPoint mouseAnchor;
    SharedPoint overlayCursorPos;
    Shared<bool> prevHostByteZero = false;
    bool mouseLookRan = true; // in the last frame; the frame after one without it re-anchors
    Shared<HostAddr> carPaintOverride = 0;   // host CarMaterial, 0 for none
    Shared<HostAddr> wheelPaintOverride = 0; // host CarMaterial, 0 for none
};

} // namespace vantor
