#pragma once
// Keyboard input from the host window's messages: the held-key table and the hotkey actions.
// The Win32 window procedure (host/win32) is a thin shell around ToolWindowProc.
#include "base/WindowMessage.h"
#include "host/ToolContext.h"
#include "overlay/OverlayInput.h"

#include <cstdint>

namespace vantor {

inline constexpr std::uint32_t kWmKillFocus = 0x0008;
inline constexpr std::uint32_t kWmKeyDown = 0x0100;
inline constexpr std::uint32_t kWmKeyUp = 0x0101;
inline constexpr std::uint32_t kWmSysKeyDown = 0x0104;
inline constexpr std::uint32_t kWmSysKeyUp = 0x0105;

// One message, seen before the host, which then gets it as well: recorded for the overlay while
// it is shown (never waiting for a frame), then key-down dispatch and the held-key table. A key
// released with Alt down (WM_SYSKEYUP) is released in the table too, and losing the focus releases
// every key, since their releases then go to another window; Alt combinations fire no hotkey. An
// exception ends the tool's part where it was thrown.
void ToolWindowProc(ToolContext& ctx, const WindowMessage& message,
                    OverlayMessageRecorder overlay) noexcept;

// One WM_KEYDOWN: every action bound to key fires in a fixed order, once per press (repeats of
// a held key do not fire again). The actions that touch the camera or the tracks are handed to
// the next frame.
void DispatchHotkey(ToolContext& ctx, std::uintptr_t key);

// On the rendering thread: runs the actions handed over since the last frame, press by press,
// in the dispatcher's order. Those blocked while a track plays are skipped when one plays as
// the press is taken up.
void RunPendingHotkeyActions(ToolContext& ctx);

} // namespace vantor
