#pragma once
// Failure messages name a HookStatus ("target changed") instead of dumping its bytes.
#include "hook/Hook.h"

#include <ostream>

namespace vantor::hook {

inline void PrintTo(HookStatus status, std::ostream* os) {
    *os << HookStatusText(status) << " (" << static_cast<int>(status) << ")";
}

} // namespace vantor::hook
