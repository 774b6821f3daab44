// A take rendered in fixed steps: picture k's clock is k/fps whatever the frame count, the number
// of pictures agrees with that clock, the game speed is scaled so the world moves 1/fps of game
// time a picture at any frame time, and the tool's walk of a take (sample --fps, export) shows
// the one evaluation of the track at each clock.
#include "tracks/FixedStep.h"
#include "tools/vantor-track/Sample.h"
#include "tracks/CameraSheet.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vantor {
namespace {

TEST(FixedStepTime, IsTheQuotientNotASum) {
    // A float sum of 1/240 s drifts by whole frames over an hour; the quotient never does.
    float sum = 0.0f;
    const float dt = 1.0f / 240.0f;
    for (int k = 0; k < 864000; ++k)
        sum += dt;
    EXPECT_GT(std::fabs(sum - 3600.0f), dt);
    EXPECT_EQ(FixedStepTime(864000, 240), 3600.0f);
    EXPECT_EQ(FixedStepTime(0, 60), 0.0f);
    EXPECT_EQ(FixedStepTime(90, 30), 3.0f);
    EXPECT_EQ(FixedStepTime(1, 3), static_cast<float>(1.0 / 3.0));
}

struct CountCase {
    float length;
    std::int32_t fps;
    std::int64_t frames;
};

TEST(FixedStepFrameCount, IsFloorOfLengthTimesFpsPlusOne) {
    const float third = static_cast<float>(1.0 / 3.0); // just above 1/3
    const CountCase cases[] = {
        {3.0f, 30, 91},
        {0.0f, 60, 1},
        {third, 3, 2},
        {std::nextafter(third, 0.0f), 3, 1}, // just below 1/3: picture 1 would pass the end
        {2.999f, 30, 90},
        {1.0f, 1, 2},
        {16666.65f, 60, 1000000}, // the last six-digit name
        {16666.7f, 60, 0},        // one more than six digits hold
        {-1.0f, 30, 0},
        {std::numeric_limits<float>::infinity(), 30, 0},
        {std::numeric_limits<float>::quiet_NaN(), 30, 0},
        {3.0f, 0, 0},
        {3.0f, 241, 0},
    };
    for (const CountCase& c : cases)
        EXPECT_EQ(FixedStepFrameCount(c.length, c.fps), c.frames)
            << c.length << " s at " << c.fps << " fps";
}

TEST(FixedStepFrameCount, EveryPictureIsWithinTheTrack) {
    std::mt19937 rng(25);
    std::uniform_real_distribution<float> length(0.0f, 600.0f);
    for (int n = 0; n < 2000; ++n) {
        const float l = length(rng);
        const std::int32_t fps = 1 + static_cast<std::int32_t>(rng() % 240);
        const std::int64_t count = FixedStepFrameCount(l, fps);
        ASSERT_GE(count, 1);
        EXPECT_LE(FixedStepTime(count - 1, fps), l) << l << " s at " << fps;
        // One more would be past the end in exact terms (its float clock may round onto it).
        EXPECT_GT(static_cast<double>(count), static_cast<double>(l) * fps) << l << " s at " << fps;
    }
}

TEST(FixedStepGameSpeed, MovesTheWorldOneStepOfTakeTimePerPicture) {
    // The game advances frameTime * speed; at any frame time that is the track's speed / fps.
    for (const float frameTime : {1.0f / 20.0f, 1.0f / 60.0f, 1.0f / 144.0f, 0.5f}) {
        for (const float trackSpeed : {1.0f, 0.25f, 0.0f, 3.0f}) {
            const float written = FixedStepGameSpeed(trackSpeed, 30, frameTime);
            EXPECT_NEAR(frameTime * written, trackSpeed / 30.0f, 1e-7f)
                << trackSpeed << " at a frame of " << frameTime << " s";
        }
    }
    EXPECT_FLOAT_EQ(FixedStepGameSpeed(1.0f, 30, 1.0f / 60.0f), 2.0f); // frames half a step long
}

TEST(FixedStepGameSpeed, AFrameTimeThatCannotScaleLeavesTheTrackSpeed) {
    const float inf = std::numeric_limits<float>::infinity();
    for (const float frameTime : {0.0f, -0.01f, inf, std::numeric_limits<float>::quiet_NaN(),
                                  1e-45f /* the product overflows */}) {
        const float written = FixedStepGameSpeed(1e30f, 240, frameTime);
        EXPECT_EQ(written, 1e30f) << frameTime;
    }
}

// A track of a few nodes, with the given motion options.
std::unique_ptr<CameraTrack> RandomTrack(std::mt19937& rng, const MotionOptions& motion) {
    std::uniform_real_distribution<float> place(-80.0f, 80.0f), unit(-1.0f, 1.0f), time(0.1f, 2.0f),
        speed(0.1f, 2.0f);
    auto track = std::make_unique<CameraTrack>();
    track->mode = 0;
    track->motion = motion;
    const std::size_t count = 2 + rng() % 6;
    for (std::size_t k = 0; k < count; ++k) {
        CameraNode& n = track->nodes.append();
        n.number = static_cast<std::int32_t>(k + 1);
        n.position = {place(rng), place(rng), place(rng)};
        n.orientation = {unit(rng), unit(rng), unit(rng), unit(rng)};
        n.fieldOfView = 45.0f;
        n.time = time(rng);
        n.speed = speed(rng);
    }
    return track;
}

std::vector<std::uint32_t> Bits(const CameraNode& f) {
    std::vector<std::uint32_t> bits;
    for (const float* v : NodeFloats(f))
        if (v != &f.time)
            bits.push_back(std::bit_cast<std::uint32_t>(*v));
    return bits;
}

TEST(FixedStepTake, EachPictureIsTheTrackEvaluatedAtItsClock) {
    std::mt19937 rng(7);
    for (const MotionOptions motion :
         {MotionOptions{}, MotionOptions{true, true, true}, MotionOptions{false, true, false}}) {
        for (int n = 0; n < 20; ++n) {
            auto track = RandomTrack(rng, motion);
            CameraTrack reference;
            reference.motion = motion;
            for (const CameraNode* node : track->nodes) // the same nodes, evaluated on their own
                reference.nodes.append() = *node;
            const float length = RetimeTrack(reference).length;
            const std::int32_t fps = 1 + static_cast<std::int32_t>(rng() % 240);

            std::int64_t pictures = 0;
            std::string why;
            ASSERT_TRUE(tool::SampleFixedSteps(
                std::move(track), fps, why,
                [&](std::int64_t k, float clock, const CameraNode& f, const PlaybackPose&) {
                    EXPECT_EQ(k, pictures++);
                    EXPECT_EQ(clock, FixedStepTime(k, fps));
                    EXPECT_EQ(Bits(f), Bits(EvaluateTrack(reference, clock, 0).frame))
                        << "picture " << k << " at " << fps << " fps";
                }))
                << why;
            EXPECT_EQ(pictures, FixedStepFrameCount(length, fps));
        }
    }
}

TEST(FixedStepTake, RefusesWhatPlayRefuses) {
    auto one = std::make_unique<CameraTrack>();
    one->nodes.append().fieldOfView = 45.0f;
    auto nan = std::make_unique<CameraTrack>();
    for (int k = 0; k < 2; ++k)
        nan->nodes.append().fieldOfView = k ? std::numeric_limits<float>::quiet_NaN() : 45.0f;
    auto endless = std::make_unique<CameraTrack>(); // a day: more pictures than names
    for (int k = 0; k < 2; ++k)
        endless->nodes.append().time = 86400.0f;
    std::pair<std::unique_ptr<CameraTrack>, const char*> cases[] = {
        {std::move(one), "two nodes"},
        {std::move(nan), "not a finite number"},
        {std::move(endless), "too long"}};
    for (auto& [track, reason] : cases) {
        std::string why;
        bool called = false;
        EXPECT_FALSE(tool::SampleFixedSteps(
            std::move(track), 30, why,
            [&](std::int64_t, float, const CameraNode&, const PlaybackPose&) { called = true; }));
        EXPECT_NE(why.find(reason), std::string::npos) << why;
        EXPECT_FALSE(called);
    }
}

TEST(CameraSheet, LinesReadBackAsTheFloatsTheyHold) {
    CameraNode f;
    f.position = {-1.17549435e-38f, 3.4028235e+38f, 0.1f};
    f.orientation = {-0.0f, 1.0f / 3.0f, 1e-45f, -0.5f};
    f.fieldOfView = 45.0f;
    f.speed = 1.0f;
    char line[kCameraSheetLineMax];
    const std::size_t size = FormatCameraSheetLine(line, 999999, 33.333332f, f);
    EXPECT_EQ(std::string(line, size),
              "999999,33.333332,-1.1754944e-38,3.4028235e+38,0.1,-0,0.33333334,1e-45,-0.5,45,1\n");
}

} // namespace
} // namespace vantor
