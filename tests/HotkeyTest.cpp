#include "host/Hotkeys.h"

#include "host/FrameDriver.h"
#include "settings/SettingsFile.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/HostMemoryFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TrackActionLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vantor {
namespace {

using test::TrackActionLog;

constexpr std::uint32_t kKeyA = 0x41, kKeyB = 0x42, kF1 = 0x70;

class HotkeyTest : public test::HostMemoryTest {
protected:
    void SetUp() override {
        HostMemoryTest::SetUp();
        Fresh();
    }

    // A new context, as at load, with the fake platform.
    void Fresh() {
        ctx = std::make_unique<ToolContext>();
        platform = std::make_unique<test::FakePlatform>();
        ctx->platform = platform.get();
        TrackActionLog().clear();
    }

    void Bind(HotkeyAction action, std::uint32_t key) { ctx->settings.hotkey(action) = key; }

    MessageRoute Send(std::uint32_t message, std::uintptr_t wParam,
                      OverlayMessageHandler overlay = nullptr) {
        return ToolWindowProc(*ctx, {nullptr, message, wParam, 0}, overlay);
    }
    void Down(std::uintptr_t key) { Send(kWmKeyDown, key); }
    void Up(std::uintptr_t key) { Send(kWmKeyUp, key); }
    void Tap(std::uintptr_t key) {
        Down(key);
        Up(key);
    }
    // The next frame takes up what the window thread handed over.
    void Frame() { RunPendingHotkeyActions(*ctx, test::RecordTrackAction); }

    std::uint8_t HudByte() const { return HostRead<std::uint8_t>(host::kDrawHud); }

