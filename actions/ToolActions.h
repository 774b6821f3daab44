#pragma once
// The tool's actions that several inputs share: hotkeys, the controller's buttons and the
// overlay's tabs all call these, so an action does the same whoever asks for it. Each takes
// the records it touches. Each bears the name of its key in the settings file's HOTKEYS section
// and of its HotkeyAction. The camera and track actions belong on the rendering thread.
#include "actions/ToolState.h"
#include "base/Platform.h"
#include "camera/FreeCamera.h"
#include "capture/TakeCapture.h"
#include "settings/IniDocument.h"
#include "settings/ToolSettings.h"
#include "tracks/TrackModel.h"

namespace vantor {

// Shows or hides the overlay: the host's byte, the cursor's display count and, when shown with
// the camera on, the cursor back where it was in the last frame the overlay was shown.
void ToggleUI(ToolState& state, Platform& platform);

// Switches the free camera on or off. The first switch in the process first resets the camera
// to the game camera's place, whichever way it goes.
void ToggleCamera(ToolState& state, FreeCamera& camera);

// Pauses the game or gives it normal speed, through the game-speed override.
void PauseGame(ToolState& state);

// Switches the host's head-up display: its byte is off at 0 and on otherwise, and becomes 1 or 0.
void ToggleHUD();

// Switches mouse rotation on or off and writes it to the settings file.
void ToggleMouseInput(ToolSettings& settings, const IniDocument& settingsFile, FileSystem& files);

// The flags of state that playback sets.
PlaybackFlags PlaybackFlagsOf(ToolState& state);

void PlayTrack(TrackManager& tracks, FreeCamera& camera, ToolState& state);
void StopTrack(TrackManager& tracks, FreeCamera& camera);
// Records a node; into a track that carries focus values, dof's while the override is on.
void AddCameraNode(TrackManager& tracks, const FreeCamera& camera, const ToolState& state,
                   const DofOverride& dof);

// Starts rendering the current track at the settings' frame rate into a folder of its own
// (capture/TakeCapture.h); what stops it, or why it did not start, is in take.message.
void RenderTrack(TakeCapture& take, TrackManager& tracks, FreeCamera& camera, ToolState& state,
                 const ToolSettings& settings, Platform& platform, FileSystem& files);

} // namespace vantor
