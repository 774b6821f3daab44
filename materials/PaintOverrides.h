#pragma once
#include "base/HostAddresses.h"
#include "materials/CarMaterial.h"

namespace vantor {

// Copies the chosen body and wheel paint records (host CarMaterial addresses, 0 for none) over
// the player car's, every frame, so the host's own writes to them do not stick. Nothing is
// copied without a car.
void ApplyPaintOverrides(HostAddr body, HostAddr wheel);

} // namespace vantor
