#include "tests/support/HostMemoryMap.h"

#include "base/HostPages.h"

#include <atomic>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace vantor::test {

namespace {

// The stretch an UnreadableHostPages holds, for the native page check; empty when none.
std::atomic<HostAddr> unreadableBegin{0}, unreadableEnd{0};

bool MapOnce() {
    static const bool mapped = [] {
        void* want = HostPtr(kHostMemoryBegin);
        const std::size_t size = kHostMemoryEnd - kHostMemoryBegin;
#ifdef _WIN32
        // The test program's own .gamemem section lies there (see standin/GameMemorySection.cpp).
        DWORD old = 0;
        return VirtualProtect(want, size, PAGE_EXECUTE_READWRITE, &old) != 0;
#else
        void* got = mmap(want, size, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        return got == want;
#endif
    }();
    return mapped;
}

} // namespace

bool ResetHostMemory() {
    if (!MapOnce())
        return false;
    const std::size_t size = kHostMemoryEnd - kHostMemoryBegin;
#ifdef _WIN32
    std::memset(HostPtr(kHostMemoryBegin), 0, size);
#else
    // Dropping the pages gives zero pages back at the next touch, far cheaper than a memset.
    madvise(HostPtr(kHostMemoryBegin), size, MADV_DONTNEED);
#endif
    return true;
}

UnreadableHostPages::UnreadableHostPages(HostAddr begin, HostAddr end) : begin_(begin), end_(end) {
#ifdef _WIN32
    DWORD old = 0;
    made_ = VirtualProtect(HostPtr(begin_), end_ - begin_, PAGE_NOACCESS, &old) != 0;
#else
    // Truly unreadable too: a walk that read there without asking would fault.
    made_ = mprotect(HostPtr(begin_), end_ - begin_, PROT_NONE) == 0;
    unreadableBegin = begin_;
    unreadableEnd = end_;
#endif
}

UnreadableHostPages::~UnreadableHostPages() {
#ifdef _WIN32
    DWORD old = 0;
    VirtualProtect(HostPtr(begin_), end_ - begin_, PAGE_EXECUTE_READWRITE, &old);
#else
    unreadableBegin = unreadableEnd = 0;
    mprotect(HostPtr(begin_), end_ - begin_, PROT_READ | PROT_WRITE);
#endif
}

} // namespace vantor::test

#ifndef _WIN32
// Natively the host's memory is this map, so the page check answers from it: the range mapped,
// less the stretch made unreadable. (The Windows build asks the system, under wine as in the game.)
std::uint64_t vantor::HostReadableEnd(HostAddr page) {
    using namespace vantor::test;
    const HostAddr begin = unreadableBegin, end = unreadableEnd;
    if (!MapOnce() || page < kHostMemoryBegin || page >= kHostMemoryEnd ||
        (page >= begin && page < end))
        return page;
    return page < begin ? begin : kHostMemoryEnd;
}
#endif
