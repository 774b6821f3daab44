#pragma once
// The view handed to the host's player camera: the free camera's or the playing track's pose,
// composed for the camera mode, plus the field of view and the depth-of-field override.
#include "host/HostFunctions.h"
#include "host/ToolContext.h"

#include <cstdint>

namespace vantor {

// The detour of the host's camera-matrix function. For the player camera it records the game
// camera's place, replaces the view while the free camera is enabled, writes the field of view
// and the depth of field; every call ends in the host's own function with the same arguments.
void CameraMatrixHook(ToolContext& ctx, HostAddr camera, void* view, float arg);

// The view for the free camera in its mode, using cam.carMatrix when set.
Matrix4 ComposeFreeView(const FreeCamera& cam, const HostFunctions& host);

// A copy of the playback pose whose matrix is the view for mode, using tracks.carMatrix.
PlaybackPose ComposeTrackView(const TrackManager& tracks, CameraMode mode,
                              const HostFunctions& host);

// The player car's matrix in the current game state, or null when there is no car. The front
// end's car rows are assembled into frontEnd; the race car's matrix is copied into race.
const Matrix4* FindCarMatrix(Matrix4& frontEnd, Matrix4& race);

// The host's 16-bit angle for a field of view in degrees: 65535 units per 360 degrees,
// truncated toward zero.
std::uint16_t FieldOfViewUnits(float degrees);

} // namespace vantor
