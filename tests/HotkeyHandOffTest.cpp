#include "host/HotkeyHandOff.h"

#include "camera/ViewOverride.h"
#include "host/FrameDriver.h"
#include "host/Hotkeys.h"
#include "overlay/HeadlessOverlayBackend.h"
#include "tests/support/FakeHostFunctions.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/HostMemoryFixture.h"
#include "tests/support/OverlayMessages.h"
#include "tests/support/OverlayTestFonts.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <atomic>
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

// The overlay's input under both threads: the window thread records its messages while the
// rendering thread draws overlay frames and tears the context down for device resets. The window
// thread never touches Dear ImGui (ThreadSanitizer would report it), and what it records reaches
// the frames.
class CountingInputBackend : public HeadlessOverlayBackend {
public:
    int eventsFed = 0; // input events queued for Dear ImGui by the time of each new frame
    void newFrame() override {
        eventsFed += ImGui::GetCurrentContext()->InputEventsQueue.Size;
        HeadlessOverlayBackend::newFrame();
    }
};

struct OverlayThreads : test::HostMemoryTest {
    test::TempFolder folder;
    test::FakePlatform platform;
    test::FakeHostFunctions host;
    ToolContext ctx;

    void SetUp() override {
        HostMemoryTest::SetUp();
        platform.rect = WindowRect{0, 0, 800, 600};
        ctx.platform = &platform;
        ctx.fileSystem = &folder.fileSystem();
        ctx.host = &host.functions();
        ctx.state.overlayVisible = true;
    }
    void TearDown() override { BeforeDeviceReset(ctx); }
    void send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam = 0) {
        ToolWindowProc(ctx, {nullptr, message, wParam, lParam}, &test::RecordOverlayMessage);
    }
};

using OverlayInputThreads = OverlayThreads;

TEST_F(OverlayInputThreads, MessagesAreRecordedWhileFramesAndResetsRun) {
    constexpr int kMessages = 3000, kResets = 3, kFramesPerReset = 40;
    CountingInputBackend backend;
    ctx.overlaySetup = {&backend, &test::BuildFontSource(), nullptr};
    RunFrame(ctx); // the first context, before the window thread starts

    std::atomic<bool> windowDone{false}, framesDone{false};
    std::thread window([&] {
        for (int i = 0; i < kMessages || !framesDone; ++i) {
            send(i % 2 ? test::wm::KeyUp : test::wm::KeyDown, 'Q');
            send(test::wm::MouseMove, 0, test::MouseAt(i % 700, 100));
        }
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
    for (int i = 0; i < 200 && ctx.overlayInput.pending() > 0; ++i)
        RunFrame(ctx);

    EXPECT_EQ(ctx.overlayInput.pending(), 0u); // all of it taken up, a bounded share a frame
    EXPECT_GT(backend.eventsFed, 0);
    EXPECT_GE(resets, kResets);
    BeforeDeviceReset(ctx); // while the back-end it was brought up with is still there
}

// A frame that holds Dear ImGui as long as the first frame of a context does (its atlas is built
// then) or a track file takes to load: a button or key released meanwhile reaches Dear ImGui in
// the next frame. The window thread sends the release while the frame is held and does not wait
// for it; the frame goes on only once the release has been handed over.
class HeldFrameBackend : public HeadlessOverlayBackend {
public:
    std::atomic<bool> holdNext{false}, held{false}, release{false};
    void newFrame() override {
        HeadlessOverlayBackend::newFrame();
        if (!holdNext.exchange(false))
            return;
        held = true;
        while (!release)
            std::this_thread::yield();
    }
};

TEST_F(OverlayInputThreads, AReleaseDuringALongFrameReachesDearImGuiInTheNext) {
    const struct {
        const char* name;
        std::uint32_t press, release;
        std::uintptr_t wParam;
        bool (*down)();
    } cases[] = {
        {"left button", test::wm::LButtonDown, test::wm::LButtonUp, 0,
         [] { return ImGui::GetIO().MouseDown[0]; }},
        {"Backspace", test::wm::KeyDown, test::wm::KeyUp, 0x08,
         [] { return ImGui::IsKeyDown(ImGuiKey_Backspace); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeldFrameBackend backend;
        ctx.overlaySetup = {&backend, &test::BuildFontSource(), nullptr};
        RunFrame(ctx);
        send(c.press, c.wParam, test::MouseAt(200, 200));
        backend.holdNext = true;
        std::thread window([&] {
            while (!backend.held)
                std::this_thread::yield();
            send(c.release, c.wParam, test::MouseAt(200, 200)); // returns while the frame is held
            backend.release = true;
        });
        RunFrame(ctx); // takes the press, and is held while the release comes
        window.join();
        EXPECT_TRUE(c.down());
        RunFrame(ctx);
        EXPECT_FALSE(c.down());
        BeforeDeviceReset(ctx);
    }
}

} // namespace
} // namespace vantor
