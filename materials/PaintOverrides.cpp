#include "materials/PaintOverrides.h"

#include "host/HostMemory.h"

#include <cstring>

namespace vantor {

namespace {

// The object whose paint records the overrides replace, or 0 when there is no car.
HostAddr PaintTarget() {
    switch (HostRead<std::int32_t>(host::kGameState)) {
    case host::kStateFrontEnd: {
        const HostAddr car = HostReadPointer(host::kFrontEndCar);
        return car ? car + host::kFrontEndPaintTarget : 0;
    }
    case host::kStateRace: {
        const HostAddr car = HostReadPointer(host::kRaceCar);
        return car ? HostReadPointer(car + host::kRacePaintTargetPointer) : 0;
    }
    default:
        return 0;
    }
}

} // namespace

void ApplyPaintOverrides(const ToolState& state) {
    const HostAddr body = state.carPaintOverride, wheel = state.wheelPaintOverride;
    if (!body && !wheel)
        return;
    const HostAddr target = PaintTarget();
    if (!target)
        return;
    if (body)
        std::memmove(HostPtr(target + host::kBodyPaintOffset), HostPtr(body), kCarMaterialSize);
    if (wheel)
        std::memmove(HostPtr(target + host::kWheelPaintOffset), HostPtr(wheel), kCarMaterialSize);
}

} // namespace vantor
