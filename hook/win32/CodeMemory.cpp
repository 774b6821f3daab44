/*
 * Hands out fixed-size trampoline slots carved from executable pages, and tells whether an address
 * is executable and how many bytes from it can be read. Query is the test both share: the address
 * must be committed and neither guard nor no-access. Slots come from a free list that is refilled
 * a whole page at a time.
 */
#include "hook/win32/CodeMemory.h"

#include <windows.h>

namespace vantor::hook {

namespace {

constexpr DWORD kExecutable =
    PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
// Every executable protection can also be read.
constexpr DWORD kReadable = kExecutable | PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY;

bool Query(const void* p, MEMORY_BASIC_INFORMATION& info) {
    // VirtualQuery returns the number of bytes it filled in, so anything short of the whole
    // structure counts as failure.
    return VirtualQuery(p, &info, sizeof info) == sizeof info && info.State == MEM_COMMIT &&
           (info.Protect & (PAGE_GUARD | PAGE_NOACCESS)) == 0;
}

} // namespace

std::uint8_t* TrampolineMemory::allocate() {
    if (free_.empty()) {
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        auto* page = static_cast<std::uint8_t*>(
            VirtualAlloc(nullptr, si.dwPageSize, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
        if (!page)
            return nullptr;
        // Handed out from the start of the page upwards.
        for (std::size_t off = si.dwPageSize; off >= kSlotSize; off -= kSlotSize)
            free_.push_back(page + off - kSlotSize);
    }
    // The slots were pushed from the top of the page down, so the back of the list is the lowest
    // free address.
    std::uint8_t* slot = free_.back();
    free_.pop_back();
    return slot;
}

void TrampolineMemory::release(std::uint8_t* slot) {
    free_.push_back(slot);
}

bool IsExecutable(const void* p) {
    MEMORY_BASIC_INFORMATION info;
    return Query(p, info) && (info.Protect & kExecutable) != 0;
}

// Each query gives the readable region holding the next unread byte, and have jumps to that
// region's end. For example, if p lies 10 bytes before the end of a readable region and the next
// region is not committed, the first pass sets have to 10, the query at p + 10 fails, and 10 is
// returned.
std::size_t ReadableLength(const void* p, std::size_t wanted) {
    const auto* at = static_cast<const std::uint8_t*>(p);
    std::size_t have = 0;
    MEMORY_BASIC_INFORMATION info;
    while (have < wanted && Query(at + have, info) && (info.Protect & kReadable) != 0) {
        const auto* end = static_cast<const std::uint8_t*>(info.BaseAddress) + info.RegionSize;
        have = static_cast<std::size_t>(end - at);
    }
    // The last region usually ends past p + wanted.
    return have < wanted ? have : wanted;
}

} // namespace vantor::hook