    std::unique_ptr<ToolContext> ctx;
    std::unique_ptr<test::FakePlatform> platform;
};

TEST_F(HotkeyTest, AKeyHeldForManyRepeatsFiresOnceAndAgainAfterRelease) {
    Bind(HotkeyAction::ToggleHUD, kKeyA);
    Bind(HotkeyAction::PlayTrack, kKeyB);
    for (int repeat = 0; repeat < 50; ++repeat) {
        Down(kKeyA);
        Down(kKeyB);
        Frame();
    }
    EXPECT_EQ(HudByte(), 1);
    EXPECT_EQ(TrackActionLog(), std::vector<TrackAction>{TrackAction::Play});
    EXPECT_TRUE(ctx->keys.isHeld(kKeyA));

    Up(kKeyA);
    Up(kKeyB);
    EXPECT_FALSE(ctx->keys.isHeld(kKeyA));
    Down(kKeyA);
    Down(kKeyB);
    Frame();
    EXPECT_EQ(HudByte(), 0);
    EXPECT_EQ(TrackActionLog(), (std::vector<TrackAction>{TrackAction::Play, TrackAction::Play}));
}

// 255 has no entry in the held-key table, so it fires on every repeat; codes above are ignored.
TEST_F(HotkeyTest, CodesOutsideTheTable) {
    Bind(HotkeyAction::ToggleHUD, 255);
    for (int repeat = 0; repeat < 3; ++repeat)
        Down(255);
    EXPECT_EQ(HudByte(), 1);

    Fresh();
    ASSERT_TRUE(test::ResetHostMemory());
    Bind(HotkeyAction::ToggleHUD, 256);
    Bind(HotkeyAction::PlayTrack, 0xFFFFFFFFu); // a negative number in the file
    Bind(HotkeyAction::StopTrack, 0);           // unbound
    for (std::uintptr_t key : {std::uintptr_t{0}, std::uintptr_t{256}, std::uintptr_t{0x10041}})
        Down(key);
    Frame();
    EXPECT_EQ(HudByte(), 0);
    EXPECT_TRUE(TrackActionLog().empty());
    EXPECT_FALSE(ctx->keys.isHeld(0));
    EXPECT_FALSE(ctx->keys.isHeld(kKeyA)); // 0x10041 is not A
    Up(0);
    Up(255);
    Up(1000); // ignored, not out of bounds
}

TEST_F(HotkeyTest, ActionsOnOneKeyFireInTheDispatchersOrder) {
    for (HotkeyAction a :
         {HotkeyAction::StopTrack, HotkeyAction::PlayTrack, HotkeyAction::AddCameraNode,
          HotkeyAction::ToggleCamera, HotkeyAction::PauseGame})
        Bind(a, kKeyA);
    Down(kKeyA);
    Frame();
    EXPECT_EQ(TrackActionLog(), (std::vector<TrackAction>{TrackAction::AddNode, TrackAction::Play,
                                                          TrackAction::Stop}));
    EXPECT_TRUE(ctx->state.cameraEnabled);
    EXPECT_TRUE(ctx->state.gameSpeedOverride);
}

// ToggleUI runs first, and the overlay blocks by its state after that toggle.
TEST_F(HotkeyTest, ToggleUIOnTheSameKeyDecidesWhetherTheOverlayBlocks) {
    Bind(HotkeyAction::ToggleUI, kKeyA);
    Bind(HotkeyAction::AddCameraNode, kKeyA);
    Tap(kKeyA); // shows the overlay: the node is not added
    Frame();
    EXPECT_TRUE(ctx->state.overlayVisible);
    EXPECT_TRUE(TrackActionLog().empty());
    Tap(kKeyA); // hides it: the node is added
    Frame();
    EXPECT_FALSE(ctx->state.overlayVisible);
    EXPECT_EQ(TrackActionLog(), std::vector<TrackAction>{TrackAction::AddNode});
}

TEST_F(HotkeyTest, WhatBlocksWhat) {
    struct Row {
        HotkeyAction action;
        bool blockedByTrack, blockedByOverlay;
    };
    const Row rows[] = {
        {HotkeyAction::ToggleUI, false, false},         {HotkeyAction::ToggleCamera, true, false},
        {HotkeyAction::PauseGame, true, false},         {HotkeyAction::AddCameraNode, true, true},
        {HotkeyAction::PlayTrack, true, true},          {HotkeyAction::StopTrack, false, false},
        {HotkeyAction::ToggleMouseInput, false, false}, {HotkeyAction::ToggleHUD, false, false},
    };
    test::TempDir dir;
    for (const Row& row : rows) {
        for (bool playing : {false, true}) {
            for (bool overlay : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << kHotkeyActionNames[static_cast<int>(row.action)]
                             << (playing ? " playing" : "") << (overlay ? " overlay" : ""));
                ASSERT_TRUE(test::ResetHostMemory());
                Fresh();
                ctx->settingsFile.path = dir.hostPath("Vantor.ini");
                ctx->tracks.playing = playing;
                ctx->state.overlayVisible = overlay;
                Bind(row.action, kF1);

                Tap(kF1);
                Frame();

                bool fired = false;
                switch (row.action) {
                case HotkeyAction::ToggleUI:
                    fired = ctx->state.overlayVisible != overlay;
                    break;
                case HotkeyAction::ToggleCamera:
                    fired = ctx->state.cameraEnabled;
                    break;
                case HotkeyAction::PauseGame:
                    fired = ctx->state.gameSpeedOverride;
                    break;
                case HotkeyAction::ToggleMouseInput:
                    fired = !ctx->settings.UseMouseToRotate;
                    break;
                case HotkeyAction::ToggleHUD:
                    fired = HudByte() == 1;
                    break;
                default:
                    fired = !TrackActionLog().empty();
                    break;
                }
                const bool blocked =
                    (playing && row.blockedByTrack) || (overlay && row.blockedByOverlay);
                EXPECT_EQ(fired, !blocked);
            }
        }
    }
}

