#pragma once
// Which object is the player's car: the game keeps it in one object in the front end and in
// another during a race, each with its own layout.
#include "base/HostAddresses.h"

namespace vantor {

enum class PlayerCarKind { None, FrontEnd, Race };

struct PlayerCar {
    PlayerCarKind kind = PlayerCarKind::None;
    HostAddr object = 0; // the car object; 0 with kind None
};

// The player's car in the current game state: the front-end car object in state 3, the race
// car object in state 6. None in any other state or while the host's pointer is null.
PlayerCar FindPlayerCar();

} // namespace vantor
