// The page check of the DLL: the system's own account of the game's pages.
#include "base/HostMemory.h"
#include "base/HostPages.h"

#include <windows.h>

namespace vantor {

// One query answers for the whole region of like pages that the page begins.
std::uint64_t HostReadableEnd(HostAddr page) {
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(HostPtr(page), &info, sizeof info) != sizeof info)
        return page;
    constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY |
                                PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    if (info.State != MEM_COMMIT || (info.Protect & kReadable) == 0 ||
        (info.Protect & (PAGE_GUARD | PAGE_NOACCESS)) != 0)
        return page;
    return reinterpret_cast<std::uintptr_t>(info.BaseAddress) + std::uint64_t{info.RegionSize};
}

} // namespace vantor
