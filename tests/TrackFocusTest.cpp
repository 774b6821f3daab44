// Depth of field on a track's nodes: the five values move along the track exactly as the field of
// view does (motion options included) and reach each node exactly, the frames, the scrubbed
// timeline and the end of the track show them, and the editing operations keep them with their
// nodes.
#include "tracks/TrackFocus.h"
#include "tests/support/PlaybackState.h"
#include "tracks/FixedStep.h"
#include "tracks/TrackModel.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <vector>

namespace vantor {
namespace {

// Node k's values: five distinct sequences, none of them a copy of the field of view's.
DofValues FocusOf(std::size_t k) {
    const float f = static_cast<float>(k);
    return {10.0f + 3.0f * f, 0.5f - f, 2.0f * f * f, 7.0f, f == 2.0f ? 9.0f : 1.0f};
}

std::array<std::uint32_t, 5> Bits(const DofValues& v) {
    return {std::bit_cast<std::uint32_t>(v.targetDistance),
            std::bit_cast<std::uint32_t>(v.focalDistance),
            std::bit_cast<std::uint32_t>(v.depthOfField), std::bit_cast<std::uint32_t>(v.falloff),
            std::bit_cast<std::uint32_t>(v.maxIntensity)};
}

class TrackFocus : public ::testing::Test, protected PlaybackState {
protected:
    // The current track: n nodes along a bent line, times 1, 2, 0.5, ...; focus values on.
    CameraTrack& makeTrack(std::size_t n, MotionOptions motion = {}) {
        CameraTrack& t = *tracks.currentTrackRef();
        t.mode = 0;
        t.motion = motion;
        for (std::size_t k = 0; k < n; ++k) {
            CameraNode& node = t.nodes.append();
            const float f = static_cast<float>(k);
            node.position = {f * 3.0f, f * f, 1.0f};
            node.fieldOfView = 40.0f + 5.0f * f;
            node.time = k % 3 == 0 ? 0.5f : static_cast<float>(k % 3);
        }
        t.focusOn = true;
        for (std::size_t k = 0; k < n; ++k)
            t.focus.push_back(FocusOf(k));
        MarkEdited(t);
        return t;
    }
};

// Each value, on its own, is the field of view's spline through that value's node sequence: a
// track whose fields of view are those values shows them as its field of view, bit for bit.
TEST_F(TrackFocus, EachValueMovesAsTheFieldOfViewWouldAndReachesItsNodeExactly) {
    const MotionOptions sets[] = {{}, {.evenSpeed = true}, {.easeInOut = true}, {true, true, true}};
    float DofValues::*const fields[] = {&DofValues::targetDistance, &DofValues::focalDistance,
                                        &DofValues::depthOfField, &DofValues::falloff,
                                        &DofValues::maxIntensity};
    for (const MotionOptions& motion : sets) {
        SCOPED_TRACE(testing::Message() << "options " << motion.shortestRotation << motion.evenSpeed
                                        << motion.easeInOut);
        tracks.addTrack();
        CameraTrack& track = makeTrack(5, motion);
        ASSERT_EQ(TimeTrack(track).refusal.reason, PlayRefusal::Reason::None);
        const float length = TimeTrack(track).length;
        for (float DofValues::*field : fields) {
            // The same track with this value as its field of view.
            tracks.addTrack();
            CameraTrack& mirror = makeTrack(5, motion);
            for (std::size_t k = 0; k < 5; ++k)
                mirror.nodes[k]->fieldOfView = FocusOf(k).*field;
            TimeTrack(mirror);
            for (int step = 0; step <= 64; ++step) {
                const float clock = length * static_cast<float>(step) / 64.0f;
                const TrackPoint point = EvaluateTrack(track, clock, 0);
                ASSERT_TRUE(point.hasFocus);
                EXPECT_EQ(
                    std::bit_cast<std::uint32_t>(point.focus.*field),
                    std::bit_cast<std::uint32_t>(EvaluateTrack(mirror, clock, 0).frame.fieldOfView))
                    << "clock " << clock;
            }
        }
        // At each node's start time the camera is at that node: its values exactly.
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_EQ(Bits(EvaluateTrack(track, track.nodes[k]->startTime, 0).focus),
                      Bits(FocusOf(k)))
                << "node " << k;
        EXPECT_EQ(Bits(EvaluateTrack(track, length + 1.0f, 0).focus), Bits(FocusOf(4)));
    }
}

// What the camera hook is given: the first node's values at PLAY, then each frame's, the last
// node's at the end; the timeline held anywhere shows the values there.
TEST_F(TrackFocus, PlaybackAndTheTimelineShowTheValuesOfTheClock) {
    CameraTrack& track = makeTrack(4, {.evenSpeed = true});
    tracks.play(camera, flags);
    ASSERT_TRUE(tracks.playing);
    ASSERT_TRUE(tracks.playbackPose.hasFocus);
    EXPECT_EQ(Bits(tracks.playbackPose.focus), Bits(FocusOf(0)));
    int frames = 0;
    while (tracks.playing) {
        ASSERT_TRUE(tracks.advancePlayback(0.1f, camera, flags).has_value());
        const DofValues expected = tracks.playing ? EvaluateTrack(track, track.elapsed, 0).focus
                                                  : FocusOf(3); // the frame that ends the track
        ASSERT_TRUE(tracks.playbackPose.hasFocus);
        EXPECT_EQ(Bits(tracks.playbackPose.focus), Bits(expected)) << "frame " << frames;
        ++frames;
    }
    EXPECT_GT(frames, 30);

    for (const float at : {0.0f, 0.75f, 1.0f, 2.9f}) {
        ASSERT_TRUE(tracks.holdTimeline(at, camera, flags, 1.0f));
        EXPECT_EQ(Bits(tracks.playbackPose.focus), Bits(EvaluateTrack(track, at, 0).focus)) << at;
    }
    tracks.endTimelineFrame(camera, flags);
    tracks.endTimelineFrame(camera, flags);

    // A track without them gives the hook none.
    SetTrackFocus(track, false, {});
    tracks.play(camera, flags);
    tracks.advancePlayback(0.1f, camera, flags);
    EXPECT_FALSE(tracks.playbackPose.hasFocus);
    EXPECT_FALSE(EvaluateTrack(track, 0.5f, 0).hasFocus);
}

// A take rendered in fixed steps (advancePlaybackTo, as the capture and vantor-track sample --fps
// step it) gives the hook the values at each picture's clock, the last node's at the last one.
TEST_F(TrackFocus, ATakesFixedStepsShowTheValuesOfTheirClocks) {
    CameraTrack& track = makeTrack(4, {.easeInOut = true});
    tracks.play(camera, flags);
    ASSERT_TRUE(tracks.playing);
    const std::int32_t fps = 30;
    const std::int64_t count = FixedStepFrameCount(TimeTrack(track).length, fps);
    ASSERT_GT(count, 60);
    for (std::int64_t k = 0; k < count; ++k) {
        const float clock = FixedStepTime(k, fps);
        ASSERT_TRUE(tracks.advancePlaybackTo(clock, camera, flags).has_value());
        ASSERT_TRUE(tracks.playbackPose.hasFocus) << "picture " << k;
        EXPECT_EQ(Bits(tracks.playbackPose.focus), Bits(EvaluateTrack(track, clock, 0).focus))
            << "picture " << k;
    }
    EXPECT_EQ(Bits(tracks.playbackPose.focus), Bits(FocusOf(3)));
}

// A frame whose focus values interpolate past the float range shows the pose before it again,
// its focus values included (they are not dropped from the pose).
TEST_F(TrackFocus, AFrameWhoseValuesAreNotFiniteLeavesTheValuesBeforeIt) {
    CameraTrack& track = makeTrack(4);
    const float big = 3.0e38f; // the spline between two of them overshoots past the float range
    for (std::size_t k = 0; k < 4; ++k)
        track.focus[k].targetDistance = k == 1 || k == 2 ? big : -big;
    MarkEdited(track);
    tracks.play(camera, flags);
    ASSERT_TRUE(tracks.playing);
    const float start = track.nodes[1]->startTime, end = track.nodes[2]->startTime;
    ASSERT_TRUE(std::isinf(EvaluateTrack(track, 0.5f * (start + end), 0).focus.targetDistance));

    ASSERT_TRUE(tracks.advancePlaybackTo(start, camera, flags).has_value());
    const PlaybackPose before = tracks.playbackPose;
    ASSERT_TRUE(before.hasFocus);
    EXPECT_EQ(Bits(before.focus), Bits(track.focus[1]));
    const auto frame = tracks.advancePlaybackTo(0.5f * (start + end), camera, flags);
    ASSERT_TRUE(frame.has_value());
    EXPECT_TRUE(tracks.playbackPose.hasFocus);
    EXPECT_EQ(Bits(tracks.playbackPose.focus), Bits(before.focus));
    EXPECT_EQ(frame->fieldOfView, before.fieldOfView);
    EXPECT_EQ(frame->position.x, before.position.x);
}

TEST_F(TrackFocus, ATrackWithAFocusValueThatIsNotFiniteDoesNotPlay) {
    CameraTrack& track = makeTrack(3);
    track.focus[2].falloff = NAN;
    MarkEdited(track);
    const PlayRefusal refusal = CheckPlayable(track);
    EXPECT_EQ(refusal.reason, PlayRefusal::Reason::NotFinite);
    EXPECT_EQ(refusal.node, 2u);
    tracks.play(camera, flags);
    EXPECT_FALSE(tracks.playing);
    // Without focus values the same nodes play: the value is not read.
    SetTrackFocus(track, false, {});
    EXPECT_EQ(CheckPlayable(track).reason, PlayRefusal::Reason::None);
}

// Recording, re-recording, removing and moving nodes keep each node's values with it.
TEST_F(TrackFocus, EditingKeepsEachNodesValuesWithIt) {
    const DofOverride on{true, {1, 2, 3, 4, 5}};
    const DofOverride off{false, {6, 7, 8, 9, 10}};
    CameraTrack& track = *tracks.currentTrackRef();
    const auto targets = [&] {
        std::vector<float> v;
        for (const DofValues& f : track.focus)
            v.push_back(f.targetDistance);
        return v;
    };

    // Without the switch on, recording stores nothing, whatever the override.
    tracks.addNode(camera, true, on);
    EXPECT_TRUE(track.focus.empty());
    EXPECT_FALSE(CarriesFocus(track));

    // Switching it on gives every node the Visuals tab's values.
    SetTrackFocus(track, true, {20, 0, 0, 0, 0});
    EXPECT_EQ(targets(), (std::vector<float>{20}));
    tracks.addNode(camera, true, on);  // the override's values
    tracks.addNode(camera, true, off); // the override off: the focus holds
    tracks.addNode(camera, false, on); // the camera off: nothing recorded
    EXPECT_EQ(targets(), (std::vector<float>{20, 1, 1}));
    EXPECT_EQ(Bits(track.focus[1]), Bits(on.values));

    track.focus[2].targetDistance = 30; // as the node editor sets it
    tracks.selectedNode = 2;
    tracks.moveSelectedNodeUp(); // 20, 30, 1
    EXPECT_EQ(targets(), (std::vector<float>{20, 30, 1}));
    tracks.moveSelectedNodeUp(); // 30, 20, 1
    tracks.moveSelectedNodeDown();
    tracks.moveSelectedNodeDown(); // 20, 1, 30
    EXPECT_EQ(targets(), (std::vector<float>{20, 1, 30}));
    tracks.selectedNode = 1;
    tracks.updateSelectedNode(camera, off); // the override off: the values stay
    EXPECT_EQ(targets(), (std::vector<float>{20, 1, 30}));
    tracks.updateSelectedNode(camera, {true, {40, 0, 0, 0, 0}});
    EXPECT_EQ(targets(), (std::vector<float>{20, 40, 30}));
    tracks.selectedNode = 0;
    tracks.removeSelectedNode();
    EXPECT_EQ(targets(), (std::vector<float>{40, 30}));
    EXPECT_TRUE(CarriesFocus(track));

    // The first node of an emptied track takes the Visuals tab's values even with it off.
    tracks.selectedNode = 0;
    tracks.removeSelectedNode();
    tracks.selectedNode = 0;
    tracks.removeSelectedNode();
    tracks.addNode(camera, true, off);
    EXPECT_EQ(targets(), (std::vector<float>{6}));

    const std::uint32_t before = track.revision;
    SetTrackFocus(track, false, on.values);
    EXPECT_FALSE(CarriesFocus(track));
    EXPECT_TRUE(track.focus.empty());
    EXPECT_NE(track.revision, before); // an edit: what the timeline derives is derived again
}

} // namespace
} // namespace vantor
