#pragma once
// Window messages for the overlay in native tests: recorded as the window thread records them,
// with no modifier key held and the mouse capture left to nobody.
#include "base/WindowMessage.h"
#include "overlay/OverlayInput.h"

#include <imgui.h>

#include <cstdint>

namespace vantor::test {

inline void RecordOverlayMessage(const WindowMessage& message, OverlayInput& input) {
    input.record(message, HeldModifiers{});
}

// A new current Dear ImGui context to feed messages to: its default font built, no layout file.
inline ImGuiContext* CreateMessageContext() {
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->AddFontDefault();
    io.Fonts->Build();
    io.IniFilename = nullptr;
    return context;
}

// The lParam of a mouse message at (x, y) of the window.
inline std::intptr_t MouseAt(int x, int y) {
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y) & 0xFFFF) << 16 |
                                      (static_cast<std::uint32_t>(x) & 0xFFFF));
}

namespace wm {
inline constexpr std::uint32_t SetFocus = 0x0007, KillFocus = 0x0008;
inline constexpr std::uint32_t KeyDown = 0x0100, KeyUp = 0x0101, Char = 0x0102;
inline constexpr std::uint32_t SysKeyDown = 0x0104, SysKeyUp = 0x0105;
inline constexpr std::uint32_t MouseMove = 0x0200, LButtonDown = 0x0201, LButtonUp = 0x0202;
inline constexpr std::uint32_t RButtonDown = 0x0204, RButtonUp = 0x0205, MouseWheel = 0x020A;
inline constexpr std::uint32_t XButtonDown = 0x020B, XButtonUp = 0x020C;
} // namespace wm

} // namespace vantor::test
