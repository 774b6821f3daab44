#pragma once
#include "host/HostFunctions.h"

namespace vantor {

// The host's functions at their fixed addresses, with the host's calling conventions.
const HostFunctions& Win32HostFunctions();

// The way to the host's own camera-matrix function once it is detoured: the trampoline the
// detour module returns when it hooks 0x4822F0.
void SetCameraMatrixTrampoline(void* trampoline);

} // namespace vantor
