#pragma once
// The tool's replacement of the host window's procedure: a thin Win32 shell around
// ToolWindowProc (host/Hotkeys.h).
#include "host/ToolState.h"
#include "host/WindowMessage.h"

namespace vantor {

// Replaces the procedure of `window` (the host's HWND) with the tool's, once per process (see
// state.windowProcInstalled). Each message goes to `overlay` first while the overlay is shown;
// every message the tool does not consume goes on to the previous procedure.
void InstallToolWindowProc(ToolState& state, void* window, OverlayMessageHandler overlay);

} // namespace vantor
