// The timeline of the current track: held at a time it shows playback's pose there with the
// world still and gives back what it changed; PLAY FROM HERE starts a playback that continues
// exactly as one that ran to that time; the timeline follows a playing track's clock.
#include "actions/TimelineActions.h"
#include "actions/ToolActions.h"
#include "base/HostMemory.h"
#include "camera/FreeCamera.h"
#include "tests/support/HostMemoryFixture.h"
#include "tracks/TrackModel.h"
#include "tweaks/GameTweaks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace vantor {
namespace {

struct NodeSpec {
    Vector3 p;
    float time;
    float speed = 1.0f;
    Quaternion q{0, 0, 0, 1};
    float fov = 45.0f;
};

// Whether two frames hold the same bits in every value the camera and the game receive.
bool SameBits(const CameraNode& a, const CameraNode& b) {
    return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
           std::memcmp(&a.orientation, &b.orientation, sizeof a.orientation) == 0 &&
           std::memcmp(&a.fieldOfView, &b.fieldOfView, sizeof(float)) == 0 &&
           std::memcmp(&a.speed, &b.speed, sizeof(float)) == 0;
}

bool SameBits(const PlaybackPose& a, const PlaybackPose& b) {
    return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
           std::memcmp(&a.orientation, &b.orientation, sizeof a.orientation) == 0 &&
           std::memcmp(&a.worldMatrix, &b.worldMatrix, sizeof a.worldMatrix) == 0 &&
           std::memcmp(&a.fieldOfView, &b.fieldOfView, sizeof(float)) == 0 &&
           std::memcmp(&a.speed, &b.speed, sizeof(float)) == 0;
}

class TrackTimeline : public test::HostMemoryTest {
protected:
    TrackManager tracks;
    FreeCamera camera;
    ToolState state;
    Shared<bool>& cameraEnabled = state.cameraEnabled;
    PlaybackFlags flags{state.cameraEnabled, state.gameSpeedOverride};

