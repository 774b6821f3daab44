// Per-frame playback cost against the track's length and motion options, and loading and saving a
// track of a million nodes against only reading and writing its bytes.
#include "base/NativeFileSystem.h"
#include "bench/FrameAllocations.h"
#include "camera/FreeCamera.h"
#include "tests/support/PlainPlayback.h"
#include "tracks/TrackFileFormat.h"
#include "tracks/TrackFiles.h"
#include "tracks/TrackFocus.h"
#include "tracks/TrackModel.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <optional>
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

// One frame at 60 frames a second, as the frame driver runs it, on a track of range(0) nodes with
// its motion options off (range(1) 0) or all on (1), or off with focus values on its nodes (2).
// The track restarts when it ends, which spreads play (the start times, and the table the options
// need) over every frame of the run.
void BM_PlaybackFrame(benchmark::State& state) {
    TrackManager tracks;
    FreeCamera camera;
    Shared<bool> cameraEnabled = false, gameSpeedOverride = false;
    const PlaybackFlags flags{cameraEnabled, gameSpeedOverride};
    CameraTrack& track = *tracks.currentTrackRef();
    FillTrack(track, state.range(0));
    if (state.range(1) == 1)
        track.motion = {.shortestRotation = true, .evenSpeed = true, .easeInOut = true};
    if (state.range(1) == 2)
        SetTrackFocus(track, true, {5.0f, 5.0f, 0.75f, 0.5f, 1.0f});
    tracks.play(camera, flags);
    bench::RunFrames(state, "playback allocated", [&] {
        auto frame = tracks.advancePlayback(1.0f / 60.0f, camera, flags);
        benchmark::DoNotOptimize(frame);
        if (!tracks.playing)
            tracks.play(camera, flags);
    });
}
BENCHMARK(BM_PlaybackFrame)->ArgsProduct({{4, 100000}, {0, 1, 2}});

// The same frames by the playback as it was before tracks had motion options (a copy kept with
// the tests), for the ratio of the two in one run.
void BM_PlaybackFramePlain(benchmark::State& state) {
    CameraTrack track;
    FillTrack(track, state.range(0));
    std::optional<test::PlainPlayback> playback(std::in_place, track);
    PlaybackPose pose;
    bench::RunFrames(state, "playback allocated", [&] {
        // What the tool's frame step also does with the frame: the pose the camera is shown.
        if (const auto frame = playback->step(1.0f / 60.0f)) {
            pose.position = frame->position;
            pose.orientation = frame->orientation;
            pose.worldMatrix = PoseMatrix(frame->position, frame->orientation);
            pose.fieldOfView = frame->fieldOfView;
            pose.speed = frame->speed;
        }
        benchmark::DoNotOptimize(pose);
        if (!playback->playing())
            playback.emplace(track);
    });
}
BENCHMARK(BM_PlaybackFramePlain)->Arg(4)->Arg(100000);

// Play on a track of range(0) nodes with every motion option on: the start times and the table
// of each segment's length, which the frames then only read.
void BM_PlayWithMotionOptions(benchmark::State& state) {
    TrackManager tracks;
    FreeCamera camera;
    Shared<bool> cameraEnabled = false, gameSpeedOverride = false;
    const PlaybackFlags flags{cameraEnabled, gameSpeedOverride};
    CameraTrack& track = *tracks.currentTrackRef();
    FillTrack(track, state.range(0));
    track.motion = {.shortestRotation = true, .evenSpeed = true, .easeInOut = true};
    for (auto _ : state) {
        tracks.play(camera, flags);
        benchmark::DoNotOptimize(track.motionTable.arc.data());
    }
    state.SetItemsProcessed(state.iterations() * (state.range(0) - 1)); // segments
}
BENCHMARK(BM_PlayWithMotionOptions)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

constexpr std::int64_t kLargeNodes = 1000000;
constexpr std::size_t kLargeBytes = kTrackHeaderSize + kTrackNodeSize * kLargeNodes;
constexpr const char* kLargePath = "scripts\\Vantor\\Tracks\\large.bin";

