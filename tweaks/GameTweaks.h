#pragma once
// Plain overrides of host game values, made at the moment the user asks for them: nothing here is
// re-applied each frame or put back later.
#include "base/HostAddresses.h"
#include "base/HostFunctions.h"

#include <array>
#include <cstdint>

namespace vantor {

// The Force LOD entries: 0 leaves the choice to the game (-1), 1 to 5 force level 0 to 4.
inline constexpr std::array<const char*, 6> kForceLodEntries = {"Default", "0", "1", "2", "3", "4"};

struct TweakState {
    std::int32_t forceLodIndex = 0; // the entry last picked in this process; never read back
};

// Stores the entry and writes entry - 1 to both forced-LOD cells. An entry outside the list
// changes nothing.
void ApplyForceLod(TweakState& tweaks, int entry);

// Calls the host's tyre skid mark remover once.
void RemoveTireSkids(const HostFunctions& host);

// The host's time object, or 0 while the host holds none.
HostAddr TimeObject();

} // namespace vantor
