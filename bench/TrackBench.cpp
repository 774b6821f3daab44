// Per-frame playback cost against the track's length, and loading a large track file against
// only reading its bytes.
#include "camera/FreeCamera.h"
#include "host/NativeFileSystem.h"
#include "host/ToolState.h"
#include "tracks/TrackFileFormat.h"
#include "tracks/TrackFiles.h"
#include "tracks/TrackModel.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace vantor {
namespace {

void FillTrack(CameraTrack& track, std::int64_t nodes) {
    track.mode = 0;
    for (std::int64_t k = 0; k < nodes; ++k) {
        CameraNode& n = track.nodes.append();
        n.number = static_cast<std::int32_t>(k + 1);
        const float f = static_cast<float>(k);
        n.position = {f, 2.0f * f, 0.5f * f};
        n.orientation = {0.0f, 0.0f, (k % 2) ? 0.6f : 0.0f, (k % 2) ? 0.8f : 1.0f};
        n.fieldOfView = 40.0f + static_cast<float>(k % 7);
        n.time = 2.0f;
        n.speed = 1.0f;
    }
}

// One frame at 60 frames a second, as the frame driver runs it. The track restarts when it ends,
// which spreads the start-time pass of play over every frame of the run.
void BM_PlaybackFrame(benchmark::State& state) {
    TrackManager tracks;
    FreeCamera camera;
    ToolState tool;
    FillTrack(*tracks.currentTrackRef(), state.range(0));
    tracks.play(camera, tool);
    for (auto _ : state) {
        auto frame = tracks.advancePlayback(1.0f / 60.0f, camera, tool);
        benchmark::DoNotOptimize(frame);
        if (!tracks.playing)
            tracks.play(camera, tool);
    }
}
BENCHMARK(BM_PlaybackFrame)->Arg(4)->Arg(100000);

class LargeTrackFile {
public:
    static constexpr std::int64_t kNodes = 1000000;

    LargeTrackFile()
        : root_(std::filesystem::temp_directory_path() /
                ("vantor-bench-" + std::to_string(getpid()))),
          fs_(root_.string()) {
        std::filesystem::create_directories(root_ / "scripts/Vantor/Tracks");
        CameraTrack track;
        FillTrack(track, kNodes);
        const auto bytes = EncodeTrack(track);
        fs_.replaceFile("scripts\\Vantor\\Tracks\\large.bin", bytes.data(), bytes.size());
        files_.trackFileNames = {"large.bin"};
        files_.selectedFile = 0;
    }
    ~LargeTrackFile() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    FileSystem& fs() { return fs_; }
    TrackFileState& files() { return files_; }

private:
    std::filesystem::path root_;
    NativeFileSystem fs_;
    TrackFileState files_;
};

LargeTrackFile& Large() {
    static LargeTrackFile file;
    return file;
}

void BM_LoadTrackFile(benchmark::State& state) {
    LargeTrackFile& large = Large();
    TrackManager tracks;
    FreeCamera camera;
    for (auto _ : state) {
        if (!LoadTrackFile(tracks, large.files(), large.fs(), camera))
            state.SkipWithError("load failed");
        state.PauseTiming();
        tracks.removeCurrentTrack(camera);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * (8 + 48 * LargeTrackFile::kNodes));
}
BENCHMARK(BM_LoadTrackFile)->Unit(benchmark::kMillisecond);

// The floor: the same file's bytes read into memory and nothing more.
void BM_ReadTrackFileBytes(benchmark::State& state) {
    LargeTrackFile& large = Large();
    for (auto _ : state) {
        std::vector<std::uint8_t> bytes(8 + 48 * LargeTrackFile::kNodes);
        const auto in = large.fs().openForReading("scripts\\Vantor\\Tracks\\large.bin");
        benchmark::DoNotOptimize(in->read(bytes.data(), bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * (8 + 48 * LargeTrackFile::kNodes));
}
BENCHMARK(BM_ReadTrackFileBytes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vantor
