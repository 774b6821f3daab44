#include "camera/ViewOverride.h"

#include "base/Guarded.h"
#include "base/HostMemory.h"
#include "base/PlayerCar.h"
#include "camera/CameraSimd.h"

#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace vantor {

namespace {

constexpr Vector4 kUp{0.0f, 0.0f, 1.0f, 0.0f};

// The car's position raised to the height the look-at camera aims at.
Vector4 LookAtTarget(const Matrix4& car) {
    Vector4 target = car.r[3];
    target.z = static_cast<float>(static_cast<double>(target.z) + 0.75);
    return target;
}

// A view and where the camera it shows stands in the world.
struct ComposedView {
    Matrix4 view;
    Vector3 eye;
};

Vector3 Position(const Vector4& row) {
    return {row.x, row.y, row.z};
}

// The view for a pose with world matrix W in mode: carried into the world by the car's matrix
// when attached, aimed at the car when looking at it, and otherwise the inverse of W. Without
// a car matrix every mode shows the pose itself (the inverse of W), so the host always gets a
// real view, never a world matrix.
ComposedView ComposeView(const Matrix4& world, const Vector4& eye, const Matrix4* car,
                         CameraMode mode, const HostFunctions& host) {
    if (car && mode == CameraMode::AttachToCar) {
        const Matrix4 carried = MatrixMultiply(world, *car);
        return {MatrixInverse(carried), Position(carried.r[3])};
    }
    if (car && mode == CameraMode::LookAtCar) {
        Matrix4 view = world;
        const Vector4 target = LookAtTarget(*car);
        HostLookAt(host, &view, &eye, &target, &kUp);
        return {view, Position(eye)};
    }
    return {MatrixInverse(world), Position(world.r[3])};
}

void WriteFieldOfView(HostAddr camera, float degrees) {
    HostWrite(camera + host::kCameraFieldOfView, FieldOfViewUnits(degrees));
}

void WriteDepthOfField(HostAddr camera, const DofValues& dof) {
    const std::array<float, 4> block = {dof.targetDistance, dof.focalDistance, dof.depthOfField,
                                        dof.falloff};
    HostWrite(camera + host::kCameraDepthOfField, block);
    HostWrite(camera + host::kCameraDepthOfField + 16, dof.maxIntensity);
}

// The player car's matrix into m; false when the game state has no car. The front end's car
// keeps its rows apart and something else in the last float; the race car's matrix is copied,
// since the host's need not be 16-byte aligned.
bool PlayerCarMatrix(Matrix4& m) {
    const PlayerCar car = FindPlayerCar();
    switch (car.kind) {
    case PlayerCarKind::FrontEnd:
        m.r[0] = HostRead<Vector4>(car.object + host::kFrontEndCarRow0);
        m.r[1] = HostRead<Vector4>(car.object + host::kFrontEndCarRow1);
        m.r[2] = HostRead<Vector4>(car.object + host::kFrontEndCarRow2);
        m.r[3] = HostRead<Vector4>(car.object + host::kFrontEndCarRow3);
        m.r[3].w = 1.0f;
        return true;
    case PlayerCarKind::Race:
        if (const HostAddr matrix = HostReadPointer(car.object + host::kRaceCarMatrixPointer)) {
            m = HostRead<Matrix4>(matrix);
            return true;
        }
        break;
    case PlayerCarKind::None:
        break;
    }
    return false;
}

} // namespace

std::uint16_t FieldOfViewUnits(float degrees) {
    const double units = static_cast<double>(degrees) / 360.0 * 65535.0;
    // Out of the 32-bit range (NaN included) the conversion yields the x86 "indefinite" value,
    // as the host's own truncation does, instead of undefined behaviour.
    std::int32_t whole = INT32_MIN;
    if (units > -2147483649.0 && units < 2147483648.0)
        whole = static_cast<std::int32_t>(units);
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(whole) & 0xFFFFu);
}

namespace {

ComposedView ComposeFreeCamera(const FreeCamera& cam, const Matrix4* car,
                               const HostFunctions& host) {
    const Vector4 eye{cam.position.x, cam.position.y, cam.position.z, 0.0f};
    return ComposeView(cam.worldMatrix, eye, car, cam.mode, host);
}

ComposedView ComposeTrackPose(const PlaybackPose& pose, CameraMode mode, const Matrix4* car,
                              const HostFunctions& host) {
    return ComposeView(pose.worldMatrix, pose.worldMatrix.r[3], car, mode, host);
}

} // namespace

