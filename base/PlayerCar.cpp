/*
 * Reads the game state and, in the front end or a race, the host's pointer to that state's car
 * object; in any other state, or when the pointer is null, the kind is None.
 */
#include "base/PlayerCar.h"

#include "base/HostMemory.h"

namespace vantor {

PlayerCar FindPlayerCar() {
    PlayerCar car;
    switch (HostRead<std::int32_t>(host::kGameState)) {
    case host::kStateFrontEnd:
        car = {PlayerCarKind::FrontEnd, HostReadPointer(host::kFrontEndCar)};
        break;
    case host::kStateRace:
        car = {PlayerCarKind::Race, HostReadPointer(host::kRaceCar)};
        break;
    default:
        break;
    }
    if (!car.object)
        car.kind = PlayerCarKind::None;
    return car;
}

} // namespace vantor
