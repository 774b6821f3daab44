#pragma once
// Counts heap allocations made through operator new, for tests of work that must not allocate
// (the per-frame steps). The test program replaces the global operator new to count.
#include <cstdint>

namespace vantor::test {

std::uint64_t AllocationCount();

// While it lives, operator new grants `allowed` more allocations and then fails with
// std::bad_alloc, as a full address space would: for the paths that must survive that.
class FailingAllocations {
public:
    explicit FailingAllocations(std::uint64_t allowed);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

} // namespace vantor::test