TEST_F(HotkeyTest, ToggleUIShowsTheCursorAndPutsItBack) {
    Bind(HotkeyAction::ToggleUI, kF1);
    ctx->state.overlayCursorPos.set({300, 200});

    Tap(kF1); // shown, camera off: the cursor stays
    EXPECT_TRUE(ctx->state.overlayVisible);
    EXPECT_EQ(HostRead<std::uint8_t>(host::kOverlayHiddenByte), 0);
    EXPECT_TRUE(platform->cursorMoves.empty());
    Tap(kF1); // hidden
    EXPECT_FALSE(ctx->state.overlayVisible);
    EXPECT_EQ(HostRead<std::uint8_t>(host::kOverlayHiddenByte), 1);

    ctx->state.cameraEnabled = true;
    Tap(kF1); // shown with the camera on: back where it was
    ASSERT_EQ(platform->cursorMoves.size(), 1u);
    EXPECT_EQ(platform->cursorMoves[0].x, 300);
    EXPECT_EQ(platform->cursorMoves[0].y, 200);
    Tap(kF1);
    EXPECT_EQ(platform->cursorMoves.size(), 1u);
    EXPECT_EQ(platform->showCursorCalls, (std::vector<bool>{true, false, true, false}));
}

TEST_F(HotkeyTest, PauseGameWritesPausedThenNormalSpeed) {
    Bind(HotkeyAction::PauseGame, kF1);
    HostWrite(host::kGameSpeed, 0.5f);
    Tap(kF1);
    Frame();
    EXPECT_EQ(HostRead<float>(host::kGameSpeed), 0.0f);
    Tap(kF1);
    Frame();
    EXPECT_EQ(HostRead<float>(host::kGameSpeed), 1.0f);
    EXPECT_FALSE(ctx->state.gameSpeedOverride);
}

// The reset happens at the first toggle only, and in the frame, not in the window thread.
TEST_F(HotkeyTest, FirstToggleCameraResetsTheCameraInTheNextFrame) {
    Bind(HotkeyAction::ToggleCamera, kF1);
    ctx->camera.hostWorldMatrix.r[3] = {4, 5, 6, 1};

    Tap(kF1);
    EXPECT_FALSE(ctx->state.cameraEnabled); // handed over, not yet run
    EXPECT_EQ(ctx->camera.orientation.w, 0.0f);
    Frame();
    EXPECT_TRUE(ctx->state.cameraEnabled);
    EXPECT_FALSE(ctx->state.cameraSyncPending);
    EXPECT_EQ(ctx->camera.position.x, 4.0f);
    EXPECT_NEAR(ctx->camera.orientation.w, 0.5f, 1e-6f);

    ctx->camera.position = {9, 9, 9};
    Tap(kF1);
    Frame();
    Tap(kF1);
    Frame();
    EXPECT_TRUE(ctx->state.cameraEnabled);
    EXPECT_EQ(ctx->camera.position.x, 9.0f); // no second reset
}

TEST_F(HotkeyTest, RunFrameTakesUpHandedOverPresses) {
    Bind(HotkeyAction::ToggleCamera, kF1);
    Tap(kF1);
    RunFrame(*ctx, test::RecordTrackAction);
    EXPECT_TRUE(ctx->state.cameraEnabled);
    EXPECT_EQ(ctx->pendingHotkeys.size(), 0u);
}

TEST_F(HotkeyTest, ToggleMouseInputRewritesItsLineAtEveryPress) {
    test::TempDir dir;
    const std::string before = "[CAMERA_SETTINGS]\r\nMoveSpeed=10.000000\r\n\r\n"
                               "[GENERAL]\r\n; mouse\r\nUseMouseToRotate=1\r\nGamepadInvert=1\r\n";
    dir.write("Vantor.ini", before);
    platform->library = dir.hostPath("Vantor.asi");
    ctx->settingsFile = IniDocument(kSettingsFileName, platform->libraryPath());
    ReadSettings(ctx->settingsFile, ctx->settings);
    Bind(HotkeyAction::ToggleMouseInput, kF1);

    ctx->state.overlayVisible = true; // works with the overlay shown
    Tap(kF1);
    EXPECT_FALSE(ctx->settings.UseMouseToRotate);
    EXPECT_EQ(dir.read("Vantor.ini"),
              "[CAMERA_SETTINGS]\r\nMoveSpeed=10.000000\r\n\r\n"
              "[GENERAL]\r\n; mouse\r\nUseMouseToRotate= 0\r\nGamepadInvert=1\r\n");
    Tap(kF1);
    EXPECT_TRUE(ctx->settings.UseMouseToRotate);
    EXPECT_EQ(dir.read("Vantor.ini"),
              "[CAMERA_SETTINGS]\r\nMoveSpeed=10.000000\r\n\r\n"
              "[GENERAL]\r\n; mouse\r\nUseMouseToRotate= 1\r\nGamepadInvert=1\r\n");
    ASSERT_EQ(platform->profileWrites.size(), 2u);
    EXPECT_EQ(platform->profileWrites[1].path, dir.hostPath("Vantor.ini"));
}

