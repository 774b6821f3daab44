// The per-frame camera work: keyboard step, controller step and mouse look, camera enabled.
#include "bench/FrameAllocations.h"
#include "host/FrameDriver.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/HostMemoryMap.h"

#include <benchmark/benchmark.h>

namespace vantor {
namespace {

struct FlyingCamera {
    ToolContext ctx;
    test::FakePlatform platform;

    FlyingCamera() {
        if (!test::ResetHostMemory())
            std::abort();
        HostWrite(host::kFrameTime, 1.0f / 60.0f);
        ctx.platform = &platform;
        for (int i = 0; i < kHotkeyActionCount; ++i)
            ctx.settings.hotkeys[i] = 0x41 + i;
        for (HotkeyAction a : {HotkeyAction::MoveCameraForward, HotkeyAction::MoveCameraRight,
                               HotkeyAction::RotateCameraLeft, HotkeyAction::RollCameraLeft,
                               HotkeyAction::IncreaseFOV})
            ctx.keys.set(ctx.settings.hotkey(a), true);
        ctx.state.cameraEnabled = true;
        ctx.state.windowWidth = 1920;
        ctx.state.windowHeight = 1080;
        ResetCamera(ctx.camera);
        platform.gamepadConnected = true;
        platform.gamepadState.gamepad = {0, 0, 200, 12000, -9000, 15000, 4000};
    }
    // Alternate the cursor so mouse look always has a delta to turn by.
    void frame(int i) {
        platform.cursor = {900 + (i & 7), 500 - (i & 3)};
        RunFrame(ctx);
    }
};

void BM_CameraFrame(benchmark::State& state) {
    FlyingCamera f;
    f.frame(0); // first poll: the controller is connected from the next frame on
    int i = 1;
    bench::RunFrames(state, "the frame allocated", [&] {
        f.frame(i++);
        benchmark::DoNotOptimize(f.ctx.camera.worldMatrix);
    });
}
BENCHMARK(BM_CameraFrame);

} // namespace
} // namespace vantor
