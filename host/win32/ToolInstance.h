#pragma once
// The library's process state in one place: the records, and what the Win32 shell around them
// keeps. Everything here lives as long as the library is mapped; only the records themselves are
// destroyed at unload, and `context` is null before they exist and after they are gone, in which
// case every hook and the window procedure pass the call straight on.
#include "host/ToolContext.h"
#include "host/WindowMessage.h"
#include "host/win32/CallGates.h"
#include "host/win32/Detours.h"

#include <windows.h>

namespace vantor {

struct ToolInstance {
    CallGateFlags callGate;         // first: HostCallGate's assembly reads it at fixed offsets
    HMODULE module = nullptr;       // this library, stored at attach (fonts from its resources)
    ToolContext* context = nullptr; // the records
    DetourTrampolines trampolines;  // set by the start-up thread before the detours are enabled
    WNDPROC previousWindowProc = nullptr; // the host window's, once the tool's replaced it
    OverlayMessageHandler overlayMessages = nullptr; // sees the window's messages first
    // Which of the overlay's back-ends (Win32 platform, Direct3D 9 renderer) are up, so that a
    // teardown undoes exactly what an initialisation did.
    struct {
        bool platform = false;
        bool renderer = false;
    } overlayBackends;
};

ToolInstance& Instance();

} // namespace vantor
