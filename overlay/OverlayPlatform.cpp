#include "overlay/OverlayPlatform.h"

#include <imgui.h>

namespace vantor {

namespace {

// Virtual-key codes of the keys whose release the system may not report: of two shift keys
// held together, the first let go; a Windows key whose combination another program took.
constexpr struct {
    ImGuiKey key;
    int virtualKey;
} kUnreportedReleases[] = {
    {ImGuiKey_LeftShift, 0xA0},
    {ImGuiKey_RightShift, 0xA1},
    {ImGuiKey_LeftSuper, 0x5B},
    {ImGuiKey_RightSuper, 0x5C},
};

} // namespace

void OverlayPlatform::start(ImGuiIO& io, OverlayWindowQueries& window) {
    io.BackendPlatformName = "vantor_win32";
    // As Dear ImGui's own Win32 back-end says, so that it behaves alike; the tool also sets
    // ImGuiConfigFlags_NoMouseCursorChange, so no cursor shape is ever set.
    io.BackendFlags |= ImGuiBackendFlags_HasMouseCursors;
    ticksPerSecond_ = window.ticksPerSecond();
    if (ticksPerSecond_ <= 0)
        ticksPerSecond_ = 1;
    lastTicks_ = window.ticks();
    size_ = {};
    measure(window);
    cursorUnseen_ = true;
}

void OverlayPlatform::stop(ImGuiIO& io) {
    io.BackendPlatformName = nullptr;
    io.BackendFlags &= ~ImGuiBackendFlags_HasMouseCursors;
}

void OverlayPlatform::measure(OverlayWindowQueries& window) {
    PixelSize size;
    if (window.clientSize(size))
        size_ = size;
}

void OverlayPlatform::placeCursor(ImGuiIO& io, OverlayWindowQueries& window) {
    Point at;
    if (window.cursorInWindow(at))
        io.AddMousePosEvent(static_cast<float>(at.x), static_cast<float>(at.y));
}

void OverlayPlatform::newFrame(ImGuiIO& io, OverlayWindowQueries& window, OverlayInput& input) {
    const OverlayInput::WindowChange change = input.takeWindowChange();
    if (change.size)
        measure(window);
    cursorUnseen_ = cursorUnseen_ || change.cursor;
    // Asked only once the recorded events are all fed, so that no older movement follows it.
    if (cursorUnseen_ && input.pending() == 0) {
        placeCursor(io, window);
        cursorUnseen_ = false;
    }
    io.DisplaySize = ImVec2(static_cast<float>(size_.width), static_cast<float>(size_.height));

    const std::int64_t now = window.ticks();
    // Dear ImGui needs a step above zero; a clock that stood still or went back gives the least.
    io.DeltaTime = now > lastTicks_
                       ? static_cast<float>(now - lastTicks_) / static_cast<float>(ticksPerSecond_)
                       : 1e-6f;
    lastTicks_ = now;

    // The key state is asked only while Dear ImGui holds such a key down.
    for (const auto& k : kUnreportedReleases)
        if (ImGui::IsKeyDown(k.key) && !window.keyDown(k.virtualKey))
            io.AddKeyEvent(k.key, false);
}

} // namespace vantor
