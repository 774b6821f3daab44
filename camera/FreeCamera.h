#pragma once
// The free camera the user flies while the game camera is detached, and its per-frame steps.
#include "base/InputState.h"
#include "camera/CameraMath.h"
#include "settings/ToolSettings.h"

#include <array>
#include <cstdint>

namespace vantor {

enum class CameraMode : std::int32_t { Free = 0, AttachToCar = 1, LookAtCar = 2 };
// The modes' names as the user sees them, by value.
inline constexpr std::array<const char*, 3> kCameraModeNames = {"Free", "Attach to car",
                                                                "Look at car"};

struct FreeCamera {
    Vector3 position;
    Quaternion orientation;    // zero until the first reset
    float fieldOfView = 45.0f; // degrees, kept within [5, 120] by the steps
    bool fovOverride = true;
    CameraMode mode = CameraMode::Free;
    Matrix4 worldMatrix{}; // derived: PoseMatrix(position, orientation)
    // The host's last player-camera view, kept as given: its inverse (HostWorldMatrix) is needed
    // only by a reset and by the focus on the car while the game's own camera is shown, so the
    // hook, which runs for every camera update, does not compute it.
    Matrix4 hostView{};
    bool hostViewSeen = false;
};

void RebuildWorldMatrix(FreeCamera& cam);
void TranslateLocal(FreeCamera& cam, float right, float backward);
void RollStep(FreeCamera& cam, const ToolSettings& settings, bool rollLeft, bool rollRight);
void KeyboardStep(FreeCamera& cam, const ToolSettings& settings, const KeyStateTable& keys);
// Does nothing while the controller is not connected or its input is switched off.
void GamepadStep(FreeCamera& cam, const ToolSettings& settings, const GamepadState& gamepad,
                 bool inputOff);
void MouseLookStep(FreeCamera& cam, const ToolSettings& settings, float dx, float dy);
// Where the game camera was: the inverse of the host's last player-camera view, all zero before
// the host has given one.
Matrix4 HostWorldMatrix(const FreeCamera& cam);
void ResetCamera(FreeCamera& cam);
void SetPose(FreeCamera& cam, Vector3 p, const Quaternion& q, float fov);

} // namespace vantor
