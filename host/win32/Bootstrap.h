#pragma once
#include <windows.h>

namespace vantor {

// The library's entry-point work: checks the host build, then starts the start-up thread.
BOOL AttachHandler(HMODULE module, DWORD reason);

// Body of the start-up thread: settings, code patches, wait for the device, detours.
void StartupThread();

} // namespace vantor
