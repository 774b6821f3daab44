#pragma once
// The host's address range at its real addresses, for tests and benchmarks.
#include "base/HostMemory.h"

namespace vantor::test {

inline constexpr HostAddr kHostMemoryBegin = 0x401000;
inline constexpr HostAddr kHostMemoryEnd = 0xB80000;

// Maps (once per process) and zeroes the host range. Returns false if it cannot be had.
bool ResetHostMemory();

} // namespace vantor::test
