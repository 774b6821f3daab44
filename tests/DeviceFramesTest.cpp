// One step per presented frame, on one device: the game's EndScene, Present and Reset calls as
// the detours hand them to the tool, with scenes ended twice a frame, another device drawing
// beside the game's (on the rendering thread or another), and the game's device released and
// made anew.
#include "host/DeviceFrames.h"

#include "actions/ToolActions.h"
#include "host/FrameDriver.h"
#include "overlay/HeadlessOverlayBackend.h"
#include "tests/support/FakeHostFunctions.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/HostMemoryFixture.h"
#include "tests/support/OverlayTestFonts.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace vantor {
namespace {

// Devices are only compared, never called: addresses in host memory stand for them, so that the
// host's device pointer can hold them.
constexpr HostAddr kGameDevice = 0x9C0000, kOtherDevice = 0x9C1000, kNewDevice = 0x9C2000;

IDirect3DDevice9* Device(HostAddr at) {
    return static_cast<IDirect3DDevice9*>(HostPtr(at));
}

// The headless back-end, noting the devices it was brought up on and how often it let go.
class DeviceBackend : public HeadlessOverlayBackend {
public:
    std::vector<IDirect3DDevice9*> devices;
    std::atomic<int> shutdowns{0};
    bool init(void* window, IDirect3DDevice9* device, std::int32_t width,
              std::int32_t height) override {
        devices.push_back(device);
        return HeadlessOverlayBackend::init(window, device, width, height);
    }
    void shutdown() override { ++shutdowns; }
};

class DeviceFrames : public test::HostMemoryTest {
protected:
    test::TempFolder folder;
    test::FakePlatform platform;
    test::FakeHostFunctions host;
    DeviceBackend backend;
    ToolContext ctx;

    void SetUp() override {
        HostMemoryTest::SetUp();
        HostWrite(host::kFrameTime, 1.0f / 60.0f);
        HostWrite<std::uint32_t>(host::kDevice, kGameDevice);
        platform.rect = WindowRect{0, 0, 800, 600};
        // A connected controller is asked every frame, so its polls count the tool's frames.
        platform.gamepadConnected = true;
        ctx.platform = &platform;
        ctx.fileSystem = &folder.fileSystem();
        ctx.host = &host.functions();
        ctx.frames.device = Device(kGameDevice); // found at start-up
    }
    void TearDown() override { BeforeDeviceReset(ctx); }

    // One frame of the game: its scenes, each ended, then the picture presented.
    void Frame(HostAddr device, int scenes) {
        for (int i = 0; i < scenes; ++i)
            EndSceneStep(ctx, Device(device));
        PresentStep(ctx, Device(device));
    }
    int Steps() const { return platform.gamepadPolls; } // one controller poll per tool frame

