#pragma once
#include <cstddef>

namespace vantor::bench {

// Heap allocations made by this process so far (global operator new replaced in the benchmark).
std::size_t AllocationCount();

} // namespace vantor::bench
