/*
 * PageBuffer takes memory straight from VirtualAlloc, so growing never goes through the heap.
 * reserve swaps the block for a larger one and copies the old contents across.
 */
#include "hook/win32/PageArray.h"

#include <windows.h>

#include <cstring>

namespace vantor::hook {

PageBuffer::~PageBuffer() {
    if (data_)
        VirtualFree(data_, 0, MEM_RELEASE);
}

bool PageBuffer::reserve(std::size_t bytes) {
    if (bytes <= capacity_)
        return true;
    void* grown = VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!grown)
        return false;
    if (data_) {
        std::memcpy(grown, data_, capacity_);
        VirtualFree(data_, 0, MEM_RELEASE);
    }
    MEMORY_BASIC_INFORMATION info{};
    VirtualQuery(grown, &info, sizeof info);
    data_ = grown;
    // For example, with 4096-byte pages a request for 5000 bytes gets an 8192-byte region, and
    // capacity becomes 8192.
    capacity_ = bytes > info.RegionSize ? bytes : info.RegionSize; // whole pages
    return true;
}

} // namespace vantor::hook
