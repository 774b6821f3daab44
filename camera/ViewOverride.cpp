#include "camera/ViewOverride.h"

#include "host/HostMemory.h"

#include <array>
#include <cstring>

namespace vantor {

namespace {

constexpr Vector4 kUp{0.0f, 0.0f, 1.0f, 0.0f};

// The car's position raised to the height the look-at camera aims at.
Vector4 LookAtTarget(const Matrix4& car) {
    Vector4 target = car.r[3];
    target.z = static_cast<float>(static_cast<double>(target.z) + 0.75);
    return target;
}

// The view for a pose with world matrix W in mode: carried into the world by the car's matrix
// when attached, aimed at the car when looking at it, and otherwise the inverse of W. Without
// a car matrix every mode shows the pose itself (the inverse of W), so the host always gets a
// real view, never a world matrix.
Matrix4 ComposeView(const Matrix4& world, const Vector4& eye, const Matrix4* car, CameraMode mode,
                    const HostFunctions& host) {
    if (car && mode == CameraMode::AttachToCar)
        return MatrixInverse(MatrixMultiply(world, *car));
    if (car && mode == CameraMode::LookAtCar) {
        Matrix4 view = world;
        const Vector4 target = LookAtTarget(*car);
        HostLookAt(host, &view, &eye, &target, &kUp);
        return view;
    }
    return MatrixInverse(world);
}

void WriteFieldOfView(HostAddr camera, float degrees) {
    HostWrite(camera + host::kCameraFieldOfView, FieldOfViewUnits(degrees));
}

void WriteDepthOfField(HostAddr camera, const DofOverride& dof) {
    const std::array<float, 4> block = {dof.targetDistance, dof.focalDistance, dof.depthOfField,
                                        dof.falloff};
    HostWrite(camera + host::kCameraDepthOfField, block);
    HostWrite(camera + host::kCameraDepthOfField + 16, dof.maxIntensity);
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

const Matrix4* FindCarMatrix(Matrix4& frontEnd, Matrix4& race) {
    switch (HostRead<std::int32_t>(host::kGameState)) {
    case host::kStateFrontEnd: {
        const HostAddr car = HostReadPointer(host::kFrontEndCar);
        if (!car)
            return nullptr;
        frontEnd.r[0] = HostRead<Vector4>(car + host::kFrontEndCarRow0);
        frontEnd.r[1] = HostRead<Vector4>(car + host::kFrontEndCarRow1);
        frontEnd.r[2] = HostRead<Vector4>(car + host::kFrontEndCarRow2);
        frontEnd.r[3] = HostRead<Vector4>(car + host::kFrontEndCarRow3);
        frontEnd.r[3].w = 1.0f;
        return &frontEnd;
    }
    case host::kStateRace: {
        const HostAddr car = HostReadPointer(host::kRaceCar);
        const HostAddr matrix = car ? HostReadPointer(car + host::kRaceCarMatrixPointer) : 0;
        if (!matrix)
            return nullptr;
        // Copied rather than used in place: the host's matrix need not be 16-byte aligned.
        race = HostRead<Matrix4>(matrix);
        return &race;
    }
    default:
        return nullptr;
    }
}

Matrix4 ComposeFreeView(const FreeCamera& cam, const HostFunctions& host) {
    const Vector4 eye{cam.position.x, cam.position.y, cam.position.z, 0.0f};
    return ComposeView(cam.worldMatrix, eye, cam.carMatrix, cam.mode, host);
}

PlaybackPose ComposeTrackView(const TrackManager& tracks, CameraMode mode,
                              const HostFunctions& host) {
    PlaybackPose pose = tracks.playbackPose;
    const Vector4 eye = pose.worldMatrix.r[3];
    pose.worldMatrix = ComposeView(pose.worldMatrix, eye, tracks.carMatrix, mode, host);
    return pose;
}

void CameraMatrixHook(ToolContext& ctx, HostAddr camera, void* view, float arg) {
    if (camera == host::kPlayerCamera) {
        // The host's view need not be aligned: work on a copy.
        Matrix4 hostView;
        std::memcpy(&hostView, view, sizeof hostView);
        ctx.camera.hostWorldMatrix = MatrixInverse(hostView);

        if (ctx.state.cameraEnabled) {
            const CameraMode mode = ctx.camera.mode;
            Matrix4 raceCar;
            const Matrix4* car = nullptr;
            if (mode == CameraMode::AttachToCar || mode == CameraMode::LookAtCar)
                car = FindCarMatrix(ctx.frontEndCarMatrix, raceCar);
            ctx.camera.carMatrix = car;
            ctx.tracks.carMatrix = car;

            if (ctx.tracks.playing) {
                // A playing track writes its own field of view whatever the override says.
                const PlaybackPose pose = ComposeTrackView(ctx.tracks, mode, *ctx.host);
                std::memcpy(view, &pose.worldMatrix, sizeof pose.worldMatrix);
                WriteFieldOfView(camera, pose.fieldOfView);
            } else {
                const Matrix4 composed = ComposeFreeView(ctx.camera, *ctx.host);
                std::memcpy(view, &composed, sizeof composed);
                if (ctx.camera.fovOverride)
                    WriteFieldOfView(camera, ctx.camera.fieldOfView);
            }

            ctx.camera.carMatrix = nullptr;
            ctx.tracks.carMatrix = nullptr;
        }

        if (ctx.dof.enabled)
            WriteDepthOfField(camera, ctx.dof);
    }
    HostSetCameraMatrix(*ctx.host, camera, view, arg);
}

} // namespace vantor
