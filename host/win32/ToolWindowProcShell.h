#pragma once
#include "host/ToolContext.h"

#include <windows.h>

namespace vantor {

// The overlay's Win32 message handler (the Dear ImGui Win32 back-end's).
using OverlayWndProc = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// Replaces the procedure of the host window with the tool's, once per process; every message the
// tool does not consume goes on to the previous procedure.
void InstallToolWindowProc(ToolContext& ctx, HWND window, OverlayWndProc overlay);

} // namespace vantor
