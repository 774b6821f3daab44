#pragma once
// The tool's per-frame work, run on the rendering thread just before the host's EndScene.
#include "host/ToolContext.h"

namespace vantor {

// One frame: the hotkey actions handed over since the last frame, the check of the material
// records the tool holds, camera, mouse look, controller poll and its buttons, cursor, paint
// overrides. The caller hands on to the host's
// EndScene afterwards.
void RunFrame(ToolContext& ctx);

// The parts of a frame, in the order RunFrame runs them.
void CameraFrameStep(ToolContext& ctx);
void MouseLookFrameStep(ToolContext& ctx);
void GamepadPollStep(ToolContext& ctx);

} // namespace vantor
