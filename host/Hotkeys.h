#pragma once
// Keyboard input from the host window's messages: the held-key table and the hotkey actions.
// The Win32 window procedure (host/win32) is a thin shell around ToolWindowProc.
#include "base/WindowMessage.h"
#include "host/ToolContext.h"
#include "overlay/Overlay.h"

#include <chrono>
#include <cstdint>

namespace vantor {

inline constexpr std::uint32_t kWmKeyDown = 0x0100;
inline constexpr std::uint32_t kWmKeyUp = 0x0101;
inline constexpr std::uint32_t kWmSysKeyDown = 0x0104;
inline constexpr std::uint32_t kWmSysKeyUp = 0x0105;

enum class MessageRoute {
    ConsumedByOverlay, // the window procedure returns 1 and nobody else sees the message
    PassOn,            // the host's previous window procedure gets it as well
};

// How long the window thread waits for the overlay's context while a frame holds it.
inline constexpr std::chrono::milliseconds kOverlayMessageWait{10};

// One message, seen before the host: the overlay first while it is shown (holding the context's
// lock, waited for at most kOverlayMessageWait), then key-down dispatch and key-up bookkeeping. Alt
// combinations (WM_SYSKEY*) are left alone. An exception ends the tool's part where it was thrown,
// and the message is passed on.
MessageRoute ToolWindowProc(ToolContext& ctx, const WindowMessage& message,
                            OverlayMessageHandler overlay) noexcept;

// One WM_KEYDOWN: every action bound to key fires in a fixed order, once per press (repeats of
// a held key do not fire again). The actions that touch the camera or the tracks are handed to
// the next frame.
void DispatchHotkey(ToolContext& ctx, std::uintptr_t key);

// On the rendering thread: runs the actions handed over since the last frame, press by press,
// in the dispatcher's order. Those blocked while a track plays are skipped when one plays as
// the press is taken up.
void RunPendingHotkeyActions(ToolContext& ctx);

} // namespace vantor
