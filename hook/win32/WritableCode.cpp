/*
 * makeWritable sets every page touching a range to execute-read-write and records each changed
 * page's old protection. The destructor puts them back last to first, including after a
 * makeWritable that returned false.
 */
#include "hook/win32/WritableCode.h"

#include <windows.h>

namespace vantor::hook {

namespace {

std::uintptr_t PageSize() {
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    return si.dwPageSize;
}

bool IsWritable(std::uintptr_t page) {
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(reinterpret_cast<void*>(page), &info, sizeof info) != sizeof info ||
        info.State != MEM_COMMIT)
        return false;
    const DWORD writable =
        PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    return (info.Protect & writable) != 0;
}

} // namespace

WritableCode::~WritableCode() {
    for (auto p = changed_.rbegin(); p != changed_.rend(); ++p) {
        DWORD old = 0;
        // A size of 1 covers the whole page at base.
        VirtualProtect(reinterpret_cast<void*>(p->base), 1, p->oldProtection, &old);
    }
}

bool WritableCode::makeWritable(void* at, std::size_t size) {
    if (size == 0)
        return true;
    const std::uintptr_t pageSize = PageSize();
    // Masking rounds down to a page start, since page sizes are powers of two. For example, with
    // 4096-byte pages, at = 0x1FFE and size = 5 give first = 0x1000 and last = 0x2000, so two
    // pages.
    const auto first = reinterpret_cast<std::uintptr_t>(at) & ~(pageSize - 1);
    const auto last = (reinterpret_cast<std::uintptr_t>(at) + size - 1) & ~(pageSize - 1);
    for (std::uintptr_t page = first;; page += pageSize) {
        DWORD old = 0;
        if (VirtualProtect(reinterpret_cast<void*>(page), 1, PAGE_EXECUTE_READWRITE, &old))
            changed_.push_back({page, old});
        else if (!IsWritable(page))
            return false;
        if (page == last)
            return true;
    }
}

} // namespace vantor::hook
