/*
 * Checks how the per-frame steps drive camera tracks: CameraFrameStep moves a playing track on by
 * the host frame time, writes the game speed and puts it back to 1 at the end, while
 * GamepadPollStep turns controller buttons into play, stop and record on their rising edge. The
 * fixture builds the current track from two camera nodes, at x = 0 and x = 1, and keeps the
 * overlay shown so held keys cannot move the camera during the frame step.
 */
#include "actions/ToolActions.h"
#include "host/FrameDriver.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/HostMemoryFixture.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

class FrameDriverTracks : public test::HostMemoryTest {
protected:
    ToolContext ctx;
    test::FakePlatform platform;

    void SetUp() override {
        test::HostMemoryTest::SetUp();
        ctx.platform = &platform;
        platform.gamepadConnected = true;
        ctx.state.cameraEnabled = true;
        ctx.state.overlayVisible = true; // keeps the keyboard out of the camera step
        // Each pass moves the camera and adds a node at its position, so the track starts with
        // exactly two nodes and nodes[1] exists for the tests below.
        for (float x : {0.0f, 1.0f}) {
            ctx.camera.position = {x, 0, 0};
            AddCameraNode(ctx.tracks, ctx.camera, ctx.state, ctx.dof);
        }
    }
    // One press is one poll; pressing the same buttons twice in a row counts as holding them, so
    // only the first press makes an edge.
    void press(std::uint16_t buttons) {
        platform.gamepadState.gamepad.buttons = buttons;
        GamepadPollStep(ctx);
    }
};

TEST_F(FrameDriverTracks, ThePlayingTrackAdvancesByTheHostFrameTimeAndSetsTheGameSpeed) {
    ctx.tracks.currentTrackRef()->nodes[1]->speed = 0.5f;
    PlayTrack(ctx.tracks, ctx.camera, ctx.state);
    HostWrite(host::kFrameTime, 1.25f);
    CameraFrameStep(ctx);
    EXPECT_EQ(ctx.tracks.playbackPose.position.x, 0.203125f);
    // The world matrix's translation row follows the pose position, so the matrix is rebuilt from
    // the same step.
    EXPECT_EQ(ctx.tracks.playbackPose.worldMatrix.r[3].x, 0.203125f);
    EXPECT_GT(HostRead<float>(host::kGameSpeed), 0.5f);
    EXPECT_LT(HostRead<float>(host::kGameSpeed), 1.0f);

    HostWrite(host::kFrameTime, 5.0f); // past the end: the game returns to normal speed
    CameraFrameStep(ctx);
    EXPECT_FALSE(ctx.tracks.playing);
    EXPECT_EQ(HostRead<float>(host::kGameSpeed), 1.0f);
    // Once playback ends, the camera is left at the last node, x = 1.
    EXPECT_EQ(ctx.camera.position.x, 1.0f);
}

TEST_F(FrameDriverTracks, ControllerButtonsPlayStopAndRecordOnTheirRisingEdge) {
    press(GamepadButtons::A);
    EXPECT_TRUE(ctx.tracks.playing);
    ctx.tracks.currentTrackRef()->elapsed = 2.0f;
    press(GamepadButtons::A); // held: no restart
    EXPECT_EQ(ctx.tracks.currentTrackRef()->elapsed, 2.0f);
    press(GamepadButtons::A | GamepadButtons::X); // X while playing records nothing
    EXPECT_EQ(ctx.tracks.currentTrackRef()->nodes.size(), 2u);
    press(0);
    press(GamepadButtons::A | GamepadButtons::B); // one frame: plays, then stops
    EXPECT_FALSE(ctx.tracks.playing);
    EXPECT_EQ(ctx.tracks.currentTrackRef()->elapsed, 0.0f);
    // Stopping puts the camera back at the first node, x = 0, and clears the elapsed time.
    EXPECT_EQ(ctx.camera.position.x, 0.0f);
    press(GamepadButtons::X);
    EXPECT_EQ(ctx.tracks.currentTrackRef()->nodes.size(), 3u);

    // With controller input off, a fresh press of A after a release still plays nothing.
    ctx.state.gamepadInputOff = true;
    press(0);
    press(GamepadButtons::A);
    EXPECT_FALSE(ctx.tracks.playing);
}

} // namespace
} // namespace vantor
