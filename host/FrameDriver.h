#pragma once
// The tool's per-frame work, run on the rendering thread just before the host's EndScene.
#include "host/ToolContext.h"
#include "overlay/OverlayWindow.h"

namespace vantor {

// One frame: the hotkey actions handed over since the last frame, the check of the material
// records the tool holds, the overlay (brought up on the host's window and `device` the first
// time, fed the window's input and drawn while shown), camera, mouse look, controller poll and
// its buttons, cursor, paint overrides, and last the link the About tab asked to open. An
// exception ends the frame's work where it was thrown and goes no further. The caller hands on
// to the host's EndScene afterwards (host/DeviceFrames.h decides which EndScene runs a frame).
void RunFrame(ToolContext& ctx, IDirect3DDevice9* device = nullptr) noexcept;

// Before the host resets its device: the overlay is torn down, to be built again by the next
// frame. A reset that comes inside the tool's own frame (on its thread, from a call that let the
// window's messages run) only releases the renderer's device objects: the context stays with the
// frame, which ends undrawn. Lets no exception out either. The caller hands on to the host's
// Reset afterwards.
void BeforeDeviceReset(ToolContext& ctx) noexcept;

// An absent controller is asked again after this long; a connected one every frame.
inline constexpr std::uint32_t kAbsentControllerPollMs = 250;

// The parts of a frame, in the order RunFrame runs them.
void OverlayFrameStep(ToolContext& ctx, IDirect3DDevice9* device);
void CaptureStep(ToolContext& ctx, IDirect3DDevice9* device);
void CameraFrameStep(ToolContext& ctx);
void MouseLookFrameStep(ToolContext& ctx);
void GamepadPollStep(ToolContext& ctx);
void OpenRequestedLink(ToolContext& ctx);

// The records the overlay's shell and tabs edit. Needs the context's platform, file system and
// host functions.
OverlayRecords OverlayRecordsOf(ToolContext& ctx);

} // namespace vantor
