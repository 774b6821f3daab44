#pragma once
#include "host/ToolContext.h"

namespace vantor {

// The replacement for the host's camera-matrix function (0x4822F0), with its calling convention:
// the camera object in ECX, the view pointer and the float on the stack, removed by the callee.
void __attribute__((thiscall)) CameraMatrixDetour(void* camera, void* view, float arg);

// The records the detour works on; set before the detour is enabled.
void BindCameraMatrixDetour(ToolContext& ctx);

} // namespace vantor
