// A picture of a rendered take, at the stand-in's 1280 x 1024: what the frame driver adds to a
// frame while a take runs (the picture turned to RGB, stored as PNG, written to a file, its
// sheet line), beside only copying the back buffer's bytes once, and the PNG's part alone.
#include "base/NativeFileSystem.h"
#include "base/Platform.h"
#include "capture/TakeCapture.h"
#include "tests/support/FakePlatform.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace vantor {
namespace {

constexpr int kWidth = 1280, kHeight = 1024;

std::vector<std::uint8_t> Picture() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (std::size_t k = 0; k < pixels.size(); ++k)
        pixels[k] = static_cast<std::uint8_t>(k * 7 + k / 4096);
    return pixels;
}

class BufferGrabber : public FrameGrabber {
public:
    std::vector<std::uint8_t> pixels = Picture();
    bool grab(void*, FramePicture& picture) override {
        picture = {pixels.data(), kWidth, kHeight, kWidth * 4};
        return true;
    }
    void release() override {}
    void dropCopies() override {}
};

class MakingPlatform : public test::FakePlatform {
public:
    void createDirectory(const char* path) override {
        std::string p = path;
        for (char& c : p)
            if (c == '\\')
                c = '/';
        std::filesystem::create_directory(p);
    }
};

void BM_CaptureFrame(benchmark::State& state) {
    const auto previous = std::filesystem::current_path();
    const auto folder = std::filesystem::temp_directory_path() / "vantor-capture-bench";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    {
        NativeFileSystem files;
        MakingPlatform platform;
        BufferGrabber grabber;
        TrackManager tracks;
        FreeCamera camera;
        Shared<bool> cameraEnabled = false, gameSpeedOverride = false;
        const PlaybackFlags flags{cameraEnabled, gameSpeedOverride};
        CameraTrack& track = *tracks.currentTrackRef();
        for (int k = 0; k < 2; ++k) {
            CameraNode& n = track.nodes.append();
            n.position = {k * 10.0f, 0.0f, 0.0f};
            n.orientation = {0.0f, 0.0f, 0.0f, 1.0f};
            n.time = 3600.0f; // longer than any run of the benchmark
        }
        TakeCapture take;
        float speed = 0.0f;
        StartCapture(take, tracks, camera, flags, 60, CaptureStampNow(), platform, files, speed);
        CaptureFrameStep(take, grabber, nullptr, files, tracks, camera, flags, 1.0f / 60.0f);
        std::string written = take.folder;
        for (char& c : written)
            if (c == '\\')
                c = '/';
        for (auto _ : state) {
            benchmark::DoNotOptimize(CaptureFrameStep(take, grabber, nullptr, files, tracks, camera,
                                                      flags, 1.0f / 60.0f));
            // The pictures are not kept: a long run would fill the disk.
            state.PauseTiming();
            char name[32];
            std::snprintf(name, sizeof name, "/%06lld.png", static_cast<long long>(take.frame - 1));
            std::filesystem::remove(written + name);
            state.ResumeTiming();
        }
        state.counters["pictures"] = static_cast<double>(take.frame);
        tracks.stop(camera);
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CaptureFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The PNG alone, from RGB bytes already in place.
void BM_CapturePng(benchmark::State& state) {
    const std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3, 0x5A);
    PngScratch png;
    png.reserve(kWidth, kHeight);
    for (auto _ : state)
        benchmark::DoNotOptimize(png.encode(rgb.data(), kWidth * 3, kWidth, kHeight).data());
}
BENCHMARK(BM_CapturePng)->Unit(benchmark::kMillisecond);

// The yardstick: the back buffer's bytes copied once.
void BM_CapturePictureCopy(benchmark::State& state) {
    const std::vector<std::uint8_t> from = Picture();
    std::vector<std::uint8_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_CapturePictureCopy)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vantor
