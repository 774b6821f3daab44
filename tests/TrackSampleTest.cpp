// vantor-track sample against the game: the same track file, played by the frame driver with the
// host's frame time and sampled by the tool, gives the same frames bit for bit, with each of the
// motion options and with none.
#include "actions/ToolActions.h"
#include "host/FrameDriver.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/HostMemoryFixture.h"
#include "tests/support/MemoryFileSystem.h"
#include "tools/vantor-track/Sample.h"
#include "tracks/TrackFileFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>
#include <vector>

namespace vantor {
namespace {

// What the host is given in one frame: the pose the camera shows and the game speed.
struct Shown {
    std::uint32_t bits[9];
    bool operator==(const Shown&) const = default;
};

Shown Of(const Vector3& p, const Quaternion& q, float fieldOfView, float speed) {
    Shown s;
    const float values[9] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, fieldOfView, speed};
    for (int k = 0; k < 9; ++k)
        s.bits[k] = std::bit_cast<std::uint32_t>(values[k]);
    return s;
}

// A random track's file, with the options given.
std::string RandomTrackFile(std::mt19937& rng, const MotionOptions& motion) {
    std::uniform_real_distribution<float> place(-80.0f, 80.0f), unit(-1.0f, 1.0f), time(0.1f, 2.0f),
        fov(20.0f, 100.0f), speed(0.1f, 2.0f);
    CameraTrack track;
    track.mode = static_cast<std::int32_t>(rng() % 3);
    track.motion = motion;
    const std::size_t count = 2 + rng() % 7;
    for (std::size_t k = 0; k < count; ++k) {
        CameraNode& n = track.nodes.append();
        n.number = static_cast<std::int32_t>(k + 1);
        n.position = {place(rng), place(rng), place(rng)};
        n.orientation = {unit(rng), unit(rng), unit(rng), unit(rng)};
        n.fieldOfView = fov(rng);
        n.time = time(rng);
        n.speed = speed(rng);
    }
    const std::vector<std::uint8_t> bytes = EncodeTrack(track);
    return {bytes.begin(), bytes.end()};
}

std::unique_ptr<CameraTrack> Decoded(const std::string& file) {
    auto track = std::make_unique<CameraTrack>();
    test::MemoryInputFile in(file);
    EXPECT_TRUE(DecodeTrack(in, *track).exact());
    return track;
}

class TrackSample : public test::HostMemoryTest {
protected:
    ToolContext ctx;
    test::FakePlatform platform;

    void SetUp() override {
        test::HostMemoryTest::SetUp();
        ctx.platform = &platform;
        ctx.state.cameraEnabled = true;
        ctx.state.overlayVisible = true; // keeps the keyboard out of the camera step
    }

    // The frames the game shows: the track made current and played by the frame driver's camera
    // step, which reads the host's frame time and writes the host's game speed.
    std::vector<Shown> played(const std::string& file, float dt) {
        ctx.tracks.appendTrack(Decoded(file));
        PlayTrack(ctx.tracks, ctx.camera, ctx.state);
        EXPECT_TRUE(ctx.tracks.playing);
        HostWrite(host::kFrameTime, dt);
        std::vector<Shown> frames;
        while (ctx.tracks.playing && frames.size() < 10000) {
            CameraFrameStep(ctx);
            const PlaybackPose& pose = ctx.tracks.playbackPose;
            frames.push_back(Of(pose.position, pose.orientation, pose.fieldOfView,
                                HostRead<float>(host::kGameSpeed)));
        }
        return frames;
    }
};

TEST_F(TrackSample, TheToolSamplesTheFramesTheGamePlaysWithEachOption) {
    const MotionOptions sets[] = {{},
                                  {.shortestRotation = true},
                                  {.evenSpeed = true},
                                  {.easeInOut = true},
                                  {true, true, true}};
    std::mt19937 rng(2323);
    std::uniform_real_distribution<float> frameTime(1.0f / 144.0f, 1.0f / 20.0f);
    for (const MotionOptions& motion : sets) {
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(testing::Message()
                         << "options " << motion.shortestRotation << motion.evenSpeed
                         << motion.easeInOut << ", round " << round);
            const std::string file = RandomTrackFile(rng, motion);
            const float dt = frameTime(rng);
            std::vector<Shown> sampled;
            std::string why;
            ASSERT_TRUE(tool::SampleTrack(Decoded(file), dt, 0, why,
                                          [&](float, const PlaybackPose& f) {
                                              sampled.push_back(Of(f.position, f.orientation,
                                                                   f.fieldOfView, f.speed));
                                          }))
                << why;
            const std::vector<Shown> game = played(file, dt);
            ASSERT_EQ(sampled.size(), game.size());
            for (std::size_t k = 0; k < game.size(); ++k)
                ASSERT_TRUE(sampled[k] == game[k]) << "frame " << k;
        }
    }
}

} // namespace
} // namespace vantor
