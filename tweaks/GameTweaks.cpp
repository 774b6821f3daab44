#include "tweaks/GameTweaks.h"

#include "base/HostMemory.h"

namespace vantor {

void ApplyForceLod(TweakState& tweaks, int entry) {
    if (entry < 0 || entry >= static_cast<int>(kForceLodEntries.size()))
        return;
    tweaks.forceLodIndex = entry;
    HostWrite<std::int32_t>(host::kForcedLod1, entry - 1);
    HostWrite<std::int32_t>(host::kForcedLod2, entry - 1);
}

void RemoveTireSkids(const HostFunctions& host) {
    host.removeTireSkids(host.context);
}

HostAddr TimeObject() {
    return HostReadPointer(host::kTimeObject);
}

} // namespace vantor
