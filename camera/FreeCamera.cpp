#include "camera/FreeCamera.h"

#include "base/HostMemory.h"
#include "camera/CameraSimd.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

constexpr float kTurnScale = 0.0001f;

// The steps chain their math in registers (camera/CameraSimd.h): the same operations as the
// functions on records, the orientation kept in a register from one turn to the next and into the
// world matrix. Their turns are about coordinate axes, which need no normalising.
using simd::V;

// Orientation o pitched about the camera's own sideways axis and yawed about the world's vertical
// axis.
V YawPitch(V o, float pitch, float yaw) {
    V p, y;
    simd::RotationsAboutUnitAxes(_mm_setr_ps(1, 0, 0, 0), pitch, _mm_setr_ps(0, 0, 1, 0), yaw, p,
                                 y);
    return simd::QuaternionNormalize(simd::QuaternionMultiply(simd::QuaternionMultiply(p, o), y));
}

// The roll the two controls ask for this frame; the right one wins.
float RollAngle(const ToolSettings& settings, bool rollLeft, bool rollRight) {
    const float r = (HostFrameTime() * settings.RollSpeed) / 10.0f;
    float angle = 0.0f;
    if (rollLeft)
        angle = r;
    if (rollRight)
        angle = -r;
    return angle;
}

// Orientation o rolled about the camera's forward axis; no roll leaves it as it is.
V Roll(V o, float angle) {
    if (angle == 0.0f)
        return o;
    const V roll = simd::RotationAboutUnitAxis(_mm_setr_ps(0, 0, -1, 0), angle);
    return simd::QuaternionNormalize(simd::QuaternionMultiply(roll, o));
}

// Stores the orientation and the world matrix of it and the position.
void SetOrientation(FreeCamera& cam, V o) {
    simd::Store(cam.orientation, o);
    simd::StorePose(cam.worldMatrix, simd::Load(cam.position), o);
}

void ClampFieldOfView(FreeCamera& cam) {
    cam.fieldOfView = std::max(5.0f, std::min(120.0f, cam.fieldOfView));
}

void FieldOfViewStep(FreeCamera& cam, const ToolSettings& settings, bool increase, bool decrease) {
    const float d = (HostFrameTime() * settings.FovSpeed) * 10.0f;
    if (increase)
        cam.fieldOfView += d;
    if (decrease)
        cam.fieldOfView -= d;
    ClampFieldOfView(cam);
}

} // namespace

void RebuildWorldMatrix(FreeCamera& cam) {
    simd::StorePose(cam.worldMatrix, simd::Load(cam.position), simd::Load(cam.orientation));
}

void TranslateLocal(FreeCamera& cam, float right, float backward) {
    if (right == 0.0f && backward == 0.0f)
        return;
    if (cam.mode == CameraMode::LookAtCar) {
        cam.position.x += right;
        cam.position.y += backward;
        return;
    }
    // Backward against the forward axis (row 2), then right along the sideways one (row 0).
    simd::V sideways, up, forward;
    simd::RotationRows(simd::Load(cam.orientation), sideways, up, forward);
    simd::V p = simd::Load(cam.position);
    if (backward != 0.0f)
        p = _mm_sub_ps(p, _mm_mul_ps(_mm_set1_ps(backward), forward));
    if (right != 0.0f)
        p = _mm_add_ps(p, _mm_mul_ps(_mm_set1_ps(right), sideways));
    simd::Store(cam.position, p);
}

void RollStep(FreeCamera& cam, const ToolSettings& settings, bool rollLeft, bool rollRight) {
    const float angle = RollAngle(settings, rollLeft, rollRight);
    if (angle != 0.0f)
        simd::Store(cam.orientation, Roll(simd::Load(cam.orientation), angle));
}

