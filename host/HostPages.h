#pragma once
// Whether host memory may be read before the tool follows a link the game stores: a link can
// point at memory the game has freed or never had, and a read there would end the game.
#include "host/HostAddresses.h"

#include <array>
#include <cstdint>

namespace vantor {

inline constexpr HostAddr kHostPageSize = 0x1000;

// Whether the page at that address (a multiple of kHostPageSize) is committed and readable now.
// One implementation per build: the DLL asks the system (host/win32), the native build asks its
// own kernel.
bool HostPageReadable(HostAddr page);

// The answers for one walk over host memory: each page is asked about once while the walk
// runs, never across walks (the game frees and maps memory between frames). Allocates nothing.
class HostPageCache {
public:
    // Whether every page of [address, address + size) is readable; false for a range past the
    // end of the 32-bit address space.
    bool readable(HostAddr address, std::uint32_t size);

private:
    static constexpr std::size_t kSlots = 64; // more pages than a walk of the game's list meets
    struct Slot {
        std::uint32_t pageNumber = 0; // of the page, plus one; 0 for an empty slot
        bool readable = false;
    };
    std::array<Slot, kSlots> slots_{};

    bool pageReadable(HostAddr page);
};

} // namespace vantor
