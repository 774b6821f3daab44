/*
 * Installs a malloc and free pair as Dear ImGui's allocator and bumps a process-wide atomic
 * counter on each allocation. Frees are not counted, so the count only grows.
 */
#include "tests/support/ImGuiAllocationCounter.h"

#include <imgui.h>

#include <atomic>
#include <cstdlib>

namespace vantor::test {

namespace {
std::atomic<std::uint64_t> allocations{0};

void* CountedAlloc(std::size_t size, void*) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void Free(void* block, void*) {
    std::free(block);
}
} // namespace

void CountImGuiAllocations() {
    ImGui::SetAllocatorFunctions(&CountedAlloc, &Free);
}

std::uint64_t ImGuiAllocationCount() {
    return allocations.load();
}

} // namespace vantor::test
