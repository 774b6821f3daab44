#pragma once
// The library's process state in one place: the records, and what the Win32 shell around them
// keeps. Everything here lives as long as the library is mapped; only the records themselves are
// destroyed at unload, and `context` is null before they exist and after they are gone, in which
// case every hook and the window procedure pass the call straight on.
#include "base/WindowMessage.h"
#include "host/ToolContext.h"
#include "host/win32/CallGates.h"
#include "host/win32/Detours.h"
#include "overlay/win32/Win32OverlayBackend.h"

#include <windows.h>

namespace vantor {

struct ToolInstance {
    CallGateFlags callGate;         // first: HostCallGate's assembly reads it at fixed offsets
    HMODULE module = nullptr;       // this library, stored at attach (fonts from its resources)
    ToolContext* context = nullptr; // the records
    DetourTrampolines trampolines;  // set by the start-up thread before the detours are enabled
    WNDPROC previousWindowProc = nullptr; // the host window's, once the tool's replaced it
    OverlayMessageHandler overlayMessages = nullptr; // sees the window's messages first
    OverlayBackendsUp overlayBackends;               // which of Dear ImGui's two back-ends are up
};

ToolInstance& Instance();

} // namespace vantor