    // Frames of `scenes` scenes each until a two-node track of 5 s ends.
    int FramesToPlayATrack(int scenes) {
        ctx.state.cameraEnabled = true;
        for (float x : {0.0f, 1.0f}) {
            ctx.camera.position = {x, 0, 0};
            AddCameraNode(ctx.tracks, ctx.camera, ctx.state, ctx.dof);
        }
        Frame(kGameDevice, 1); // the game has presented before the track is started
        PlayTrack(ctx.tracks, ctx.camera, ctx.state);
        int frames = 0;
        while (ctx.tracks.playing && frames < 1000) {
            Frame(kGameDevice, scenes);
            ++frames;
        }
        return frames;
    }
};

// However many scenes the game ends in a frame, the tool steps once: the track's 5 s take 300
// frames of 1/60 s.
class DeviceFramesScenes : public DeviceFrames, public ::testing::WithParamInterface<int> {};

TEST_P(DeviceFramesScenes, TheToolStepsOncePerPresentedFrame) {
    EXPECT_EQ(FramesToPlayATrack(GetParam()), 300);
    EXPECT_EQ(Steps(), 301);
}

INSTANTIATE_TEST_SUITE_P(ScenesAFrame, DeviceFramesScenes, ::testing::Values(1, 2, 3));

// A game that never presents through the device shows the tool no frame's end: every EndScene
// runs the frame, as before.
TEST_F(DeviceFrames, WithoutAPresentEveryEndSceneRunsTheFrame) {
    for (int i = 0; i < 3; ++i)
        EndSceneStep(ctx, Device(kGameDevice));
    EXPECT_EQ(Steps(), 3);
    PresentStep(ctx, Device(kGameDevice));
    for (int i = 0; i < 3; ++i)
        EndSceneStep(ctx, Device(kGameDevice));
    EXPECT_EQ(Steps(), 4);
}

// Another device's calls are passed straight on: no frame, no overlay on it, and its reset and
// presents leave the tool's overlay and frames alone.
TEST_F(DeviceFrames, AnotherDevicesCallsArePassedStraightOn) {
    ctx.overlaySetup = {&backend, &test::BuildFontSource(), nullptr};
    ctx.state.overlayVisible = true;
    Frame(kGameDevice, 1);
    ASSERT_EQ(backend.devices, std::vector<IDirect3DDevice9*>{Device(kGameDevice)});
    EndSceneStep(ctx, Device(kGameDevice)); // the game's next frame
    for (int i = 0; i < 3; ++i) {
        Frame(kOtherDevice, 2);
        ResetStep(ctx, Device(kOtherDevice));
        EndSceneStep(ctx, Device(kGameDevice)); // the same frame still: that present was not its
    }
    EXPECT_EQ(Steps(), 2);
    EXPECT_EQ(backend.shutdowns, 0);
    EXPECT_TRUE(ctx.state.overlayInitialised);
    EXPECT_EQ(backend.devices, std::vector<IDirect3DDevice9*>{Device(kGameDevice)});

    ResetStep(ctx, Device(kGameDevice)); // the game's own reset tears the overlay down
    EXPECT_EQ(backend.shutdowns, 1);
}

// The game releases its device and makes another (its device pointer says so): at the new
// device's first EndScene the overlay lets go of the old one and comes up on the new one. The
// old device, should it still end a scene, is someone else's from then on.
TEST_F(DeviceFrames, ADeviceMadeAnewBringsTheOverlayUpOnIt) {
    ctx.overlaySetup = {&backend, &test::BuildFontSource(), nullptr};
    ctx.state.overlayVisible = true;
    Frame(kGameDevice, 1);
    Frame(kGameDevice, 1);
    HostWrite<std::uint32_t>(host::kDevice, kNewDevice);
    Frame(kNewDevice, 2);
    EXPECT_EQ(backend.shutdowns, 1);
    EXPECT_EQ(backend.devices,
              (std::vector<IDirect3DDevice9*>{Device(kGameDevice), Device(kNewDevice)}));
    EXPECT_EQ(ctx.frames.device.load(), Device(kNewDevice));
    EXPECT_TRUE(ctx.state.overlayInitialised);
    EXPECT_EQ(Steps(), 3);

    Frame(kGameDevice, 1);
    EXPECT_EQ(Steps(), 3);
    Frame(kNewDevice, 1);
    EXPECT_EQ(Steps(), 4);
    EXPECT_EQ(backend.shutdowns, 1);
}

// Another tool drawing with a device of its own on its own thread while the game's frames run:
// none of its calls runs a frame or touches the overlay, and (under ThreadSanitizer) what the
// two threads share is shared safely.
TEST_F(DeviceFrames, AnotherDeviceOnAnotherThreadIsPassedStraightOn) {
    ctx.overlaySetup = {&backend, &test::BuildFontSource(), nullptr};
    ctx.state.overlayVisible = true;
    constexpr int kFrames = 200;
    std::atomic<bool> done{false};
    std::thread other([&] {
        while (!done) {
            EndSceneStep(ctx, Device(kOtherDevice));
            PresentStep(ctx, Device(kOtherDevice));
            ResetStep(ctx, Device(kOtherDevice));
        }
    });
    Frame(kGameDevice, 1); // the first Present
    for (int i = 0; i < kFrames; ++i)
        Frame(kGameDevice, 2);
    done = true;
    other.join();
    EXPECT_EQ(Steps(), kFrames + 1);
    EXPECT_EQ(backend.shutdowns, 0);
    EXPECT_EQ(backend.devices, std::vector<IDirect3DDevice9*>{Device(kGameDevice)});
}

} // namespace
} // namespace vantor
