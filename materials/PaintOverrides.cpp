/*
 * Finds the player car's paint records and copies the chosen override records over them. Where the
 * target lies depends on the car kind: in the front end it is an offset into the car object, and
 * in a race it is a pointer read from that object.
 */
#include "materials/PaintOverrides.h"

#include "base/HostMemory.h"
#include "base/PlayerCar.h"

namespace vantor {

namespace {

// The object whose paint records the overrides replace, or 0 when there is no car.
HostAddr PaintTarget() {
    const PlayerCar car = FindPlayerCar();
    switch (car.kind) {
    case PlayerCarKind::FrontEnd:
        return car.object + host::kFrontEndPaintTarget;
    case PlayerCarKind::Race:
        return HostReadPointer(car.object + host::kRacePaintTargetPointer);
    case PlayerCarKind::None:
        break;
    }
    return 0;
}

} // namespace

void ApplyPaintOverrides(HostAddr body, HostAddr wheel) {
    // With nothing chosen, it returns before looking for a car.
    if (!body && !wheel)
        return;
    const HostAddr target = PaintTarget();
    if (!target)
        return;
    if (body)
        HostWrite(target + host::kBodyPaintOffset, HostRead<CarMaterial>(body));
    if (wheel)
        HostWrite(target + host::kWheelPaintOffset, HostRead<CarMaterial>(wheel));
}

} // namespace vantor
