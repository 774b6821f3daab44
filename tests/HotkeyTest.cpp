#include "host/Hotkeys.h"

#include "host/FrameDriver.h"
#include "settings/SettingsFile.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GameCamera.h"
#include "tests/support/HostMemoryFixture.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vantor {
namespace {

constexpr std::uint32_t kKeyA = 0x41, kKeyB = 0x42, kF1 = 0x70;

class HotkeyTest : public test::HostMemoryTest {
protected:
    void SetUp() override {
        HostMemoryTest::SetUp();
        Fresh();
    }

    // A new context, as at load, with the fake platform and files in memory.
    void Fresh() {
        ctx = std::make_unique<ToolContext>();
        platform = std::make_unique<test::FakePlatform>();
        ctx->platform = platform.get();
        ctx->fileSystem = &files;
    }

    void Bind(HotkeyAction action, std::uint32_t key) { ctx->settings.hotkey(action) = key; }

    void Send(std::uint32_t message, std::uintptr_t wParam,
              OverlayMessageRecorder overlay = nullptr) {
        ToolWindowProc(*ctx, {nullptr, message, wParam, 0}, overlay);
    }
    void Down(std::uintptr_t key) { Send(kWmKeyDown, key); }
    void Up(std::uintptr_t key) { Send(kWmKeyUp, key); }
    void Tap(std::uintptr_t key) {
        Down(key);
        Up(key);
    }
    // The next frame takes up what the window thread handed over.
    void Frame() { RunPendingHotkeyActions(*ctx); }

    std::uint8_t HudByte() const { return HostRead<std::uint8_t>(host::kDrawHud); }
    CameraTrack& Track() { return *ctx->tracks.currentTrackRef(); }
    // Nodes put into the current track directly, at (x, 2x, 3x) for x = 1, 2, ...
    void GiveTrackNodes(int count) {
        for (int k = 1; k <= count; ++k) {
            CameraNode& node = Track().nodes.append();
            const float x = static_cast<float>(k);
            node.position = {x, 2 * x, 3 * x};
            node.orientation = {0, 0, 0, 1};
        }
        Track().mode = static_cast<std::int32_t>(CameraMode::Free);
    }

