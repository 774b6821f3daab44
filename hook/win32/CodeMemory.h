#pragma once
// Executable memory for trampolines, and what can be learnt about code memory.
#include "hook/Trampoline.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantor::hook {

// Fixed-size slots for trampolines in executable pages. A 32-bit jump reaches every address,
// so the pages can lie anywhere. Pages are never given back: a trampoline in use must outlive
// the hook that jumps through it, and hooks live as long as the process.
class TrampolineMemory {
public:
    static constexpr std::size_t kSlotSize = kMaxTrampolineSize;

    std::uint8_t* allocate(); // nullptr when no memory can be had
    void release(std::uint8_t* slot);

private:
    std::vector<std::uint8_t*> free_;
};

bool IsExecutable(const void* p);

// How many of the `wanted` bytes from p can be read, across region boundaries.
std::size_t ReadableLength(const void* p, std::size_t wanted);

} // namespace vantor::hook
