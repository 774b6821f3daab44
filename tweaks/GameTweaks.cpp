/*
 * Reads and writes game values in host memory, one function per value: on/off flags as single
 * bytes, speed and forced LOD at fixed addresses, and time of day and its rate at offsets inside
 * the time object that a host pointer names.
 */
#include "tweaks/GameTweaks.h"

#include "base/HostMemory.h"

namespace vantor {

namespace {

bool HostFlag(HostAddr byte) {
    return HostRead<std::uint8_t>(byte) != 0;
}

void SetHostFlag(HostAddr byte, bool on) {
    HostWrite<std::uint8_t>(byte, on ? 1 : 0);
}

} // namespace

void ApplyForceLod(TweakState& tweaks, int entry) {
    if (entry < 0 || entry >= static_cast<int>(kForceLodEntries.size()))
        return;
    tweaks.forceLodIndex = entry;
    // Entry 0 writes -1, leaving the choice to the game; entry 3 writes 2. Both cells always get
    // the same value.
    HostWrite<std::int32_t>(host::kForcedLod1, entry - 1);
    HostWrite<std::int32_t>(host::kForcedLod2, entry - 1);
}

float GameSpeed() {
    return HostRead<float>(host::kGameSpeed);
}

void SetGameSpeed(float speed) {
    HostWrite(host::kGameSpeed, speed);
}

bool DrawHud() {
    return HostFlag(host::kDrawHud);
}

void SetDrawHud(bool on) {
    SetHostFlag(host::kDrawHud, on);
}

bool ForceRain() {
    return HostFlag(host::kForceRain);
}

void SetForceRain(bool on) {
    SetHostFlag(host::kForceRain, on);
}

HostAddr TimeObject() {
    return HostReadPointer(host::kTimeObject);
}

void SetTimeOfDay(HostAddr timeObject, float time) {
    HostWrite(timeObject + host::kTimeOfDay, time);
}

void SetTimeUpdateRate(HostAddr timeObject, float rate) {
    HostWrite(timeObject + host::kTimeUpdateRate, rate);
}

void RemoveTireSkids(const HostFunctions& host) {
    host.removeTireSkids(host.context);
}

} // namespace vantor
