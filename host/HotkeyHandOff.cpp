#include "host/HotkeyHandOff.h"

#include "host/HostMemory.h"
#include "host/ToolContext.h"

namespace vantor {

void ToggleCameraEnabled(ToolContext& ctx) {
    if (ctx.state.cameraSyncPending) {
        ResetCamera(ctx.camera);
        ctx.state.cameraSyncPending = false;
    }
    ctx.state.cameraEnabled = !ctx.state.cameraEnabled;
}

void RunTrackAction(ToolContext& ctx, TrackAction action) {
    // Hotkeys and controller buttons reach the track manager only here, on the rendering thread.
    switch (action) {
    case TrackAction::AddNode:
        ctx.tracks.addNode(ctx.camera, ctx.state);
        break;
    case TrackAction::Play:
        ctx.tracks.play(ctx.camera, ctx.state);
        break;
    case TrackAction::Stop:
        ctx.tracks.stop(ctx.camera);
        break;
    }
}

void RunPendingHotkeyActions(ToolContext& ctx, TrackActionRunner run) {
    std::uint8_t press;
    while (ctx.pendingHotkeys.pop(press)) {
        // One press is taken up as a whole: whether a track plays is decided once, before its
        // StopTrack, as it would have been at the key press.
        if (!ctx.tracks.playing) {
            if (press & PendingHotkey::ToggleCamera)
                ToggleCameraEnabled(ctx);
            if (press & PendingHotkey::PauseGame) {
                const bool paused = !ctx.state.gameSpeedOverride;
                ctx.state.gameSpeedOverride = paused;
                HostWrite(host::kGameSpeed, paused ? 0.0f : 1.0f);
            }
            if (press & PendingHotkey::AddCameraNode)
                run(ctx, TrackAction::AddNode);
            if (press & PendingHotkey::PlayTrack)
                run(ctx, TrackAction::Play);
        }
        if (press & PendingHotkey::StopTrack)
            run(ctx, TrackAction::Stop);
    }
}

} // namespace vantor
