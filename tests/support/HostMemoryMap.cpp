#include "tests/support/HostMemoryMap.h"

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace vantor::test {

namespace {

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
    made_ = mprotect(HostPtr(begin_), end_ - begin_, PROT_NONE) == 0;
#endif
}

UnreadableHostPages::~UnreadableHostPages() {
#ifdef _WIN32
    DWORD old = 0;
    VirtualProtect(HostPtr(begin_), end_ - begin_, PAGE_EXECUTE_READWRITE, &old);
#else
    mprotect(HostPtr(begin_), end_ - begin_, PROT_READ | PROT_WRITE);
#endif
}

} // namespace vantor::test
