// The camera-matrix hook runs for every camera update of the host; with auto-focus it also finds
// the car and measures the distance to it, in every mode.
#include "camera/ViewOverride.h"
#include "tests/support/HostMemoryFixture.h"
#include "tracks/TrackModel.h"

#include <benchmark/benchmark.h>

namespace vantor {
namespace {

// Writes nothing to out; DoNotOptimize only keeps the pointer live.
void NoLookAt(void*, Matrix4* out, const Vector4*, const Vector4*, const Vector4*) {
    benchmark::DoNotOptimize(out);
}
void NoSetCameraMatrix(void*, HostAddr, void* view, float) {
    benchmark::DoNotOptimize(view);
}

// Host memory and camera are set up once; the timed loop repeats only the hook call on a fresh
// copy of the host view.
void CameraMatrixHookBench(benchmark::State& state, CameraMode mode, bool focusOnCar) {
    // Skips the benchmark instead of aborting.
    if (!test::ResetHostMemory()) {
        state.SkipWithError("host address range unavailable");
        return;
    }
    // The game is put in a race, with the race car at kCar, whose matrix pointer leads to a pose
    // at (100, 50, 2) with identity orientation.
    constexpr HostAddr kCar = 0x900000, kCarMatrix = 0x910000;
    HostWrite<std::int32_t>(host::kGameState, host::kStateRace);
    HostWrite<std::uint32_t>(host::kRaceCar, kCar);
    HostWrite<std::uint32_t>(kCar + host::kRaceCarMatrixPointer, kCarMatrix);
    HostWrite(kCarMatrix, PoseMatrix({100, 50, 2}, {0, 0, 0, 1}));

    const HostFunctions host{nullptr, NoLookAt, NoSetCameraMatrix};
    FreeCamera camera;
    TrackManager tracks;
    DofOverride dof;
    ShownView shown;
    // Depth of field is on in all six cases; only the mode and focusOnCar change.
    dof.enabled = true;
    camera.mode = mode;
    SetPose(camera, {1, 2, 3}, {-0.5f, 0.5f, -0.5f, 0.5f}, 60.0f);
    // With identity orientation the inverse pose is a translation whose row 3 is (-4, -5, -6, 1).
    const Matrix4 hostView = MatrixInverse(PoseMatrix({4, 5, 6}, {0, 0, 0, 1}));
    for (auto _ : state) {
        // A fresh copy each pass, so every call starts from the same host view and not from the
        // last output.
        Matrix4 view = hostView;
        CameraMatrixHook(camera, shown, tracks.playingPose(), dof, focusOnCar, true, host,
                         host::kPlayerCamera, &view, 0.5f);
        benchmark::DoNotOptimize(view);
    }
}

BENCHMARK_CAPTURE(CameraMatrixHookBench, Free, CameraMode::Free, false);
BENCHMARK_CAPTURE(CameraMatrixHookBench, AttachToCar, CameraMode::AttachToCar, false);
BENCHMARK_CAPTURE(CameraMatrixHookBench, LookAtCar, CameraMode::LookAtCar, false);
BENCHMARK_CAPTURE(CameraMatrixHookBench, FreeFocusOnCar, CameraMode::Free, true);
BENCHMARK_CAPTURE(CameraMatrixHookBench, AttachToCarFocusOnCar, CameraMode::AttachToCar, true);
BENCHMARK_CAPTURE(CameraMatrixHookBench, LookAtCarFocusOnCar, CameraMode::LookAtCar, true);

} // namespace
} // namespace vantor
