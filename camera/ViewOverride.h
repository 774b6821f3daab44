#pragma once
// The view handed to the host's player camera: the free camera's pose or the one a playing track
// shows, composed for the camera mode, plus the field of view and the depth-of-field override.
#include "base/HostFunctions.h"
#include "camera/DofOverride.h"
#include "camera/FreeCamera.h"
#include "camera/PlaybackPose.h"
#include "camera/ShownView.h"

#include <cstdint>

namespace vantor {

// The detour of the host's camera-matrix function. For the player camera it records the game
// camera's place in freeCamera, replaces the view while cameraEnabled (when the view to give is
// finite, with the field of view) with trackPose's, or with the free camera's when trackPose is
// null, writes the depth of field, and records in shown the view and field of view the host is
// left with; every call ends in the host's own function with the same arguments, also when the
// tool's part threw (which goes no further). With focusOnCar the depth of field written is
// focused on the player car: its target and focal distances are the distance from the camera
// shown to the car (the typed values stand while there is no car). A trackPose that carries focus
// values gives all five instead, while cameraEnabled.
void CameraMatrixHook(FreeCamera& freeCamera, ShownView& shown, const PlaybackPose* trackPose,
                      const DofOverride& dof, bool focusOnCar, bool cameraEnabled,
                      const HostFunctions& host, HostAddr camera, void* view, float arg) noexcept;

// The view for the free camera in its mode; car is the player car's matrix, null for none.
Matrix4 ComposeFreeView(const FreeCamera& cam, const Matrix4* car, const HostFunctions& host);

// A copy of pose whose matrix is the view for mode; car as for ComposeFreeView.
PlaybackPose ComposeTrackView(const PlaybackPose& pose, CameraMode mode, const Matrix4* car,
                              const HostFunctions& host);

// The host's 16-bit angle for a field of view in degrees: 65535 units per 360 degrees,
// truncated toward zero.
std::uint16_t FieldOfViewUnits(float degrees);

} // namespace vantor
