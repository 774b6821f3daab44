#pragma once
#include "host/ToolContext.h"

namespace vantor {

// The library's one set of process-wide records, created at load, with the Win32 platform.
ToolContext& Tool();

} // namespace vantor
