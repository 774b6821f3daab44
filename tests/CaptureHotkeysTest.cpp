// A take as the player starts and ends it: the RenderTrack key renders the current track, the
// frame driver saves the picture the game drew and writes the game speed scaled to the frame
// time, and Escape ends a take (and only a take: a track played with PLAY goes on).
#include "base/HostMemory.h"
#include "host/FrameDriver.h"
#include "host/Hotkeys.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/HostMemoryFixture.h"
#include "tests/support/TempFolder.h"
#include "tracks/FixedStep.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace vantor {
namespace {

constexpr std::uintptr_t kF9 = 0x78, kEscape = 0x1B;

class FolderPlatform : public test::FakePlatform {
public:
    explicit FolderPlatform(const test::TempFolder& temp) : temp_(temp) {}
    void createDirectory(const char* path) override {
        std::filesystem::create_directory(temp_.at(path));
    }

private:
    const test::TempFolder& temp_;
};

// A grey picture of 4 x 2.
class GreyGrabber : public FrameGrabber {
public:
    int grabs = 0;
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(4 * 4 * 2, 0x80);
    bool grab(void*, FramePicture& picture) override {
        ++grabs;
        picture = {pixels.data(), 4, 2, 16};
        return true;
    }
    void release() override {}
    void dropCopies() override {}
};

class CaptureHotkeys : public test::HostMemoryTest {
protected:
    test::TempFolder temp;
    FolderPlatform platform{temp};
    GreyGrabber grabber;
    std::unique_ptr<ToolContext> ctx = std::make_unique<ToolContext>();

    void SetUp() override {
        HostMemoryTest::SetUp();
        ctx->platform = &platform;
        ctx->fileSystem = &temp.fileSystem();
        ctx->grabber = &grabber;
        ctx->settings.hotkey(HotkeyAction::RenderTrack) = kF9;
        ctx->settings.CaptureFps = 30;
        CameraTrack& track = *ctx->tracks.currentTrackRef();
        for (int k = 0; k < 2; ++k) {
            CameraNode& n = track.nodes.append();
            n.position = {k * 10.0f, 0.0f, 2.0f};
            n.orientation = {0.0f, 0.0f, 0.0f, 1.0f};
            n.fieldOfView = 50.0f;
            n.time = 1.0f;
            n.speed = 2.0f;
        }
        HostWrite(host::kFrameTime, 1.0f / 20.0f);
        HostWrite(host::kGameSpeed, 1.0f);
    }

    void Tap(std::uintptr_t key) {
        ToolWindowProc(*ctx, {nullptr, kWmKeyDown, key, 0}, nullptr);
        ToolWindowProc(*ctx, {nullptr, kWmKeyUp, key, 0}, nullptr);
    }
    // The frame driver's steps that a take touches.
    void Frame() {
        RunPendingHotkeyActions(*ctx);
        CaptureStep(*ctx, nullptr);
        CameraFrameStep(*ctx);
    }
    float GameSpeed() const { return HostRead<float>(host::kGameSpeed); }
};

TEST_F(CaptureHotkeys, TheKeyRendersAndEachPictureMovesTheWorldOneStepOfTheTake) {
    Tap(kF9);
    // The take starts; this frame was drawn before its first pose: no picture, the world waits.
    Frame();
    ASSERT_TRUE(ctx->capture.running) << ctx->capture.message;
    EXPECT_TRUE(ctx->tracks.playing);
    EXPECT_EQ(GameSpeed(), 0.0f);
    EXPECT_EQ(grabber.grabs, 0);
    Frame(); // picture 0
    EXPECT_EQ(grabber.grabs, 1);
    // 1/30 s of the take a picture at frames of 1/20 s: the speed of 2 becomes 4/3.
    EXPECT_FLOAT_EQ(GameSpeed(), 2.0f * (1.0f / 30.0f) / (1.0f / 20.0f));
    for (int k = 0; k < 100 && ctx->capture.running; ++k)
        Frame();
    EXPECT_EQ(grabber.grabs, 31); // one second at 30 a second, both ends
    EXPECT_FALSE(ctx->tracks.playing);
    EXPECT_EQ(GameSpeed(), 1.0f);
    EXPECT_TRUE(temp.exists("scripts\\Vantor\\Captures"));
}

TEST_F(CaptureHotkeys, EscapeEndsATakeButNotAPlayback) {
    Tap(kF9);
    Frame();
    Frame(); // picture 0
    Tap(kEscape);
    Frame();
    EXPECT_FALSE(ctx->capture.running);
    EXPECT_EQ(grabber.grabs, 1);
    EXPECT_NE(ctx->capture.message.find("Stopped after 1 of 31"), std::string::npos)
        << ctx->capture.message;

    ctx->state.cameraEnabled = true;
    ctx->tracks.play(ctx->camera, {ctx->state.cameraEnabled, ctx->state.gameSpeedOverride});
    Tap(kEscape);
    Frame();
    EXPECT_TRUE(ctx->tracks.playing);
}

TEST_F(CaptureHotkeys, WithoutAWayToCopyThePictureTheTakeEndsSayingSo) {
    ctx->grabber = nullptr;
    Tap(kF9);
    Frame();
    Frame();
    Frame();
    EXPECT_FALSE(ctx->capture.running);
    EXPECT_TRUE(ctx->capture.failed);
    EXPECT_FALSE(ctx->tracks.playing);
}

} // namespace
} // namespace vantor
