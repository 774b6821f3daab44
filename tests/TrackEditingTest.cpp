/*
 * Tests TrackManager's editing of camera tracks and their nodes, driven by a FreeCamera. The
 * fixture records nodes by moving the camera along x and calling addNode with a camera-on flag.
 * Helpers read back the current track's node numbers and every track's name. The cases cover the
 * starting track, default names that keep counting, which track becomes current after a removal,
 * when addNode refuses, the one-mode-per-track rule, moving nodes with the selection following,
 * update and preview, and selections left over from another track.
 */
#include "camera/FreeCamera.h"
#include "tracks/TrackModel.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace vantor {
namespace {

// cameraEnabled starts true, so record adds a node unless a test turns it off or sets playing.
class TrackEditing : public ::testing::Test {
protected:
    TrackManager tracks;
    FreeCamera camera;
    bool cameraEnabled = true;

    // Records a node with the camera at (x, 0, 0).
    void record(float x) {
        camera.position = {x, 0, 0};
        tracks.addNode(camera, cameraEnabled);
    }
    // Dereferences currentTrackRef() without a check, so it is only called while a current track
    // exists.
    std::vector<std::int32_t> numbers() const {
        std::vector<std::int32_t> out;
        for (const auto& n : tracks.currentTrackRef()->nodes)
            out.push_back(n->number);
        return out;
    }
    // Names in the order of tracks.tracks, which is also the index order that currentTrack uses.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& t : tracks.tracks)
            out.push_back(t->name);
        return out;
    }
};

TEST_F(TrackEditing, StartsWithOneEmptyCurrentTrackNamedTrack0) {
    ASSERT_EQ(tracks.tracks.size(), 1u);
    EXPECT_EQ(tracks.currentTrack, 0);
    const CameraTrack* t = tracks.currentTrackRef();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, "Track 0");
    EXPECT_TRUE(t->nodes.empty());
    // Mode -1 means no node has fixed the track's camera mode yet.
    EXPECT_EQ(t->mode, -1);
    EXPECT_EQ(t->owner, &tracks);
    EXPECT_EQ(tracks.selectedNode, -1);
    EXPECT_FALSE(tracks.playing);
}

TEST_F(TrackEditing, DefaultNamesAreNeverReusedAndRemovalMakesTheLastTrackCurrent) {
    tracks.addTrack();
    tracks.addTrack();
    tracks.addTrack();
    EXPECT_EQ(names(), (std::vector<std::string>{"Track 0", "Track 1", "Track 2", "Track 3"}));
    EXPECT_EQ(tracks.currentTrack, 3);

    tracks.currentTrack = 0; // removing the first makes the last current, not the next
    tracks.removeCurrentTrack(camera);
    EXPECT_EQ(names(), (std::vector<std::string>{"Track 1", "Track 2", "Track 3"}));
    // Three tracks remain, so index 2 is "Track 3", the last one.
    EXPECT_EQ(tracks.currentTrack, 2);

    tracks.addTrack();
    // The counter stays at 4 even though "Track 0" is free again.
    EXPECT_EQ(tracks.tracks.back()->name, "Track 4");
}

TEST_F(TrackEditing, RemovingTheOnlyTrackLeavesNoneAndAddNodeCreatesTheNextDefaultTrack) {
    tracks.removeCurrentTrack(camera);
    EXPECT_TRUE(tracks.tracks.empty());
    EXPECT_EQ(tracks.currentTrack, -1);
    EXPECT_EQ(tracks.currentTrackRef(), nullptr);
    tracks.removeCurrentTrack(camera); // nothing left to remove
    EXPECT_EQ(tracks.currentTrack, -1);

    // With no track left, addNode makes one, and it takes the next counter name rather than "Track
    // 0".
    record(3.0f);
    ASSERT_EQ(tracks.tracks.size(), 1u);
    EXPECT_EQ(tracks.currentTrackRef()->name, "Track 1");
    EXPECT_EQ(numbers(), (std::vector<std::int32_t>{1}));
}