TEST_F(HotkeyTest, AltKeysAndF10FireNothing) {
    Bind(HotkeyAction::ToggleHUD, kKeyA);
    Bind(HotkeyAction::StopTrack, 0x79); // F10
    Send(kWmSysKeyDown, kKeyA);
    Send(kWmSysKeyDown, 0x79);
    Frame();
    EXPECT_EQ(HudByte(), 0);
    EXPECT_TRUE(TrackActionLog().empty());
    EXPECT_FALSE(ctx->keys.isHeld(kKeyA));

    Down(kKeyA);
    Send(kWmSysKeyUp, kKeyA); // does not release it
    EXPECT_TRUE(ctx->keys.isHeld(kKeyA));
}

std::vector<std::uint32_t> g_overlayMessages;
std::intptr_t g_overlayAnswer = 0;
std::intptr_t RecordingOverlay(const WindowMessage& m) {
    g_overlayMessages.push_back(m.message);
    return g_overlayAnswer;
}

TEST_F(HotkeyTest, TheOverlaySeesMessagesFirstWhileShown) {
    Bind(HotkeyAction::ToggleHUD, kKeyA);
    g_overlayMessages.clear();

    g_overlayAnswer = 1;
    EXPECT_EQ(Send(kWmKeyDown, kKeyA, RecordingOverlay), MessageRoute::PassOn); // hidden
    EXPECT_TRUE(g_overlayMessages.empty());
    EXPECT_EQ(HudByte(), 1);
    Send(kWmKeyUp, kKeyA, RecordingOverlay);

    ctx->state.overlayVisible = true;
    EXPECT_EQ(Send(kWmKeyDown, kKeyA, RecordingOverlay), MessageRoute::ConsumedByOverlay);
    EXPECT_EQ(HudByte(), 1); // taken by the overlay: no hotkey
    EXPECT_FALSE(ctx->keys.isHeld(kKeyA));

    g_overlayAnswer = 0; // e.g. no text field has the focus
    EXPECT_EQ(Send(kWmKeyDown, kKeyA, RecordingOverlay), MessageRoute::PassOn);
    EXPECT_EQ(HudByte(), 0);
    EXPECT_EQ(g_overlayMessages, (std::vector<std::uint32_t>{kWmKeyDown, kWmKeyDown}));
}

// With the real track operations: a press records on the next frame, not on the window thread.
TEST_F(HotkeyTest, TrackHotkeysReachTheTracksOnTheNextFrame) {
    Bind(HotkeyAction::ToggleCamera, kKeyA);
    Bind(HotkeyAction::AddCameraNode, kKeyB);
    Bind(HotkeyAction::PlayTrack, kF1);
    HostWrite(host::kFrameTime, 0.5f);
    Tap(kKeyA);
    RunFrame(*ctx);
    ASSERT_TRUE(ctx->state.cameraEnabled);

    Tap(kKeyB);
    EXPECT_TRUE(ctx->tracks.currentTrackRef()->nodes.empty()); // not yet: the frame takes it up
    RunFrame(*ctx);
    ctx->camera.position.x += 10;
    Tap(kKeyB);
    RunFrame(*ctx);
    ASSERT_EQ(ctx->tracks.currentTrackRef()->nodes.size(), 2u);

    Tap(kF1);
    RunFrame(*ctx);
    EXPECT_TRUE(ctx->tracks.playing);
    EXPECT_EQ(HostRead<float>(host::kGameSpeed), 1.0f); // the playing track drives the speed
}

} // namespace
} // namespace vantor
