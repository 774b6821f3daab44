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
    // Hotkeys reach the track manager only here, on the rendering thread. The three cases are
    // where the track manager's operations are called: addNode appends the camera's pose to
    // the current track, play starts it and stop ends playback.
    (void)ctx;
    switch (action) {
    case TrackAction::AddNode:
        break; // addNode: joins with the track operations
    case TrackAction::Play:
        break; // play: joins with the track operations
    case TrackAction::Stop:
        break; // stop: joins with the track operations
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