TEST_F(TrackEditing, RecordedNodeTakesThePoseWithTimeFiveAndSpeedOne) {
    camera.mode = CameraMode::LookAtCar;
    camera.position = {1, 2, 3};
    camera.orientation = {0.5f, -0.5f, 0.5f, 0.5f};
    camera.fieldOfView = 70.0f;
    tracks.addNode(camera, cameraEnabled);

    const CameraTrack& t = *tracks.currentTrackRef();
    // The first node fixes the track's mode: LookAtCar is stored as 2.
    EXPECT_EQ(t.mode, 2);
    ASSERT_EQ(t.nodes.size(), 1u);
    const CameraNode& n = *t.nodes[0];
    EXPECT_EQ(n.number, 1);
    EXPECT_EQ(n.position.x, 1.0f);
    EXPECT_EQ(n.position.z, 3.0f);
    EXPECT_EQ(n.orientation.y, -0.5f);
    EXPECT_EQ(n.fieldOfView, 70.0f);
    // A recorded node gets time 5 and speed 1, whatever the camera holds.
    EXPECT_EQ(n.time, 5.0f);
    EXPECT_EQ(n.speed, 1.0f);
    EXPECT_EQ(n.startTime, 0.0f);
}

TEST_F(TrackEditing, AddNodeRefusesWithoutTheCameraOrWhilePlayingAndCreatesNoTrack) {
    tracks.removeCurrentTrack(camera);
    cameraEnabled = false;
    record(1.0f);
    EXPECT_TRUE(tracks.tracks.empty());

    cameraEnabled = true;
    tracks.playing = true;
    record(1.0f);
    EXPECT_TRUE(tracks.tracks.empty());
    // The counter is still 1, so neither refused call used up a name.
    EXPECT_EQ(tracks.trackNameCounter, 1);
}

TEST_F(TrackEditing, ATrackTakesNodesOnlyInItsOwnModeWhichNodeRemovalDoesNotReset) {
    camera.mode = CameraMode::AttachToCar;
    record(1.0f);
    camera.mode = CameraMode::Free;
    record(2.0f);
    EXPECT_EQ(numbers(), (std::vector<std::int32_t>{1}));

    tracks.selectedNode = 0;
    tracks.removeSelectedNode();
    EXPECT_TRUE(tracks.currentTrackRef()->nodes.empty());
    // The track keeps mode 1 (AttachToCar) while empty, so the next Free-mode node is refused.
    EXPECT_EQ(tracks.currentTrackRef()->mode, 1);
    record(3.0f);
    EXPECT_TRUE(tracks.currentTrackRef()->nodes.empty());
}

TEST_F(TrackEditing, NumbersKeepGrowingAfterARemoval) {
    record(1);
    record(2);
    record(3);
    tracks.selectedNode = 1;
    tracks.removeSelectedNode();
    EXPECT_EQ(tracks.selectedNode, -1);
    record(4);
    // Number 2 is not reused: the next node gets 4, one past the highest number given so far.
    EXPECT_EQ(numbers(), (std::vector<std::int32_t>{1, 3, 4}));
}

