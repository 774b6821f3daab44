#pragma once
// The tool's replacement of the host window's procedure: a thin Win32 shell around
// ToolWindowProc (host/Hotkeys.h).

namespace vantor {

// Replaces the procedure of `window` (the host's HWND) with the tool's. Each message is recorded
// for the overlay while it is shown and seen by the hotkeys, then goes on to the procedure
// replaced. Called once per process (InitOverlay).
void InstallToolWindowProc(void* window);

} // namespace vantor