    CameraTrack& makeTrack(const std::vector<NodeSpec>& specs, std::int32_t mode = 0) {
        tracks.addTrack();
        CameraTrack& t = *tracks.currentTrackRef();
        t.mode = mode;
        for (const NodeSpec& s : specs) {
            CameraNode& n = t.nodes.append();
            n.number = static_cast<std::int32_t>(t.nodes.size());
            n.position = s.p;
            n.orientation = s.q;
            n.fieldOfView = s.fov;
            n.time = s.time;
            n.speed = s.speed;
        }
        return t;
    }
    // A bending track with speeds, fields of view and turns that all change along it.
    CameraTrack& bendingTrack() {
        return makeTrack({{{0, 0, 0}, 9.0f, 1.0f, {0, 0, 0, 1}, 40.0f},
                          {{4, 1, 0}, 1.3f, 0.5f, {0, 0, 0.6f, 0.8f}, 60.0f},
                          {{6, 5, 2}, 0.7f, 2.0f, {0.6f, 0, 0, 0.8f}, 30.0f},
                          {{9, 4, 1}, 0.0f, 1.0f, {0, 0.6f, 0, 0.8f}, 50.0f},
                          {{12, 0, 0}, 2.1f, 0.25f, {0, 0, 0, 1}, 45.0f}});
    }
};

// Play from here at the clock value frame k of a playback reached: the pose shown at once is
// frame k's, and every frame after it is the playback's own, bit for bit (the segment search
// resumes where that playback's stood), to the end of the track.
TEST_F(TrackTimeline, PlayFromHereContinuesExactlyAsThePlaybackThatRanThere) {
    struct Case {
        const char* what;
        std::vector<NodeSpec> nodes;
        float dt;
    };
    const Case cases[] = {
        {"a bending track at 60 frames a second", {}, 1.0f / 60.0f},
        {"a bending track in long frames", {}, 0.37f},
        {"a node of no time and one reached earlier than the one before it",
         {{{0, 0, 0}, 0.0f},
          {{1, 0, 0}, 1.0f},
          {{2, 1, 0}, 0.0f},
          {{3, 0, 1}, -0.5f},
          {{5, 2, 0}, 1.5f, 0.5f}},
         0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The continuous playback, every frame kept.
        if (c.nodes.size() == 0)
            bendingTrack();
        else
            makeTrack(c.nodes);
        CameraTrack& track = *tracks.currentTrackRef();
        tracks.play(camera, flags);
        ASSERT_TRUE(tracks.playing);
        struct Frame {
            float clock;
            std::int32_t segment;
            PlaybackPose shown;
            CameraNode next; // the frame after it
        };
        std::vector<Frame> frames;
        while (tracks.playing) {
            Frame f{track.elapsed, track.segment, tracks.playbackPose, {}};
            f.next = *tracks.advancePlayback(c.dt, camera, flags);
            frames.push_back(f);
        }
        ASSERT_GT(frames.size(), 4u);

        for (std::size_t k = 1; k < frames.size(); ++k) {
            const Frame& f = frames[k];
            tracks.playFrom(f.clock, camera, flags);
            ASSERT_TRUE(tracks.playing) << k;
            EXPECT_EQ(track.elapsed, f.clock) << k;
            EXPECT_EQ(track.segment, f.segment) << k;
            EXPECT_TRUE(SameBits(tracks.playbackPose, f.shown)) << k;
            const CameraNode next = *tracks.advancePlayback(c.dt, camera, flags);
            EXPECT_TRUE(SameBits(next, f.next)) << k;
            EXPECT_EQ(tracks.playing, k + 1 < frames.size()) << k;
            tracks.stop(camera);
        }
    }
}

TEST_F(TrackTimeline, PlayFromHereTakesTheTimeWithinTheTrack) {
    bendingTrack();
    tracks.playFrom(-3.0f, camera, flags);
    EXPECT_EQ(tracks.currentTrackRef()->elapsed, 0.0f);
    EXPECT_EQ(tracks.playbackPose.position.x, 0.0f);
    tracks.stop(camera);
    tracks.playFrom(1e9f, camera, flags);
    EXPECT_EQ(tracks.currentTrackRef()->elapsed, 4.1f); // 1.3 + 0.7 + 0 + 2.1
    EXPECT_EQ(tracks.playbackPose.position.x, 12.0f);
    // The first step ends it at the last node, as playback ends any track.
    tracks.advancePlayback(0.01f, camera, flags);
    EXPECT_FALSE(tracks.playing);
    EXPECT_EQ(camera.position.x, 12.0f);
}

// Held at a time, the timeline shows what the evaluation gives there, whichever way it is
// dragged and however it got there; it never moves the track's clock or changes its nodes.
TEST_F(TrackTimeline, HeldItShowsThePlaybacksPoseAtItsTimeAndLeavesTheTrackAlone) {
    CameraTrack& track = bendingTrack();
    track.elapsed = 0.75f;
    track.segment = 1;
    const std::uint32_t revision = track.revision;
    for (const float time : {0.0f, 0.4f, 1.3f, 1.9f, 2.0f, 3.3f, 4.1f, 2.5f, 0.2f, 3.9f}) {
        SCOPED_TRACE(time);
        ASSERT_TRUE(HoldTimeline(tracks, camera, state, time));
        PlaybackPose expected;
        ShowPose(expected, EvaluateTrack(track, time, 0).frame);
        EXPECT_TRUE(SameBits(tracks.playbackPose, expected));
        ASSERT_EQ(tracks.playingPose(), &tracks.playbackPose);
        EXPECT_EQ(tracks.timeline.time, time);
        EndTimelineFrame(tracks, camera, state);
    }
    EXPECT_EQ(track.elapsed, 0.75f);
    EXPECT_EQ(track.segment, 1);
    EXPECT_EQ(track.revision, revision);
    EXPECT_FALSE(tracks.playing);
}

// The timeline and a playback of the same track move alike with every motion option, also when
// the options were changed (as the tab's boxes change them, an edit) after the timeline last
// derived the track's timing: it never shows the curve as the options were before.
TEST_F(TrackTimeline, HeldItMovesAsTheTracksMotionOptionsSay) {
    // Bent, unevenly spaced, node 3 holding the other sign of the turn of node 2.
    CameraTrack& track = makeTrack({{{0, 0, 0}, 9.0f, 1.0f, {0, 0, 0, 1}, 40.0f},
                                    {{4, 1, 0}, 1.3f, 0.5f, {0, 0, 0.6f, 0.8f}, 60.0f},
                                    {{5, 6, 2}, 0.7f, 2.0f, {0, 0, -0.6f, -0.8f}, 30.0f},
                                    {{12, 0, 0}, 2.1f, 0.25f, {0, 0.6f, 0, 0.8f}, 45.0f}});
    const MotionOptions cases[] = {
        {.shortestRotation = true},
        {.evenSpeed = true},
        {.easeInOut = true},
        {.shortestRotation = true, .evenSpeed = true, .easeInOut = true}};
    for (const MotionOptions& options : cases) {
        SCOPED_TRACE(::testing::Message()
                     << options.shortestRotation << options.evenSpeed << options.easeInOut);
        track.motion = {};
        MarkEdited(track);
        ASSERT_TRUE(HoldTimeline(tracks, camera, state, 1.0f)); // derived without options
        EndTimelineFrame(tracks, camera, state);
        track.motion = options;
        MarkEdited(track);

        // Held first, at the clock values a playback at 0.1 s a frame reaches before its end.
        std::vector<std::pair<float, PlaybackPose>> held;
        for (float clock = 0.1f; clock <= TimeTrack(track).length; clock += 0.1f) {
            ASSERT_TRUE(HoldTimeline(tracks, camera, state, clock));
            held.emplace_back(clock, tracks.playbackPose);
            EndTimelineFrame(tracks, camera, state);
        }
        tracks.play(camera, flags);
        std::size_t differ = 0;
        for (const auto& [clock, pose] : held) {
            const CameraNode frame = *tracks.advancePlayback(0.1f, camera, flags);
            ASSERT_EQ(track.elapsed, clock);
            PlaybackPose expected;
            ShowPose(expected, frame);
            EXPECT_TRUE(SameBits(pose, expected)) << clock;
            CameraTrack plain; // the same nodes without options
            for (const CameraNode* n : track.nodes)
                plain.nodes.append() = *n;
            differ += !SameBits(EvaluateTrack(plain, clock, 0).frame, frame);
        }
        tracks.stop(camera);
        EXPECT_GT(differ, held.size() / 2); // the options act
    }
}

// A track edited while the timeline is held (the controller's X adds a node, a node is removed)
// is searched again from its start: the place the last frame's search reached may no longer
// be in it.
TEST_F(TrackTimeline, AnEditDuringADragSearchesTheTrackAfresh) {
    CameraTrack& track = bendingTrack();
    ASSERT_TRUE(HoldTimeline(tracks, camera, state, 4.0f)); // in the last segment
    EndTimelineFrame(tracks, camera, state);
    tracks.selectedNode = 1;
    tracks.removeSelectedNode();
    tracks.selectedNode = 1;
    tracks.removeSelectedNode(); // three nodes, lasting 0 + 2.1 s
    ASSERT_TRUE(HoldTimeline(tracks, camera, state, 4.0f));
    EXPECT_EQ(tracks.timeline.time, 2.1f);
    EXPECT_EQ(tracks.playbackPose.position.x, 12.0f);
    PlaybackPose expected;
    ShowPose(expected, EvaluateTrack(track, 1.0f, 0).frame);
    ASSERT_TRUE(HoldTimeline(tracks, camera, state, 1.0f));
    EXPECT_TRUE(SameBits(tracks.playbackPose, expected));
}

// The drag holds the game at speed 0, the camera on and in the track's mode; the first frame
// without it gives back exactly what was there before, whatever set the speed meanwhile.
TEST_F(TrackTimeline, ReleasedItGivesBackTheGameSpeedTheCameraModeAndWhetherTheCameraWasOn) {
    struct Case {
        bool cameraOn;
        CameraMode mode;
        float speed;
    };
    const Case cases[] = {{false, CameraMode::Free, 0.75f},
                          {true, CameraMode::LookAtCar, 1.0f},
                          {true, CameraMode::AttachToCar, 0.3333333f},
                          {false, CameraMode::LookAtCar, 0.0f}};
    bendingTrack().mode = static_cast<std::int32_t>(CameraMode::AttachToCar);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        state.cameraEnabled = c.cameraOn;
        camera.mode = c.mode;
        SetGameSpeed(c.speed);
        const FreeCamera before = camera;
        for (int frame = 0; frame < 3; ++frame) {
            ASSERT_TRUE(HoldTimeline(tracks, camera, state, 1.0f + frame));
            EXPECT_EQ(GameSpeed(), 0.0f);
            EXPECT_TRUE(state.cameraEnabled);
            EXPECT_EQ(camera.mode, CameraMode::AttachToCar);
            if (frame == 1)
                PauseGame(state); // the hotkey writes the speed; the drag holds it at 0 again
            EndTimelineFrame(tracks, camera, state);
            EXPECT_TRUE(tracks.timeline.held);
        }
        EXPECT_EQ(GameSpeed(), 0.0f);
        EndTimelineFrame(tracks, camera, state); // a frame without the drag
        EXPECT_FALSE(tracks.timeline.held);
        EXPECT_EQ(tracks.playingPose(), nullptr);
        EXPECT_EQ(GameSpeed(), c.speed);
        EXPECT_EQ(state.cameraEnabled, c.cameraOn);
        EXPECT_EQ(camera.mode, c.mode);
        // The free camera itself was never moved.
        EXPECT_EQ(std::memcmp(&camera.position, &before.position, sizeof camera.position), 0);
        EXPECT_EQ(std::memcmp(&camera.worldMatrix, &before.worldMatrix, sizeof(Matrix4)), 0);
        // Nothing more is given back on later frames.
        SetGameSpeed(0.5f);
        EndTimelineFrame(tracks, camera, state);
        EXPECT_EQ(GameSpeed(), 0.5f);
        PauseGame(state); // back to what the case began with
    }
}

// A track started during a drag (the controller's A) keeps what it set: the end of the drag gives
// nothing back, and the timeline takes no hold while the track plays.
TEST_F(TrackTimeline, APlaybackStartedDuringADragKeepsWhatItSet) {
    bendingTrack().mode = static_cast<std::int32_t>(CameraMode::LookAtCar);
    camera.mode = CameraMode::Free;
    SetGameSpeed(0.75f);
    ASSERT_TRUE(HoldTimeline(tracks, camera, state, 1.0f));
    EndTimelineFrame(tracks, camera, state);
    PlayTrack(tracks, camera, state);
    EXPECT_FALSE(HoldTimeline(tracks, camera, state, 2.0f));
    EndTimelineFrame(tracks, camera, state);
    EXPECT_FALSE(tracks.timeline.held);
    EXPECT_TRUE(tracks.playing);
    EXPECT_TRUE(state.cameraEnabled);
    EXPECT_EQ(camera.mode, CameraMode::LookAtCar);
    EXPECT_EQ(GameSpeed(), 0.0f); // until the playback's first step writes its own
}

TEST_F(TrackTimeline, ATrackThatDoesNotPlayCannotBeHeld) {
    struct Case {
        const char* what;
        std::vector<NodeSpec> nodes;
    };
    const Case cases[] = {
        {"no node", {}},
        {"one node", {{{1, 2, 3}, 5.0f}}},
        {"a node not finite", {{{1, 2, 3}, 5.0f}, {{std::nanf(""), 0, 0}, 5.0f}}},
        {"a start time past the float range",
         {{{0, 0, 0}, 0}, {{1, 0, 0}, 3e38f}, {{2, 0, 0}, 3e38f}}},
    };
    SetGameSpeed(0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTrack(c.nodes);
        EXPECT_FALSE(HoldTimeline(tracks, camera, state, 1.0f));
        EXPECT_FALSE(tracks.timeline.held);
        EXPECT_EQ(tracks.playingPose(), nullptr);
        EXPECT_FALSE(state.cameraEnabled);
        EXPECT_EQ(GameSpeed(), 0.5f);
        PlayTrackFrom(tracks, camera, state, 1.0f);
        EXPECT_FALSE(tracks.playing);
    }
    tracks.currentTrack = -1;
    EXPECT_FALSE(HoldTimeline(tracks, camera, state, 1.0f));
}

// While a track plays the timeline stands at its clock, and where it ended once it has.
TEST_F(TrackTimeline, ItFollowsThePlayingTracksClockToTheEnd) {
    CameraTrack& track = bendingTrack();
    tracks.timeline.time = 3.0f;
    tracks.play(camera, flags);
    for (int frame = 0; frame < 60 && tracks.playing; ++frame) {
        tracks.advancePlayback(0.1f, camera, flags);
        EXPECT_EQ(tracks.timeline.time, std::min(track.elapsed, 4.1f)) << frame;
    }
    EXPECT_FALSE(tracks.playing);
    EXPECT_EQ(tracks.timeline.time, 4.1f);
}

// What the timeline and the path read is derived again after each kind of edit, and only then.
TEST_F(TrackTimeline, TheTrackIsTimedAgainAfterAnEdit) {
    state.cameraEnabled = true;
    const auto record = [&](float x) {
        camera.position = {x, 0, 0};
        tracks.addNode(camera, true);
    };
    record(0);
    CameraTrack& track = *tracks.currentTrackRef();
    EXPECT_EQ(TimeTrack(track).refusal.reason, PlayRefusal::Reason::TooFewNodes);
    record(1);
    record(2);
    EXPECT_EQ(TimeTrack(track).refusal.reason, PlayRefusal::Reason::None);
    EXPECT_EQ(TimeTrack(track).length, 10.0f);
    // Times are edited in place by the Tracks tab, which marks the track edited.
    track.nodes[2]->time = 1.5f;
    EXPECT_EQ(TimeTrack(track).length, 10.0f); // not yet told
    MarkEdited(track);
    EXPECT_EQ(TimeTrack(track).length, 6.5f);
    EXPECT_EQ(track.nodes[2]->startTime, 6.5f);
    tracks.selectedNode = 1;
    tracks.moveSelectedNodeDown();
    EXPECT_EQ(TimeTrack(track).length, 6.5f);
    EXPECT_EQ(track.nodes[1]->startTime, 1.5f);
    camera.position = {NAN, 0, 0};
    tracks.updateSelectedNode(camera);
    EXPECT_EQ(TimeTrack(track).refusal.reason, PlayRefusal::Reason::NotFinite);
    tracks.removeSelectedNode();
    EXPECT_EQ(TimeTrack(track).refusal.reason, PlayRefusal::Reason::None);
    EXPECT_EQ(TimeTrack(track).length, 1.5f);
}

} // namespace
} // namespace vantor