    std::unique_ptr<ToolContext> ctx;
    std::unique_ptr<test::FakePlatform> platform;
    test::MemoryFileSystem files;
};

TEST_F(HotkeyTest, AKeyHeldForManyRepeatsFiresOnceAndAgainAfterRelease) {
    Bind(HotkeyAction::ToggleHUD, kKeyA);
    Bind(HotkeyAction::AddCameraNode, kKeyB);
    ctx->state.cameraEnabled = true;
    for (int repeat = 0; repeat < 50; ++repeat) {
        Down(kKeyA);
        Down(kKeyB);
        Frame();
    }
    EXPECT_EQ(HudByte(), 1);
    EXPECT_EQ(Track().nodes.size(), 1u);
    EXPECT_TRUE(ctx->keys.isHeld(kKeyA));

    Up(kKeyA);
    Up(kKeyB);
    EXPECT_FALSE(ctx->keys.isHeld(kKeyA));
    Down(kKeyA);
    Down(kKeyB);
    Frame();
    EXPECT_EQ(HudByte(), 0);
    EXPECT_EQ(Track().nodes.size(), 2u);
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
    Bind(HotkeyAction::AddCameraNode, 0xFFFFFFFFu); // a negative number in the file
    Bind(HotkeyAction::PauseGame, 0);               // unbound
    ctx->state.cameraEnabled = true;
    for (std::uintptr_t key : {std::uintptr_t{0}, std::uintptr_t{256}, std::uintptr_t{0x10041}})
        Down(key);
    Frame();
    EXPECT_EQ(HudByte(), 0);
    EXPECT_TRUE(Track().nodes.empty());
    EXPECT_FALSE(ctx->state.gameSpeedOverride);
    EXPECT_FALSE(ctx->keys.isHeld(0));
    EXPECT_FALSE(ctx->keys.isHeld(kKeyA)); // 0x10041 is not A
    Up(0);
    Up(255);
    Up(1000); // ignored, not out of bounds
}

// The order shows in the records: the camera is on before the node is recorded, the node is
// there before the track plays (it needs two), and the stop comes after the play, leaving the
// camera at the first node.
TEST_F(HotkeyTest, ActionsOnOneKeyFireInTheDispatchersOrder) {
    for (HotkeyAction a :
         {HotkeyAction::StopTrack, HotkeyAction::PlayTrack, HotkeyAction::AddCameraNode,
          HotkeyAction::ToggleCamera, HotkeyAction::PauseGame})
        Bind(a, kKeyA);
    GiveTrackNodes(1);
    HostWrite(host::kGameSpeed, 0.5f);
    Down(kKeyA);
    Frame();
    EXPECT_TRUE(ctx->state.cameraEnabled);
    EXPECT_TRUE(ctx->state.gameSpeedOverride);
    EXPECT_EQ(HostRead<float>(host::kGameSpeed), 0.0f);
    EXPECT_EQ(Track().nodes.size(), 2u);
    EXPECT_FALSE(ctx->tracks.playing);
    EXPECT_EQ(ctx->camera.position.x, 1.0f);
    EXPECT_EQ(ctx->camera.position.z, 3.0f);
}

// ToggleUI runs first, and the overlay blocks by its state after that toggle.
TEST_F(HotkeyTest, ToggleUIOnTheSameKeyDecidesWhetherTheOverlayBlocks) {
    Bind(HotkeyAction::ToggleUI, kKeyA);
    Bind(HotkeyAction::AddCameraNode, kKeyA);
    ctx->state.cameraEnabled = true;
    Tap(kKeyA); // shows the overlay: the node is not added
    Frame();
    EXPECT_TRUE(ctx->state.overlayVisible);
    EXPECT_TRUE(Track().nodes.empty());
    Tap(kKeyA); // hides it: the node is added
    Frame();
    EXPECT_FALSE(ctx->state.overlayVisible);
    EXPECT_EQ(Track().nodes.size(), 1u);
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
    for (const Row& row : rows) {
        for (bool playing : {false, true}) {
            // Stopping when nothing plays leaves no trace to look for.
            if (row.action == HotkeyAction::StopTrack && !playing)
                continue;
            for (bool overlay : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << kHotkeyActionNames[static_cast<int>(row.action)]
                             << (playing ? " playing" : "") << (overlay ? " overlay" : ""));
                ASSERT_TRUE(test::ResetHostMemory());
                Fresh();
                ctx->state.cameraEnabled = true;
                GiveTrackNodes(2);
                Track().elapsed = 3.0f; // play starts the clock again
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
                    fired = !ctx->state.cameraEnabled;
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
                case HotkeyAction::AddCameraNode:
                    fired = Track().nodes.size() == 3;
                    break;
                case HotkeyAction::PlayTrack:
                    fired = Track().elapsed == 0.0f;
                    break;
                default: // StopTrack
                    fired = !ctx->tracks.playing;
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

    Tap(kF1); // shown, camera off: the cursor stays
    EXPECT_TRUE(ctx->state.overlayVisible);
    EXPECT_EQ(HostRead<std::uint8_t>(host::kOverlayHiddenByte), 0);
    EXPECT_TRUE(platform->cursorMoves.empty());
    platform->cursor = {300, 200};
    Tap(kF1); // hidden, where the cursor is kept
    EXPECT_FALSE(ctx->state.overlayVisible);
    EXPECT_EQ(HostRead<std::uint8_t>(host::kOverlayHiddenByte), 1);
    platform->cursor = {10, 20}; // mouse look moves it meanwhile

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

// The HUD byte is off at 0 and on at any other value the game may store.
TEST_F(HotkeyTest, ToggleHUDSwitchesAnyNonZeroByteOff) {
    Bind(HotkeyAction::ToggleHUD, kF1);
    for (const std::uint8_t start : {1, 2, 0x80, 0xFF}) {
        HostWrite(host::kDrawHud, start);
        Tap(kF1);
        EXPECT_EQ(HudByte(), 0) << int(start);
        Tap(kF1);
        EXPECT_EQ(HudByte(), 1) << int(start);
    }
}

// The reset happens at the first toggle only, and in the frame, not in the window thread.
TEST_F(HotkeyTest, FirstToggleCameraResetsTheCameraInTheNextFrame) {
    Bind(HotkeyAction::ToggleCamera, kF1);
    test::PlaceGameCamera(ctx->camera, {4, 5, 6});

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
    RunFrame(*ctx);
    EXPECT_TRUE(ctx->state.cameraEnabled);
    EXPECT_EQ(ctx->pendingHotkeys.size(), 0u);
}

TEST_F(HotkeyTest, ToggleMouseInputRewritesItsLineAtEveryPress) {
    test::TempFolder dir;
    const std::string before = "[CAMERA_SETTINGS]\r\nMoveSpeed=10.000000\r\n\r\n"
                               "[GENERAL]\r\n; mouse\r\nUseMouseToRotate=1\r\nGamepadInvert=1\r\n";
    dir.writeText("Vantor.ini", before);
    ctx->fileSystem = &dir.fileSystem();
    ctx->settingsFile =
        IniDocument(dir.fileSystem(), kSettingsFileName, dir.hostPath("Vantor.asi"));
    ReadSettings(ctx->settingsFile, ctx->settings);
    Bind(HotkeyAction::ToggleMouseInput, kF1);

    ctx->state.overlayVisible = true; // works with the overlay shown
    Tap(kF1);
    EXPECT_FALSE(ctx->settings.UseMouseToRotate);
    EXPECT_EQ(dir.readText("Vantor.ini"),
              "[CAMERA_SETTINGS]\r\nMoveSpeed=10.000000\r\n\r\n"
              "[GENERAL]\r\n; mouse\r\nUseMouseToRotate= 0\r\nGamepadInvert=1\r\n");
    Tap(kF1);
    EXPECT_TRUE(ctx->settings.UseMouseToRotate);
    EXPECT_EQ(dir.readText("Vantor.ini"),
              "[CAMERA_SETTINGS]\r\nMoveSpeed=10.000000\r\n\r\n"
              "[GENERAL]\r\n; mouse\r\nUseMouseToRotate= 1\r\nGamepadInvert=1\r\n");
}

TEST_F(HotkeyTest, AltKeysAndF10FireNothing) {
    Bind(HotkeyAction::ToggleHUD, kKeyA);
    Bind(HotkeyAction::PauseGame, 0x79); // F10
    Send(kWmSysKeyDown, kKeyA);
    Send(kWmSysKeyDown, 0x79);
    Frame();
    EXPECT_EQ(HudByte(), 0);
    EXPECT_FALSE(ctx->state.gameSpeedOverride);
    EXPECT_FALSE(ctx->keys.isHeld(kKeyA));
}

// A held key is released by whatever message says it is no longer held by this window: its own
// release, its release while Alt is down, or the window losing the focus (every key then). A key
// left held would drift the camera on and make its next press count as a repeat.
TEST_F(HotkeyTest, KeysAreReleasedByKeyUpSysKeyUpAndFocusLoss) {
    Bind(HotkeyAction::ToggleHUD, kKeyA);
    const struct {
        const char* name;
        std::uint32_t message;
        std::uintptr_t wParam;
    } releases[] = {
        {"WM_KEYUP", kWmKeyUp, kKeyA},
        {"WM_SYSKEYUP", kWmSysKeyUp, kKeyA},
        {"WM_KILLFOCUS", kWmKillFocus, 0},
    };
    for (const auto& r : releases) {
        SCOPED_TRACE(r.name);
        Down(kKeyA);
        Down(kKeyB);
        ASSERT_TRUE(ctx->keys.isHeld(kKeyA));
        const std::uint8_t hud = HudByte();
        Send(r.message, r.wParam);
        EXPECT_FALSE(ctx->keys.isHeld(kKeyA));
        EXPECT_EQ(ctx->keys.isHeld(kKeyB), r.message != kWmKillFocus);
        Down(kKeyA); // a press again, not a repeat
        EXPECT_NE(HudByte(), hud);
        Up(kKeyA);
        Up(kKeyB);
    }
}

std::vector<std::uint32_t> g_overlayMessages;
void RecordingOverlay(const WindowMessage& m, OverlayInput&) {
    g_overlayMessages.push_back(m.message);
}

// The overlay's recorder sees messages only while the overlay is shown, and never keeps one from
// the hotkeys (or the host).
TEST_F(HotkeyTest, TheOverlayRecordsMessagesWhileShownAndHotkeysStillFire) {
    Bind(HotkeyAction::ToggleHUD, kKeyA);
    g_overlayMessages.clear();

    Send(kWmKeyDown, kKeyA, RecordingOverlay); // hidden
    EXPECT_TRUE(g_overlayMessages.empty());
    EXPECT_EQ(HudByte(), 1);
    Send(kWmKeyUp, kKeyA, RecordingOverlay);

    ctx->state.overlayVisible = true;
    Send(kWmKeyDown, kKeyA, RecordingOverlay);
    EXPECT_EQ(HudByte(), 0);
    EXPECT_TRUE(ctx->keys.isHeld(kKeyA));
    EXPECT_EQ(g_overlayMessages, std::vector<std::uint32_t>{kWmKeyDown});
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

// A stalled game runs no frame for a while; the presses made meanwhile all run at the next one, up
// to the hand-off's bound, and only a press past it is lost.
TEST_F(HotkeyTest, PressesWithNoFrameBetweenAllRunAtTheNextFrame) {
    const struct {
        std::uint32_t presses, nodes;
    } cases[] = {{40, 40}, {HotkeyHandOff::kCapacity + 1, HotkeyHandOff::kCapacity}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.presses);
        Fresh();
        Bind(HotkeyAction::AddCameraNode, kKeyB);
        ctx->state.cameraEnabled = true;
        for (std::uint32_t i = 0; i < c.presses; ++i)
            Tap(kKeyB);
        RunFrame(*ctx);
        EXPECT_EQ(Track().nodes.size(), c.nodes);
    }
}

} // namespace
} // namespace vantor
