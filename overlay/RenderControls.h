#pragma once
// The TRACKS tab's RENDER button, the frame rate it renders at, and how the last take went.
#include "actions/ToolState.h"
#include "base/FileSystem.h"
#include "base/Platform.h"
#include "camera/FreeCamera.h"
#include "capture/TakeCapture.h"
#include "settings/ToolSettings.h"
#include "tracks/TrackModel.h"

namespace vantor {

// Drawn into the Tracks tab's free space, beside PLAY FROM HERE and the node fields. RENDER is
// greyed out as PLAY is; the frame rate is the settings' CaptureFps, 1 to 240, for this session.
void DrawRenderControls(TakeCapture& take, TrackManager& tracks, FreeCamera& camera,
                        ToolState& state, ToolSettings& settings, Platform& platform,
                        FileSystem& files, float scale);

} // namespace vantor