TEST_F(TrackEditing, MovingNodesSwapsNeighboursAndTheSelectionFollowsEvenWhenNothingMoves) {
    struct Case {
        const char* what;
        std::int32_t selected;
        bool up;
        std::vector<std::int32_t> order;
        std::int32_t selectedAfter;
    };
    // Moving up swaps index 2 with index 1, giving {1, 3, 2, 4} with the selection at 1. At either
    // end nothing swaps, but the selection still shifts by one: 0 up gives -1, 7 up gives 6, and
    // -1 down gives 0.
    const Case cases[] = {
        {"index 2 up", 2, true, {1, 3, 2, 4}, 1},
        {"index 1 down", 1, false, {1, 3, 2, 4}, 2},
        {"index 3 down, past the end", 3, false, {1, 2, 3, 4}, 4},
        {"index 0 up, before the start", 0, true, {1, 2, 3, 4}, -1},
        {"stale index 7 up", 7, true, {1, 2, 3, 4}, 6},
        {"no selection down", -1, false, {1, 2, 3, 4}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs on a fresh track, so its four nodes are numbered 1 to 4.
        tracks.addTrack();
        for (int k = 0; k < 4; ++k)
            record(static_cast<float>(k));
        tracks.selectedNode = c.selected;
        if (c.up)
            tracks.moveSelectedNodeUp();
        else
            tracks.moveSelectedNodeDown();
        EXPECT_EQ(numbers(), c.order);
        EXPECT_EQ(tracks.selectedNode, c.selectedAfter);
    }
}

TEST_F(TrackEditing, UpdateKeepsNumberTimeAndSpeedAndPreviewMovesTheCamera) {
    record(1);
    record(2);
    CameraNode& n = *tracks.currentTrackRef()->nodes[1];
    n.time = 2.5f;
    n.speed = 0.25f;
    tracks.selectedNode = 1;
    camera.position = {9, 8, 7};
    camera.orientation = {0, 0, 1, 0};
    camera.fieldOfView = 30.0f;
    // Copies the camera's position, orientation and field of view, but keeps the node's number,
    // time and speed.
    tracks.updateSelectedNode(camera);
    EXPECT_EQ(n.position.y, 8.0f);
    EXPECT_EQ(n.orientation.z, 1.0f);
    EXPECT_EQ(n.fieldOfView, 30.0f);
    EXPECT_EQ(n.number, 2);
    EXPECT_EQ(n.time, 2.5f);
    EXPECT_EQ(n.speed, 0.25f);

    tracks.selectedNode = 0;
    camera.mode = CameraMode::Free;
    // Node 0 was recorded at x = 1, so preview moves the camera there.
    tracks.previewSelectedNode(camera);
    EXPECT_EQ(camera.position.x, 1.0f);
    EXPECT_EQ(camera.position.y, 0.0f);
    EXPECT_EQ(camera.fieldOfView, 45.0f);       // the node recorded the camera's starting 45
    EXPECT_EQ(camera.worldMatrix.r[3].x, 1.0f); // SetPose rebuilt the matrix
    EXPECT_EQ(camera.worldMatrix.r[3].w, 1.0f);
}

// A camera put at NaN would stay there (every step starts from its pose).
TEST_F(TrackEditing, ANodeHoldingAValueThatIsNotFiniteIsNotPreviewed) {
    record(1);
    // One infinite field is enough to make preview leave the camera untouched.
    tracks.currentTrackRef()->nodes[0]->speed = std::numeric_limits<float>::infinity();
    tracks.selectedNode = 0;
    camera.position = {-1, -1, -1};
    camera.fieldOfView = 30.0f;
    tracks.previewSelectedNode(camera);
    EXPECT_EQ(camera.position.x, -1.0f);
    EXPECT_EQ(camera.fieldOfView, 30.0f);
}

TEST_F(TrackEditing, AStaleSelectionFromAnotherTrackChangesNoNode) {
    for (int k = 0; k < 4; ++k)
        record(static_cast<float>(k));
    // Index 3 is valid in the first track but not in the second, which has only two nodes.
    tracks.selectedNode = 3;
    tracks.addTrack();
    record(10);
    record(11);
    camera.position = {-1, -1, -1};

    tracks.updateSelectedNode(camera);
    tracks.previewSelectedNode(camera);
    EXPECT_EQ(camera.position.x, -1.0f);
    EXPECT_EQ(tracks.currentTrackRef()->nodes[1]->position.x, 11.0f);
    // The stale index removes nothing, but the selection is still cleared to -1.
    tracks.removeSelectedNode();
    EXPECT_EQ(tracks.currentTrackRef()->nodes.size(), 2u);
    EXPECT_EQ(tracks.selectedNode, -1);
}

} // namespace
} // namespace vantor
