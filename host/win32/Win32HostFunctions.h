#pragma once
#include "base/HostFunctions.h"

namespace vantor {

// The host's functions at their fixed addresses, with the host's calling conventions.
const HostFunctions& Win32HostFunctions();

} // namespace vantor
