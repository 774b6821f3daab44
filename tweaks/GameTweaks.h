#pragma once
// The game values the tool sets, each written by one function here, at the moment it is asked
// for: nothing here is re-applied each frame or put back later. Playback, the shared actions and
// the Misc tab all write through these.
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

// The game speed: 1 normal, 0 paused.
float GameSpeed();
void SetGameSpeed(float speed);

// The host's on/off bytes (head-up display, rain) are off at 0 and on otherwise, and are written
// as 1 or 0.
bool DrawHud();
void SetDrawHud(bool on);
bool ForceRain();
void SetForceRain(bool on);

// The host's time object, or 0 while the host holds none.
HostAddr TimeObject();

// The time and its update rate, in the time object (which must not be 0).
void SetTimeOfDay(HostAddr timeObject, float time);
void SetTimeUpdateRate(HostAddr timeObject, float rate);

// Calls the host's tyre skid mark remover once.
void RemoveTireSkids(const HostFunctions& host);

} // namespace vantor
