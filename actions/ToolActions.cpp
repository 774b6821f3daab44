/*
 * Implements the shared actions by flipping ToolState's flags and carrying them on: to host bytes
 * and the game speed, to the platform's cursor, to the settings file, and to the track manager and
 * capture through PlaybackFlagsOf, which packs the camera and game-speed flags that playback
 * reads.
 */
#include "actions/ToolActions.h"

#include "base/HostMemory.h"
#include "settings/SettingsFile.h"
#include "tweaks/GameTweaks.h"

namespace vantor {

void ToggleUI(ToolState& state, Platform& platform) {
    const bool shown = !state.overlayVisible;
    // Where the cursor was when the overlay went away is where it comes back.
    if (!shown)
        state.overlayCursorPos.set(platform.cursorPos());
    state.overlayVisible = shown;
    // The host's byte is the inverse of shown: 0 while the overlay shows, 1 while hidden.
    HostWrite<std::uint8_t>(host::kOverlayHiddenByte, shown ? 0 : 1);
    platform.showCursor(shown);
    // The cursor is moved back only with the camera on; with it off the cursor stays wherever it
    // is.
    if (shown && state.cameraEnabled) {
        const Point p = state.overlayCursorPos.get();
        platform.setCursorPos(p.x, p.y);
    }
}

void ToggleCamera(ToolState& state, FreeCamera& camera) {
    // cameraSyncPending starts true in ToolState and is cleared here, so the reset happens on the
    // first toggle only, whether it turns the camera on or off.
    if (state.cameraSyncPending) {
        ResetCamera(camera);
        state.cameraSyncPending = false;
    }
    state.cameraEnabled = !state.cameraEnabled;
}

void PauseGame(ToolState& state) {
    // The override flag and the speed move together: true gives speed 0, false gives 1, whatever
    // speed was set before.
    const bool paused = !state.gameSpeedOverride;
    state.gameSpeedOverride = paused;
    SetGameSpeed(paused ? 0.0f : 1.0f);
}

void ToggleHUD() {
    // Any non-zero byte is on: flipping only bit 0 would leave a 2 on for ever.
    SetDrawHud(!DrawHud());
}

void ToggleMouseInput(ToolSettings& settings, const IniDocument& settingsFile, FileSystem& files) {
    settings.UseMouseToRotate = !settings.UseMouseToRotate;
    SaveUseMouseToRotate(settings, settingsFile, files); // a failed write keeps the toggle
}

PlaybackFlags PlaybackFlagsOf(ToolState& state) {
    return {state.cameraEnabled, state.gameSpeedOverride};
}

void PlayTrack(TrackManager& tracks, FreeCamera& camera, ToolState& state) {
    tracks.play(camera, PlaybackFlagsOf(state));
}

void StopTrack(TrackManager& tracks, FreeCamera& camera) {
    tracks.stop(camera);
}

void RenderTrack(TakeCapture& take, TrackManager& tracks, FreeCamera& camera, ToolState& state,
                 const ToolSettings& settings, Platform& platform, FileSystem& files) {
    float speed = 0.0f;
    // speed is filled by StartCapture and applied only when the capture started; on failure the
    // game speed is left untouched.
    if (StartCapture(take, tracks, camera, PlaybackFlagsOf(state), settings.CaptureFps,
                     CaptureStampNow(), platform, files, speed))
        SetGameSpeed(speed);
}

void AddCameraNode(TrackManager& tracks, const FreeCamera& camera, const ToolState& state,
                   const DofOverride& dof) {
    tracks.addNode(camera, state.cameraEnabled, dof);
}

} // namespace vantor
