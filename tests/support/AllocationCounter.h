#pragma once
// Counts heap allocations made through operator new, for tests of work that must not allocate
// (the per-frame steps). The test program replaces the global operator new to count.
#include <cstdint>

namespace vantor::test {

std::uint64_t AllocationCount();

} // namespace vantor::test