Matrix4 ComposeFreeView(const FreeCamera& cam, const Matrix4* car, const HostFunctions& host) {
    return ComposeFreeCamera(cam, car, host).view;
}

PlaybackPose ComposeTrackView(const PlaybackPose& pose, CameraMode mode, const Matrix4* car,
                              const HostFunctions& host) {
    PlaybackPose view = pose;
    view.worldMatrix = ComposeTrackPose(pose, mode, car, host).view;
    return view;
}

namespace {

float Distance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The car's distance from eye as the target and focal distances. Far out a distance can
// overflow; then the typed values stand, as with no car.
void FocusOnCar(DofValues& values, const Vector3& eye, const Matrix4& car) {
    const float d = Distance(eye, Position(car.r[3]));
    if (std::isfinite(d))
        values.targetDistance = values.focalDistance = d;
}

// The tool's part of the hook, for the player camera.
void OverridePlayerCamera(FreeCamera& freeCamera, ShownView& shown, const PlaybackPose* trackPose,
                          const DofOverride& dof, bool focusOnCar, bool cameraEnabled,
                          const HostFunctions& host, HostAddr camera, void* view) {
    // The host's view need not be aligned: the camera keeps a copy.
    std::memcpy(&freeCamera.hostView, view, sizeof freeCamera.hostView);
    freeCamera.hostViewSeen = true;
    // Where the camera the tool shows stands, once its view has replaced the host's.
    std::optional<Vector3> toolEye;

    const CameraMode mode = freeCamera.mode;
    const bool carMode = mode == CameraMode::AttachToCar || mode == CameraMode::LookAtCar;
    Matrix4 carMatrix;
    const bool carFound =
        ((cameraEnabled && carMode) || (dof.enabled && focusOnCar)) && PlayerCarMatrix(carMatrix);

    if (cameraEnabled) {
        const Matrix4* car = carFound && carMode ? &carMatrix : nullptr;
        // A view that is not finite (a pose near the float range's end can give one, and so
        // can a car matrix that cannot be inverted) never reaches the host: its own stands.
        if (trackPose) {
            // A playing track writes its own field of view whatever the override says.
            const ComposedView composed = ComposeTrackPose(*trackPose, mode, car, host);
            if (simd::AllFinite(composed.view)) {
                std::memcpy(view, &composed.view, sizeof composed.view);
                WriteFieldOfView(camera, trackPose->fieldOfView);
                toolEye = composed.eye;
            }
        } else {
            const ComposedView composed = ComposeFreeCamera(freeCamera, car, host);
            if (simd::AllFinite(composed.view)) {
                std::memcpy(view, &composed.view, sizeof composed.view);
                if (freeCamera.fovOverride)
                    WriteFieldOfView(camera, freeCamera.fieldOfView);
                toolEye = composed.eye;
            }
        }
    }

    // A shown track that carries focus values gives all five, in place of the typed ones and of
    // the focus on the car, which is measured from whichever camera is shown.
    if (dof.enabled) {
        DofValues values = dof.values;
        if (cameraEnabled && trackPose && trackPose->hasFocus)
            values = trackPose->focus;
        else if (focusOnCar && carFound)
            FocusOnCar(values, toolEye ? *toolEye : Position(HostWorldMatrix(freeCamera).r[3]),
                       carMatrix);
        WriteDepthOfField(camera, values);
    }

    // What the host renders with now, whoever set it.
    std::memcpy(&shown.view, view, sizeof shown.view);
    shown.fieldOfView = HostRead<std::uint16_t>(camera + host::kCameraFieldOfView);
    shown.seen = true;
}

} // namespace

void CameraMatrixHook(FreeCamera& freeCamera, ShownView& shown, const PlaybackPose* trackPose,
                      const DofOverride& dof, bool focusOnCar, bool cameraEnabled,
                      const HostFunctions& host, HostAddr camera, void* view, float arg) noexcept {
    // The view is replaced only by a whole copy, so whatever throws leaves it whole.
    if (camera == host::kPlayerCamera)
        RunGuarded([&] {
            OverridePlayerCamera(freeCamera, shown, trackPose, dof, focusOnCar, cameraEnabled, host,
                                 camera, view);
        });
    HostSetCameraMatrix(host, camera, view, arg);
}

} // namespace vantor
