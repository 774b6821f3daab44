#include "host/HotkeyHandOff.h"

#include "camera/ViewOverride.h"
#include "host/FrameDriver.h"
#include "host/Hotkeys.h"
#include "overlay/HeadlessOverlayBackend.h"
#include "tests/support/FakeHostFunctions.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/HostMemoryFixture.h"
#include "tests/support/OverlayTestFonts.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace vantor {
namespace {

TEST(HotkeyHandOffQueue, FirstInFirstOutUpToItsCapacityAcrossWrapAround) {
    HotkeyHandOff queue;
    HotkeyMask got = 0;
    EXPECT_FALSE(queue.pop(got));
    HotkeyMask next = 0xFFFFFF00u, expected = next; // every bit of the mask travels
    for (int round = 0; round < 5; ++round) {       // wraps the ring several times
        while (queue.push(++next)) {
        }
        --next; // the push that found it full was dropped
        EXPECT_EQ(queue.size(), HotkeyHandOff::kCapacity);
        for (std::uint32_t i = 0; i < HotkeyHandOff::kCapacity - 3; ++i) {
            ASSERT_TRUE(queue.pop(got));
            EXPECT_EQ(got, ++expected);
        }
    }
    while (queue.pop(got))
        EXPECT_EQ(got, ++expected);
    EXPECT_EQ(expected, next);
    EXPECT_EQ(queue.size(), 0u);
}

// Frames stand in for the host's EndScene calls on the rendering thread; the look-at and the
// host's camera function do nothing here.
void NoLookAt(void*, Matrix4*, const Vector4*, const Vector4*, const Vector4*) {}
void NoSetCameraMatrix(void*, HostAddr, void*, float) {}

class HotkeyHandOffThreads : public test::HostMemoryTest {};

// The window thread presses keys while the rendering thread runs frames and the camera hook.
// Every press arrives once and in order, and (under ThreadSanitizer) nothing is shared unsafely.
// The records tell: each round records two nodes, plays the track and stops it again; a press
// lost or run twice changes the node count, and a stop run before its play leaves the track
// playing, so that no later node is recorded.
TEST_F(HotkeyHandOffThreads, PressesFromTheWindowThreadRunInOrderWhileFramesRun) {
    constexpr int kRounds = 400;
    constexpr std::uint32_t kAdd = 'A', kPlay = 'P', kStop = 'S', kCamera = 'C', kHud = 'H',
                            kMove = 'W';
    ToolContext ctx;
    test::FakePlatform platform;
    const HostFunctions host{nullptr, NoLookAt, NoSetCameraMatrix};
    ctx.platform = &platform;
    ctx.host = &host;
    ctx.settings.hotkey(HotkeyAction::AddCameraNode) = kAdd;
    ctx.settings.hotkey(HotkeyAction::PlayTrack) = kPlay;
    ctx.settings.hotkey(HotkeyAction::StopTrack) = kStop;
    ctx.settings.hotkey(HotkeyAction::ToggleCamera) = kCamera;
    ctx.settings.hotkey(HotkeyAction::ToggleHUD) = kHud;
    ctx.settings.hotkey(HotkeyAction::MoveCameraForward) = kMove;
    // Short enough that no track ends on its own between its play and its stop.
    HostWrite(host::kFrameTime, 1e-6f);

    std::atomic<bool> windowDone{false};
    std::thread window([&] {
        const auto tap = [&](std::uint32_t key) {
            // A real window thread cannot wait for frames; this one does when the queue is full
            // so that no press is dropped and the order can be checked.
            while (ctx.pendingHotkeys.size() == HotkeyHandOff::kCapacity)
                std::this_thread::yield();
            ToolWindowProc(ctx, {nullptr, kWmKeyDown, key, 0}, nullptr);
            ToolWindowProc(ctx, {nullptr, kWmKeyDown, key, 0}, nullptr); // a repeat
            ToolWindowProc(ctx, {nullptr, kWmKeyUp, key, 0}, nullptr);
        };
        tap(kCamera);
        for (int round = 0; round < kRounds; ++round) {
            ToolWindowProc(ctx, {nullptr, kWmKeyDown, kMove, 0}, nullptr);
            for (std::uint32_t key : {kAdd, kAdd, kPlay, kStop, kHud})
                tap(key);
            ToolWindowProc(ctx, {nullptr, kWmKeyUp, kMove, 0}, nullptr);
        }
        windowDone = true;
    });

    int frames = 0;
    Matrix4 view = MatrixInverse(PoseMatrix({1, 2, 3}, {0, 0, 0, 1}));
    const auto frame = [&] {
        RunFrame(ctx);
        Matrix4 hostView = view;
        CameraMatrixHook(ctx.camera, ctx.shownView, ctx.tracks.playingPose(), ctx.dof,
                         ctx.settings.FocusOnCar, ctx.state.cameraEnabled, host,
                         host::kPlayerCamera, &hostView, 0.0f);
        ++frames;
    };
    while (!windowDone)
        frame();
    window.join();
    frame(); // takes up what was handed over after the last frame

    EXPECT_EQ(ctx.tracks.currentTrackRef()->nodes.size(), 2u * kRounds);
    EXPECT_FALSE(ctx.tracks.playing);
    EXPECT_TRUE(ctx.state.cameraEnabled);
    EXPECT_FALSE(ctx.state.cameraSyncPending);
    EXPECT_EQ(HostRead<std::uint8_t>(host::kDrawHud), kRounds % 2);
    EXPECT_GT(frames, 1);
}

// The overlay's context under both threads: the window thread hands its messages to Dear ImGui
// while the rendering thread draws overlay frames and tears the context down for device resets.
// The handler must never run inside a frame (between the back-end's new frame and its drawing)
// nor meet a context being built or destroyed; under ThreadSanitizer any unguarded use of the
// context is reported as well.
class FrameWatchingBackend : public HeadlessOverlayBackend {
public:
    std::atomic<bool> inFrame{false};
    void newFrame() override {
        inFrame = true;
        HeadlessOverlayBackend::newFrame();
    }
    void render() override { inFrame = false; }
};

FrameWatchingBackend* watchedBackend = nullptr;
std::atomic<int> messagesInFrames{0}, messagesDelivered{0};

// Does with the context what the Win32 handler does: queues input events for the next frame.
std::intptr_t FeedOverlay(const WindowMessage& m) {
    if (watchedBackend->inFrame)
        ++messagesInFrames;
    if (!ImGui::GetCurrentContext())
        return 0;
    ImGuiIO& io = ImGui::GetIO();
    io.AddKeyEvent(ImGuiKey_Q, m.message == kWmKeyDown);
    if (m.message == kWmKeyDown)
        io.AddInputCharacter('q');
    ++messagesDelivered;
    return 0;
}

TEST_F(HotkeyHandOffThreads, OverlayMessagesNeverMeetAFrameOrAResetOfTheContext) {
    constexpr int kMessages = 3000, kResets = 3;
    constexpr int kFramesPerReset = 40;
    test::TempFolder folder;
    test::FakePlatform platform;
    test::FakeHostFunctions host;
    FrameWatchingBackend backend;
    watchedBackend = &backend;
    messagesInFrames = 0;
    messagesDelivered = 0;
    ToolContext ctx;
    ctx.platform = &platform;
    ctx.fileSystem = &folder.fileSystem();
    ctx.host = &host.functions();
    ctx.overlaySetup = {&backend, &test::BuildFontSource(), nullptr};
    ctx.state.overlayVisible = true;
    RunFrame(ctx); // the first context, before the window thread starts

    // The window thread sends until both threads have done their share: its messages, and the
    // rendering thread's frames with a few resets among them.
    std::atomic<bool> windowDone{false}, framesDone{false};
    std::thread window([&] {
        for (int i = 0; i < kMessages || !framesDone; ++i)
            ToolWindowProc(ctx, {nullptr, i % 2 ? kWmKeyUp : kWmKeyDown, 'Q', 0}, &FeedOverlay);
        windowDone = true;
    });
    int frames = 0, resets = 0;
    while (!windowDone) {
        framesDone = resets >= kResets;
        RunFrame(ctx);
        if (++frames % kFramesPerReset == 0) {
            BeforeDeviceReset(ctx);
            ++resets;
        }
        // The rest of a game's frame (its own drawing, the present) takes time outside the tool.
        // Frames back to back would hold the context nearly all the time, and on a loaded machine
        // the window thread, descheduled or not, would then almost never find it free.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    window.join();
    BeforeDeviceReset(ctx);
    watchedBackend = nullptr;

    EXPECT_EQ(messagesInFrames, 0);
    EXPECT_GT(messagesDelivered, 0);
    EXPECT_GT(frames, 1);
    EXPECT_GE(resets, kResets);
}

// A frame that holds the context longer than the window thread may wait: the overlay misses the
// message, the hotkey still fires and the host still gets it; the next message reaches the
// overlay again.
std::atomic<int> overlayCalls{0};
std::intptr_t CountOverlayCall(const WindowMessage&) {
    ++overlayCalls;
    return 1;
}

TEST_F(HotkeyHandOffThreads, AMessageWaitsForTheOverlaysContextOnlySoLong) {
    constexpr std::uint32_t kHud = 'H';
    ToolContext ctx;
    test::FakePlatform platform;
    ctx.platform = &platform;
    ctx.settings.hotkey(HotkeyAction::ToggleHUD) = kHud;
    ctx.state.overlayVisible = true;
    overlayCalls = 0;
    HostWrite<std::uint8_t>(host::kDrawHud, 1);

    std::atomic<bool> held{false}, release{false};
    std::thread frame([&] {
        const std::lock_guard lock(ctx.overlayLock);
        held = true;
        while (!release)
            std::this_thread::yield();
    });
    while (!held)
        std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ToolWindowProc(ctx, {nullptr, kWmKeyDown, kHud, 0}, &CountOverlayCall),
              MessageRoute::PassOn);
    EXPECT_GE(std::chrono::steady_clock::now() - start, kOverlayMessageWait);
    EXPECT_EQ(overlayCalls, 0);
    EXPECT_EQ(HostRead<std::uint8_t>(host::kDrawHud), 0);
    release = true;
    frame.join();

    EXPECT_EQ(ToolWindowProc(ctx, {nullptr, kWmKeyUp, kHud, 0}, &CountOverlayCall),
              MessageRoute::ConsumedByOverlay);
    EXPECT_EQ(overlayCalls, 1);
}

} // namespace
} // namespace vantor