// A track file of a million nodes, written once for the benchmarks that read or write one.
class LargeTrackFile {
public:
    LargeTrackFile()
        : root_(std::filesystem::temp_directory_path() /
                ("vantor-bench-" + std::to_string(getpid()))),
          fs_(root_.string()) {
        std::filesystem::create_directories(root_ / "scripts/Vantor/Tracks");
        FillTrack(*tracks_.currentTrackRef(), kLargeNodes);
        bytes_ = EncodeTrack(*tracks_.currentTrackRef());
        fs_.replaceFile(kLargePath, bytes_.data(), bytes_.size());
        files_.trackFileNames = {"large.bin"};
        files_.selectedFile = 0;
        std::snprintf(files_.saveFileName, sizeof files_.saveFileName, "saved");
    }
    ~LargeTrackFile() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    NativeFileSystem& fs() { return fs_; }
    TrackFileState& files() { return files_; }
    // Its only track is the file's.
    TrackManager& tracks() { return tracks_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::string nativePath(const char* name) const { return (root_ / name).string(); }

private:
    std::filesystem::path root_;
    NativeFileSystem fs_;
    TrackFileState files_;
    TrackManager tracks_;
    std::vector<std::uint8_t> bytes_;
};

LargeTrackFile& Large() {
    static LargeTrackFile file;
    return file;
}

// A fresh heap: each timed pass starts from the same heap, whatever earlier passes or benchmarks
// freed given back to the system first, so neither side reuses memory the other could not. A warm
// heap keeps what the pass before freed, as in a game that has loaded a track before.
enum class Heap { Fresh, Warm };

void FreshHeap(benchmark::State& state) {
    state.PauseTiming();
    malloc_trim(0);
    state.ResumeTiming();
}

void LoadTrackFileBench(benchmark::State& state, Heap heap) {
    LargeTrackFile& large = Large();
    TrackManager tracks;
    FreeCamera camera;
    for (auto _ : state) {
        if (heap == Heap::Fresh)
            FreshHeap(state);
        if (!IsLoaded(LoadTrackFile(tracks, large.files(), large.fs(), camera)))
            state.SkipWithError("load failed");
        state.PauseTiming();
        tracks.removeCurrentTrack(camera);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kLargeBytes));
}
void BM_LoadTrackFile(benchmark::State& state) {
    LoadTrackFileBench(state, Heap::Fresh);
}
BENCHMARK(BM_LoadTrackFile)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_LoadTrackFileWarmHeap(benchmark::State& state) {
    LoadTrackFileBench(state, Heap::Warm);
}
BENCHMARK(BM_LoadTrackFileWarmHeap)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of loading: the file's bytes read into new memory, and nothing more.
void ReadTrackFileBytesBench(benchmark::State& state, Heap heap) {
    LargeTrackFile& large = Large();
    for (auto _ : state) {
        if (heap == Heap::Fresh)
            FreshHeap(state);
        const std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[kLargeBytes]);
        const auto in = large.fs().openForReading(kLargePath);
        if (in->read(bytes.get(), kLargeBytes) != kLargeBytes)
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(bytes.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kLargeBytes));
}
void BM_ReadTrackFileBytes(benchmark::State& state) {
    ReadTrackFileBytesBench(state, Heap::Fresh);
}
BENCHMARK(BM_ReadTrackFileBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_ReadTrackFileBytesWarmHeap(benchmark::State& state) {
    ReadTrackFileBytesBench(state, Heap::Warm);
}
BENCHMARK(BM_ReadTrackFileBytesWarmHeap)->Unit(benchmark::kMillisecond)->UseRealTime();

// Saving the million-node track as the Save popup does: encoded, written to a temporary file,
// flushed to the disk and put in place.
void BM_SaveTrackFile(benchmark::State& state) {
    LargeTrackFile& large = Large();
    for (auto _ : state) {
        FreshHeap(state);
        if (!SaveCurrentTrack(large.tracks(), large.files(), large.fs()))
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kLargeBytes));
}
BENCHMARK(BM_SaveTrackFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of saving: the same bytes written to a file and flushed to the disk.
void BM_WriteTrackFileBytes(benchmark::State& state) {
    LargeTrackFile& large = Large();
    const std::string path = large.nativePath("raw.bin");
    for (auto _ : state) {
        FreshHeap(state);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        const auto wrote = write(fd, large.bytes().data(), large.bytes().size());
        if (wrote != static_cast<ssize_t>(large.bytes().size()) || fsync(fd) != 0)
            state.SkipWithError("write failed");
        close(fd);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kLargeBytes));
}
BENCHMARK(BM_WriteTrackFileBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace vantor
