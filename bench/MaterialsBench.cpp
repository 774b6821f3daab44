// The per-frame check that the material records the tool holds are still the game's, with 300
// game materials, and the frame that checks them and copies the paints into the car.
#include "bench/FrameAllocations.h"
#include "host/FrameDriver.h"
#include "materials/MaterialEditor.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/HostMaterials.h"
#include "tests/support/HostMemoryMap.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace vantor {
namespace {

constexpr int kMaterials = 300;
constexpr HostAddr kCar = 0x600000;
constexpr HostAddr kTarget = 0x610000;

// 300 listed materials; the last one selected (the walk has to reach the end of the list), one
// in the middle the car paint and the first the wheel paint. A race car to paint.
struct HeldMaterials {
    ToolContext ctx;
    test::FakePlatform platform;

    HeldMaterials() {
        if (!test::ResetHostMemory())
            std::abort();
        ctx.platform = &platform;
        const std::vector<HostAddr> records = test::LayOutHostMaterials(kMaterials);
        ctx.materials.selectMaterial(records[kMaterials / 2]);
        ctx.materials.toggleCarPaint(ctx.state.carPaintOverride);
        ctx.materials.selectMaterial(records[0]);
        ctx.materials.toggleWheelPaint(ctx.state.wheelPaintOverride);
        ctx.materials.selectMaterial(records[kMaterials - 1]);
        HostWrite<std::int32_t>(host::kGameState, host::kStateRace);
        HostWrite<std::uint32_t>(host::kRaceCar, kCar);
        HostWrite<std::uint32_t>(kCar + host::kRacePaintTargetPointer, kTarget);
    }
    bool stillHeld() const {
        return ctx.materials.selected && ctx.state.carPaintOverride && ctx.state.wheelPaintOverride;
    }
};

template <class Step> void Measure(benchmark::State& state, HeldMaterials& f, Step step) {
    bench::RunFrames(state, "the frame allocated", [&] {
        step();
        benchmark::ClobberMemory();
    });
    if (!f.stillHeld())
        state.SkipWithError("a listed material was dropped");
}

void BM_HeldMaterialsCheck(benchmark::State& state) {
    HeldMaterials f;
    Measure(state, f, [&] {
        DropVanishedMaterials(f.ctx.materials,
                              {f.ctx.state.carPaintOverride, f.ctx.state.wheelPaintOverride});
    });
}
BENCHMARK(BM_HeldMaterialsCheck);

// A whole frame with the overlay hidden and the camera off: the check and the two paint copies.
void BM_PaintFrame(benchmark::State& state) {
    HeldMaterials f;
    Measure(state, f, [&] { RunFrame(f.ctx); });
}
BENCHMARK(BM_PaintFrame);

} // namespace
} // namespace vantor
