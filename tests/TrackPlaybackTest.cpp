#include "tests/support/AllocationCounter.h"
#include "tests/support/PlaybackState.h"
#include "tracks/TrackModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantor {
namespace {

struct NodeSpec {
    float x;
    float time = 5.0f;
    float speed = 1.0f;
    Quaternion q{0, 0, 0, 1};
    float fov = 45.0f;
};

class TrackPlayback : public ::testing::Test, protected PlaybackState {
protected:
    // Fills the current track; position is (x, 2x, 0).
    CameraTrack& makeTrack(std::initializer_list<NodeSpec> specs, std::int32_t mode = 0) {
        CameraTrack& t = *tracks.currentTrackRef();
        t.mode = mode;
        for (const NodeSpec& s : specs) {
            CameraNode& n = t.nodes.append();
            n.number = static_cast<std::int32_t>(t.nodes.size());
            n.position = {s.x, 2 * s.x, 0};
            n.orientation = s.q;
            n.fieldOfView = s.fov;
            n.time = s.time;
            n.speed = s.speed;
        }
        return t;
    }
    // Plays, then steps once by the given amount.
    CameraNode playTo(float elapsed) {
        tracks.play(camera, flags);
        EXPECT_TRUE(tracks.playing);
        return *tracks.advancePlayback(elapsed, camera, flags);
    }
};

TEST_F(TrackPlayback, TheMoveEasesInAndOutAlongTheSegment) {
    struct Case {
        float elapsed;
        float fraction;
    };
    // Half the average velocity at the ends: a quarter of the time covers 0.203125, not 0.25.
    const Case cases[] = {{1.25f, 0.203125f}, {2.5f, 0.5f}, {3.75f, 0.796875f}};
    makeTrack({{0}, {1, 5.0f}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        const CameraNode r = playTo(c.elapsed);
        EXPECT_EQ(r.position.x, c.fraction);
        EXPECT_EQ(r.position.y, 2 * c.fraction);
        EXPECT_EQ(r.number, 0);
        EXPECT_EQ(r.time, 0.0f);
        EXPECT_EQ(r.startTime, 0.0f);
        EXPECT_EQ(tracks.playbackPose.position.x, c.fraction);
        EXPECT_EQ(tracks.playbackPose.worldMatrix.r[3].x, c.fraction);
    }
}

TEST_F(TrackPlayback, PlayDerivesStartTimesAndHandsTheTrackItsModeSpeedAndCamera) {
    CameraTrack& t = makeTrack({{0, 99.0f}, {1, 2.0f}, {2, 0.5f}, {3, 4.0f}}, 1);
    t.elapsed = 7.0f;
    t.segment = 2;
    camera.mode = CameraMode::Free;
    tracks.play(camera, flags);
    EXPECT_EQ(t.nodes[0]->startTime, 0.0f); // the first node's time plays no part
    EXPECT_EQ(t.nodes[1]->startTime, 2.0f);
    EXPECT_EQ(t.nodes[2]->startTime, 2.5f);
    EXPECT_EQ(t.nodes[3]->startTime, 6.5f);
    EXPECT_EQ(t.elapsed, 0.0f);
    EXPECT_EQ(t.segment, 0);
    EXPECT_TRUE(tracks.playing);
    EXPECT_EQ(camera.mode, CameraMode::AttachToCar);
    EXPECT_TRUE(cameraEnabled);
    EXPECT_TRUE(gameSpeedOverride);
    // Until the first step the host is shown the first node, not a stale pose.
    EXPECT_EQ(tracks.playbackPose.position.x, 0.0f);
    EXPECT_EQ(tracks.playbackPose.orientation.w, 1.0f);
    EXPECT_EQ(tracks.playbackPose.worldMatrix.r[3].w, 1.0f);
}

TEST_F(TrackPlayback, AOneNodeTrackPlaysNothingButItsClockIsReset) {
    CameraTrack& t = makeTrack({{0}});
    t.elapsed = 3.0f;
    tracks.play(camera, flags);
    EXPECT_FALSE(tracks.playing);
    EXPECT_FALSE(cameraEnabled);
    EXPECT_FALSE(gameSpeedOverride);
    EXPECT_EQ(t.elapsed, 0.0f);
    EXPECT_FALSE(tracks.advancePlayback(1.0f, camera, flags).has_value());
}

TEST_F(TrackPlayback, AStoredModeTheCameraDoesNotHaveLeavesTheCameraModeAlone) {
    makeTrack({{0}, {1}}, 7);
    camera.mode = CameraMode::LookAtCar;
    tracks.play(camera, flags);
    EXPECT_TRUE(tracks.playing);
    EXPECT_EQ(camera.mode, CameraMode::LookAtCar);
}

TEST_F(TrackPlayback, ANodeIsReachedExactlyAtItsStartTimeWithinTheEarlierSegment) {
    CameraTrack& t = makeTrack({{0}, {1}, {5}, {6}});
    CameraNode r = playTo(5.0f);
    EXPECT_EQ(t.segment, 0);
    EXPECT_EQ(r.position.x, 1.0f);
    EXPECT_EQ(r.position.y, 2.0f);
    r = *tracks.advancePlayback(0.01f, camera, flags);
    EXPECT_EQ(t.segment, 1);
    EXPECT_GT(r.position.x, 1.0f);
    EXPECT_LT(r.position.x, 1.1f);
}

TEST_F(TrackPlayback, TheFirstFrameIsOneFrameTimeIntoTheTrack) {
    makeTrack({{0}, {1}});
    const CameraNode r = playTo(1.0f / 60.0f);
    EXPECT_GT(r.position.x, 0.0f);
    EXPECT_EQ(tracks.currentTrackRef()->elapsed, 1.0f / 60.0f);
}

TEST_F(TrackPlayback, InterpolatedSpeedAndFieldOfViewAreNotClamped) {
    makeTrack({{0, 5.0f, 1.0f, {0, 0, 0, 1}, 40.0f},
               {1, 5.0f, 1.0f, {0, 0, 0, 1}, 40.0f},
               {2, 5.0f, 0.0f, {0, 0, 0, 1}, 120.0f}});
    const CameraNode r = playTo(2.5f);
    EXPECT_EQ(r.speed, 1.0625f);
    EXPECT_EQ(r.fieldOfView, 40.0f - 80.0f * 0.0625f);
}

TEST_F(TrackPlayback, OppositeQuaternionsBlendThroughZeroLength) {
    const Quaternion q{0.5f, 0.5f, 0.5f, 0.5f};
    const Quaternion minusQ{-0.5f, -0.5f, -0.5f, -0.5f};
    makeTrack({{0, 5.0f, 1.0f, q}, {1, 5.0f, 1.0f, minusQ}});
    const CameraNode mid = playTo(2.5f);
    EXPECT_EQ(mid.orientation.x, 0.0f);
    EXPECT_EQ(mid.orientation.y, 0.0f);
    EXPECT_EQ(mid.orientation.z, 0.0f);
    EXPECT_EQ(mid.orientation.w, 0.0f);
    const CameraNode early = playTo(1.0f); // elsewhere it is renormalised
    EXPECT_NEAR(early.orientation.w, 0.5f, 1e-6f);
}

TEST_F(TrackPlayback, TheEndLeavesTheCameraAtTheLastNodeAndTheGameSpeedByItsSpeed) {
    struct Case {
        const char* what;
        float lastSpeed;
        float speedWritten;
        bool overrideAfter;
    };
    // (A NaN speed, which would count as not zero, keeps the track from playing at all.)
    const Case cases[] = {
        {"speed 0.5 returns to normal", 0.5f, 1.0f, false},
        {"speed 0 leaves the game stopped", 0.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tracks.addTrack();
        makeTrack({{0},
                   {1, 5.0f, 1.0f, {0, 0, 0, 1}, 50.0f},
                   {3, 1.0f, c.lastSpeed, {0, 1, 0, 0}, 60.0f}});
        tracks.play(camera, flags);
        ASSERT_TRUE(tracks.advancePlayback(5.9f, camera, flags).has_value());
        ASSERT_TRUE(tracks.playing);
        const CameraNode end = *tracks.advancePlayback(0.2f, camera, flags);
        EXPECT_FALSE(tracks.playing);
        EXPECT_EQ(end.speed, c.speedWritten);
        EXPECT_EQ(gameSpeedOverride, c.overrideAfter);
        EXPECT_EQ(end.position.x, 3.0f);
        EXPECT_EQ(camera.position.x, 3.0f);
        EXPECT_EQ(camera.position.y, 6.0f);
        EXPECT_EQ(camera.orientation.y, 1.0f);
        EXPECT_EQ(camera.fieldOfView, 60.0f);
        EXPECT_EQ(camera.worldMatrix.r[3].x, 3.0f);
        EXPECT_EQ(tracks.playbackPose.position.x, 3.0f);
        EXPECT_FALSE(tracks.advancePlayback(0.2f, camera, flags).has_value());
    }
}

TEST_F(TrackPlayback, StopHalfwayKeepsTheLastShownPoseAndTheOverride) {
    makeTrack({{0, 5.0f, 1.0f, {0, 0, 0, 1}, 40.0f}, {1, 5.0f, 0.5f, {0, 0, 0, 1}, 80.0f}});
    const CameraNode mid = playTo(2.5f);
    tracks.stop(camera);
    EXPECT_FALSE(tracks.playing);
    EXPECT_EQ(camera.position.x, mid.position.x);
    EXPECT_EQ(camera.fieldOfView, 60.0f);
    EXPECT_TRUE(gameSpeedOverride);

    camera.position = {7, 7, 7};
    tracks.stop(camera); // not playing: the camera stays where it is
    EXPECT_EQ(camera.position.x, 7.0f);
}

TEST_F(TrackPlayback, StopBeforeTheFirstFrameLeavesTheCameraAtTheFirstNode) {
    makeTrack({{4, 5.0f, 1.0f, {0, 0, 0, 1}}, {8}});
    tracks.play(camera, flags);
    tracks.stop(camera);
    EXPECT_EQ(camera.position.x, 4.0f);
    EXPECT_EQ(camera.orientation.w, 1.0f);
}

TEST_F(TrackPlayback, PlaybackNeverRunsOnATrackThatCanNoLongerBePlayed) {
    // The playing track removed: playback stops and the camera keeps the last shown pose.
    makeTrack({{0}, {1}, {2}});
    const CameraNode shown = playTo(2.5f);
    tracks.removeCurrentTrack(camera);
    EXPECT_FALSE(tracks.playing);
    EXPECT_EQ(camera.position.x, shown.position.x);

    // Nodes taken from under a playing track: the next frame stops instead of stepping.
    tracks.addTrack();
    CameraTrack& t = makeTrack({{0}, {1}, {2}});
    playTo(6.0f);
    ASSERT_EQ(t.segment, 1);
    t.nodes.erase(t.nodes.size() - 1);
    EXPECT_FALSE(tracks.advancePlayback(0.1f, camera, flags).has_value());
    EXPECT_FALSE(tracks.playing);
}

TEST_F(TrackPlayback, ZeroAndNegativeTimesAreCrossedAtOnce) {
    CameraTrack& t = makeTrack({{0}, {1, 0.0f}, {2, 5.0f}, {3, -2.0f}, {4, 5.0f}});
    // Start times 0, 0, 5, 3, 8: node 1 is reached at once and node 3 with node 2.
    const CameraNode r = playTo(0.5f);
    EXPECT_EQ(t.segment, 1);
    EXPECT_GT(r.position.x, 1.0f);
    tracks.advancePlayback(5.0f, camera, flags);
    EXPECT_EQ(t.segment, 3);
}

// Values a shared file may hold. None of them may reach the host's view, field of view or game
// speed: such a track does not play, as a track of one node does not.
TEST_F(TrackPlayback, ATrackHoldingOrReachingAValueThatIsNotFiniteDoesNotPlay) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        void (*spoil)(const NodeList&);
        std::size_t node; // the node named as the reason
    };
    const Case cases[] = {
        {"a NaN position", [](const NodeList& n) { n[1]->position.y = kNaN; }, 1},
        {"an infinite orientation", [](const NodeList& n) { n[2]->orientation.w = -kInf; }, 2},
        {"a NaN field of view", [](const NodeList& n) { n[0]->fieldOfView = kNaN; }, 0},
        {"an infinite time", [](const NodeList& n) { n[1]->time = kInf; }, 1},
        {"a NaN speed at the end", [](const NodeList& n) { n[2]->speed = kNaN; }, 2},
        {"the first node's time, which plays no part", [](const NodeList& n) { n[0]->time = kNaN; },
         0},
        {"finite times whose sum passes the float range",
         [](const NodeList& n) { n[1]->time = n[2]->time = 3e38f; }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tracks.addTrack();
        CameraTrack& t = makeTrack({{0}, {1}, {2}});
        c.spoil(t.nodes);
        camera.position = {7, 7, 7};
        tracks.play(camera, flags);
        EXPECT_FALSE(tracks.playing);
        EXPECT_FALSE(cameraEnabled);
        EXPECT_FALSE(gameSpeedOverride);
        const PlayRefusal why = CheckPlayable(t);
        EXPECT_EQ(why.reason, PlayRefusal::Reason::NotFinite);
        EXPECT_EQ(why.node, c.node);
        EXPECT_FALSE(tracks.advancePlayback(1.0f, camera, flags).has_value());
        EXPECT_EQ(camera.position.x, 7.0f);
    }
}

// Finite nodes near the end of the float range: the spline overshoots them and passes it.
TEST_F(TrackPlayback, AFrameInterpolatedPastTheFloatRangeShowsThePoseBeforeItAgain) {
    const auto farTrack = [this](float x) {
        tracks.addTrack();
        CameraTrack& t = *tracks.currentTrackRef();
        t.mode = 0;
        for (const float speed : {0.5f, 2.0f}) {
            CameraNode& n = t.nodes.append();
            n.position = {x, 1.0f, 0.0f};
            n.fieldOfView = 50.0f;
            n.speed = speed;
        }
        tracks.play(camera, flags);
        EXPECT_TRUE(tracks.playing);
    };

    farTrack(3.3e38f);
    const CameraNode first = *tracks.advancePlayback(0.5f, camera, flags);
    ASSERT_TRUE(std::isfinite(first.position.x));
    // Midway the move passes 1.0625 times the nodes' place.
    const CameraNode held = *tracks.advancePlayback(2.0f, camera, flags);
    EXPECT_TRUE(tracks.playing);
    EXPECT_EQ(held.position.x, first.position.x);
    EXPECT_EQ(held.orientation.w, first.orientation.w);
    EXPECT_EQ(held.fieldOfView, first.fieldOfView);
    EXPECT_EQ(held.speed, first.speed);
    EXPECT_EQ(tracks.playbackPose.position.x, first.position.x);
    EXPECT_EQ(tracks.playbackPose.worldMatrix.r[3].x, first.position.x);
    const CameraNode later = *tracks.advancePlayback(2.4f, camera, flags);
    EXPECT_TRUE(std::isfinite(later.position.x));
    EXPECT_GT(later.speed, first.speed);
    tracks.stop(camera);
    EXPECT_EQ(camera.position.x, later.position.x);

    // With no frame before it, the first frame shows the first node and its speed.
    farTrack(std::numeric_limits<float>::max());
    const CameraNode start = *tracks.advancePlayback(0.5f, camera, flags);
    EXPECT_EQ(start.position.x, std::numeric_limits<float>::max());
    EXPECT_EQ(start.position.y, 1.0f);
    EXPECT_EQ(start.speed, 0.5f);
}

// The only segment of no length playback can stand in: the first frame, at clock 0, of a track
// whose second node has time 0. It shows that node rather than the 0/0 of its parameter.
TEST_F(TrackPlayback, AFirstFrameOfNoTimeOnASecondNodeOfNoTimeShowsThatNode) {
    makeTrack({{0}, {1, 0.0f, 0.5f, {0, 0, 0, 1}, 60.0f}, {2}});
    const CameraNode r = playTo(0.0f);
    EXPECT_EQ(r.position.x, 1.0f);
    EXPECT_EQ(r.position.y, 2.0f);
    EXPECT_EQ(r.orientation.w, 1.0f);
    EXPECT_EQ(r.fieldOfView, 60.0f);
    EXPECT_EQ(r.speed, 0.5f);
}

// Whatever the track's motion options, what they need is made by play, not by the frames.
TEST_F(TrackPlayback, AWholePlaybackAllocatesNothingFrameByFrame) {
    for (const MotionOptions motion :
         {MotionOptions{},
          MotionOptions{.shortestRotation = true, .evenSpeed = true, .easeInOut = true}}) {
        SCOPED_TRACE(motion.any());
        tracks.addTrack();
        makeTrack({{0}, {1}, {2}, {3}}).motion = motion;
        tracks.play(camera, flags);
        const std::uint64_t before = test::AllocationCount();
        auto probe = std::make_unique<int>(); // the counter sees allocations
        ASSERT_EQ(test::AllocationCount(), before + 1);
        int frames = 0;
        while (tracks.playing && frames < 1000) {
            tracks.advancePlayback(0.125f, camera, flags);
            ++frames;
        }
        const std::uint64_t after = test::AllocationCount();
        EXPECT_EQ(after, before + 1);
        EXPECT_EQ(frames, 121); // 15 s at 0.125 s a frame, and the frame past the end
    }
}

} // namespace
} // namespace vantor
