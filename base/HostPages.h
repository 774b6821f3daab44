#pragma once
// Whether host memory may be read before the tool follows a link the game stores: a link can
// point at memory the game has freed or never had, and a read there would end the game.
#include "base/HostAddresses.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vantor {

inline constexpr HostAddr kHostPageSize = 0x1000;

// Where the run of committed, readable pages that begins at `page` (a multiple of kHostPageSize)
// ends now; `page` itself when that page cannot be read. The DLL asks the system, which answers
// for a whole region at once (base/win32); natively, where the host's memory is the tests' map,
// the map answers (tests/support/HostMemoryMap.cpp).
std::uint64_t HostReadableEnd(HostAddr page);

// The answers for one walk over host memory: memory found readable is not asked about again
// while the walk runs, and never across walks (the game frees and maps memory between frames).
// Allocates nothing.
class HostPageCache {
public:
    // Whether every page of [address, address + size) is readable; false for a range past the
    // end of the 32-bit address space.
    bool readable(HostAddr address, std::uint32_t size);

private:
    struct Stretch {
        std::uint64_t begin = 0, end = 0; // readable; empty until filled
    };
    static constexpr std::size_t kStretches = 16; // more regions than the game's list spans
    std::array<Stretch, kStretches> known_{};
    std::size_t next_ = 0; // the slot the next answer takes

    std::uint64_t knownEnd(std::uint64_t at) const;
};

} // namespace vantor