void KeyboardStep(FreeCamera& cam, const ToolSettings& settings, const KeyStateTable& keys) {
    const auto held = [&](HotkeyAction a) { return keys.isHeld(settings.hotkey(a)); };
    const float s = HostFrameTime() * settings.MoveSpeed;

    float right = 0.0f;
    if (held(HotkeyAction::MoveCameraLeft))
        right = -s;
    if (held(HotkeyAction::MoveCameraRight))
        right = s;
    float backward = 0.0f;
    if (held(HotkeyAction::MoveCameraForward))
        backward = -s;
    if (held(HotkeyAction::MoveCameraBackward))
        backward = s;
    TranslateLocal(cam, right, backward);

    if (held(HotkeyAction::MoveCameraUp))
        cam.position.z += s;
    if (held(HotkeyAction::MoveCameraDown))
        cam.position.z -= s;

    // Keyboard turns are a fixed amount per frame, independent of the frame time: a held key
    // turns as a 4-pixel cursor movement the same way does (a cursor moved left or up gives a
    // positive dx or dy). Opposite keys together cancel.
    float yawUnits = 0.0f;
    if (held(HotkeyAction::RotateCameraLeft))
        yawUnits = 4.0f;
    if (held(HotkeyAction::RotateCameraRight))
        yawUnits -= 4.0f;
    float pitchUnits = 0.0f;
    if (held(HotkeyAction::RotateCameraUp))
        pitchUnits = 4.0f;
    if (held(HotkeyAction::RotateCameraDown))
        pitchUnits -= 4.0f;
    V o = simd::Load(cam.orientation);
    if (yawUnits != 0.0f || pitchUnits != 0.0f) {
        const float k = settings.RotationSpeed * kTurnScale;
        o = YawPitch(o, k * pitchUnits, k * yawUnits);
    }
    o = Roll(o, RollAngle(settings, held(HotkeyAction::RollCameraLeft),
                          held(HotkeyAction::RollCameraRight)));
    FieldOfViewStep(cam, settings, held(HotkeyAction::IncreaseFOV),
                    held(HotkeyAction::DecreaseFOV));
    SetOrientation(cam, o);
}

void GamepadStep(FreeCamera& cam, const ToolSettings& settings, const GamepadState& gamepad,
                 bool inputOff) {
    if (!gamepad.connected || inputOff)
        return;
    const GamepadReport& pad = gamepad.current.gamepad;
    const float t = HostFrameTime();

    // Dead zones only gate the sticks; the raw values drive the camera.
    const float lx = pad.thumbLX, ly = pad.thumbLY;
    float right = 0.0f, backward = 0.0f;
    if (std::sqrt(lx * lx + ly * ly) > 7849.0f) {
        right = (lx / 100000.0f) * (t * settings.MoveSpeed);
        backward = (-ly / 100000.0f) * (t * settings.MoveSpeed);
    }
    TranslateLocal(cam, right, backward);

    const float rt = pad.rightTrigger > 30 ? pad.rightTrigger / 10000.0f : 0.0f;
    const float lt = pad.leftTrigger > 30 ? pad.leftTrigger / 10000.0f : 0.0f;
    cam.position.z += (((rt - lt) * t) * settings.MoveSpeed) * 20.0f;

    const float rx0 = pad.thumbRX, ry0 = pad.thumbRY;
    float rx = 0.0f, ry = 0.0f;
    if (std::sqrt(rx0 * rx0 + ry0 * ry0) > 8689.0f) {
        rx = rx0 / 3000.0f;
        ry = ry0 / 3000.0f;
    }
    const float k = settings.RotationSpeed * kTurnScale;
    V o = YawPitch(simd::Load(cam.orientation), k * (settings.GamepadInvert ? -ry : ry), -rx * k);
    o = Roll(o, RollAngle(settings, pad.buttons & GamepadButtons::LeftShoulder,
                          pad.buttons & GamepadButtons::RightShoulder));
    FieldOfViewStep(cam, settings,
                    pad.buttons & (GamepadButtons::DpadDown | GamepadButtons::RightThumb),
                    pad.buttons & (GamepadButtons::DpadUp | GamepadButtons::LeftThumb));
    SetOrientation(cam, o);
}

void MouseLookStep(FreeCamera& cam, const ToolSettings& settings, float dx, float dy) {
    const float k = settings.RotationSpeed * kTurnScale;
    SetOrientation(cam, YawPitch(simd::Load(cam.orientation), k * dy, k * dx));
}

Matrix4 HostWorldMatrix(const FreeCamera& cam) {
    return cam.hostViewSeen ? MatrixInverse(cam.hostView) : Matrix4{};
}

void ResetCamera(FreeCamera& cam) {
    const Quaternion a = QuaternionRotationAxis({-1, 0, 0}, 1.5707964f);
    const Quaternion b = QuaternionRotationAxis({0, 0, -1}, 1.5707964f);
    cam.orientation = QuaternionMultiply(a, b);
    if (cam.mode == CameraMode::AttachToCar) {
        cam.position = {-7.0f, 0.0f, 1.0f};
    } else {
        const Vector4 row3 = HostWorldMatrix(cam).r[3];
        cam.position = {row3.x, row3.y, row3.z};
    }
    RebuildWorldMatrix(cam);
}

void SetPose(FreeCamera& cam, Vector3 p, const Quaternion& q, float fov) {
    cam.position = p;
    cam.orientation = q;
    cam.fieldOfView = fov;
    RebuildWorldMatrix(cam);
}

} // namespace vantor
