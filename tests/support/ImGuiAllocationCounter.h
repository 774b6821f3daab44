#pragma once
// Counts the heap allocations Dear ImGui makes through its own allocator functions, which the
// operator new counter does not see.
#include <cstdint>

namespace vantor::test {

// Routes Dear ImGui's allocations through a counter (malloc and free underneath, so blocks from
// before stay valid). Idempotent.
void CountImGuiAllocations();
std::uint64_t ImGuiAllocationCount();

} // namespace vantor::test
