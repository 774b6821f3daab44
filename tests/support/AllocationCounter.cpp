/*
 * Replaces every global operator new and delete form so each allocation goes through one path that
 * counts it and can be made to fail. Allocate and AllocateAligned first ask RefuseWhenFailing,
 * which throws std::bad_alloc once a FailingAllocations has spent its grant. They then take memory
 * from malloc or the aligned allocator and count it in Counted, and the deletes hand each pointer
 * back to the matching free. The three atomics are the only shared state: AllocationCount reads
 * them, and FailingAllocations sets them.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Counts successful allocations only; refused or failed ones never reach the increment.
std::atomic<std::uint64_t> allocations{0};
std::atomic<bool> failing{false};
std::atomic<std::int64_t> granted{0};

void* Counted(void* p) {
    if (!p)
        throw std::bad_alloc();
    allocations.fetch_add(1, std::memory_order_relaxed);
    return p;
}

// fetch_sub returns the value before the decrement, so with allowed 2 the first two calls see 2
// and 1 and succeed, and the third sees 0 and throws; the grant keeps falling below zero after
// that.
void RefuseWhenFailing() {
    if (failing.load(std::memory_order_relaxed) &&
        granted.fetch_sub(1, std::memory_order_relaxed) <= 0)
        throw std::bad_alloc();
}

void* Allocate(std::size_t size) {
    RefuseWhenFailing();
    // A zero-byte request still takes one byte, so each new returns a distinct non-null pointer.
    return Counted(std::malloc(size ? size : 1));
}

void* AllocateAligned(std::size_t size, std::align_val_t a) {
    RefuseWhenFailing();
    const auto alignment = static_cast<std::size_t>(a);
#ifdef _WIN32
    return Counted(_aligned_malloc(size ? size : 1, alignment));
#else
    // aligned_alloc wants a size that is a multiple of the alignment: size 40 with alignment 32
    // gives (1 + 1) * 32 = 64, and size 64 gives (2 + 1) * 32 = 96.
    return Counted(std::aligned_alloc(alignment, (size / alignment + 1) * alignment));
#endif
}

void FreeAligned(void* p) {
#ifdef _WIN32
    _aligned_free(p);
#else
    std::free(p);
#endif
}
} // namespace

std::uint64_t vantor::test::AllocationCount() {
    return allocations.load();
}

vantor::test::FailingAllocations::FailingAllocations(std::uint64_t allowed) {
    granted.store(static_cast<std::int64_t>(allowed));
    failing.store(true);
}

vantor::test::FailingAllocations::~FailingAllocations() {
    failing.store(false);
}

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return AllocateAligned(size, a);
}
// The nothrow forms too: left to the library, they would allocate where these deletes free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, a);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, a);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    FreeAligned(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    FreeAligned(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    FreeAligned(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    FreeAligned(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    FreeAligned(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    FreeAligned(p);
}
