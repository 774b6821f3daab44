#pragma once
#include "host/ToolState.h"

namespace vantor {

inline constexpr std::uint32_t kCarMaterialSize = 244;

// Copies the chosen body and wheel paint records over the player car's, every frame, so the
// host's own writes to them do not stick. Nothing is copied without a car.
void ApplyPaintOverrides(const ToolState& state);

} // namespace vantor
