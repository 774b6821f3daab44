// Rendering a take: every picture saved as a numbered PNG of what the game drew, with a camera
// sheet byte for byte the one vantor-track export writes; an early stop or a write that fails
// keeps what was written and gives the game back its speed; what PLAY refuses is refused.
#include "capture/TakeCapture.h"
#include "base/FileNames.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/ForwardingFileSystem.h"
#include "tests/support/TempFolder.h"
#include "tools/vantor-track/Export.h"
#include "tracks/FixedStep.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace vantor {
namespace {

// Folders are really made, inside the test's own folder.
class FolderPlatform : public test::FakePlatform {
public:
    explicit FolderPlatform(const test::TempFolder& temp) : temp_(temp) {}
    bool makes = true;
    void createDirectory(const char* path) override {
        if (makes)
            std::filesystem::create_directory(temp_.at(path));
    }

private:
    const test::TempFolder& temp_;
};

// A back buffer of blue, green, red, x bytes, each picture's pixels telling its number and place.
class PatternGrabber : public FrameGrabber {
public:
    int width = 5, height = 3, pitch = 24; // rows padded past 4 * width, as a device's may be
    int grabs = 0;
    bool fails = false;
    std::vector<std::uint8_t> pixels;

    static std::uint8_t Red(int n, int x, int) { return static_cast<std::uint8_t>(n * 7 + x); }
    static std::uint8_t Green(int, int, int y) { return static_cast<std::uint8_t>(100 + y); }
    static std::uint8_t Blue(int n, int x, int y) {
        return static_cast<std::uint8_t>(200 - n - x * y);
    }

    bool grab(void*, FramePicture& picture) override {
        if (fails)
            return false;
        pixels.assign(static_cast<std::size_t>(pitch) * height, 0xEE);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = pixels.data() + y * pitch + x * 4;
                p[0] = Blue(grabs, x, y);
                p[1] = Green(grabs, x, y);
                p[2] = Red(grabs, x, y);
            }
        ++grabs;
        picture = {pixels.data(), width, height, pitch};
        return true;
    }
    void release() override {}
    void dropCopies() override {}
};

// Fails the write of one file name, as a full disk would.
class FailingWrites : public test::ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;
    std::string failing;
    bool replaceFileWith(const char* path,
                         const std::function<bool(OutputFile&)>& content) override {
        if (std::string_view(path).ends_with(failing))
            return false;
        return ForwardingFileSystem::replaceFileWith(path, content);
    }
};

constexpr CaptureStamp kStamp{2026, 12, 15, 23, 30, 5};
constexpr float kFrameTime = 1.0f / 144.0f;

class TakeCaptureTest : public ::testing::Test {
public:
    test::TempFolder temp;
    FolderPlatform platform{temp};
    PatternGrabber grabber;
    TrackManager tracks;
    FreeCamera camera;
    Shared<bool> cameraEnabled = false, gameSpeedOverride = false;
    PlaybackFlags flags{cameraEnabled, gameSpeedOverride};
    TakeCapture take;
    std::string folder = "scripts\\Vantor\\Captures\\Pit_ lane_1-20261215-233005";

    void SetUp() override {
        CameraTrack& track = *tracks.currentTrackRef();
        track.name = "Pit: lane/1";
        const float times[] = {0.0f, 0.4f, 0.6f};
        for (int k = 0; k < 3; ++k) {
            CameraNode& n = track.nodes.append();
            n.number = k + 1;
            n.position = {k * 3.0f, -1.0f * k, 2.0f};
            n.orientation = {0.0f, 0.0f, 0.6f * (k % 2), k % 2 ? 0.8f : 1.0f};
            n.fieldOfView = 40.0f + 10.0f * k;
            n.time = times[k];
            n.speed = 0.5f + k;
        }
        MarkEdited(track);
    }

    bool start(FileSystem& files, std::int32_t fps = 10) {
        float speed = -1.0f;
        const bool started =
            StartCapture(take, tracks, camera, flags, fps, kStamp, platform, files, speed);
        if (started) {
            EXPECT_EQ(speed, 0.0f); // the world waits for picture 0
        }
        return started;
    }

    // Frames until the take ends; the speeds written on the way.
    std::vector<float> run(FileSystem& files, int stopAfter = -1) {
        std::vector<float> speeds;
        for (int frame = 0; take.running && frame < 1000; ++frame) {
            if (frame == stopAfter)
                tracks.stop(camera); // Escape and STOP do this
            const auto speed =
                CaptureFrameStep(take, grabber, nullptr, files, tracks, camera, flags, kFrameTime);
            EXPECT_TRUE(speed.has_value());
            speeds.push_back(speed.value_or(0.0f));
        }
        return speeds;
    }

    std::string picture(int k) const {
        char name[32];
        std::snprintf(name, sizeof name, "\\%06d.png", k);
        return folder + name;
    }

    // The sheet vantor-track export writes for the same track.
    std::string exported(std::int32_t fps) {
        auto copy = std::make_unique<CameraTrack>();
        for (const CameraNode* n : tracks.currentTrackRef()->nodes)
            copy->nodes.append() = *n;
        const auto file = temp.path() / "export.csv";
        std::FILE* out = std::fopen(file.string().c_str(), "wb");
        std::string why;
        {
            tool::TextOutput text(out);
            EXPECT_TRUE(tool::ExportTake(std::move(copy), fps, tool::ExportFormat::Csv, text, why))
                << why;
            EXPECT_TRUE(text.finish());
        }
        std::fclose(out);
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Whether picture k holds what the grabber gave at its k-th grab, in red, green, blue.
    void expectPicture(int k) {
        const auto bytes = temp.readBytes(picture(k));
        int w = 0, h = 0, n = 0;
        stbi_uc* rgb =
            stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 3);
        ASSERT_NE(rgb, nullptr) << "picture " << k << ": " << stbi_failure_reason();
        EXPECT_EQ(w, grabber.width);
        EXPECT_EQ(h, grabber.height);
        EXPECT_EQ(n, 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const stbi_uc* p = rgb + (y * w + x) * 3;
                ASSERT_EQ(p[0], PatternGrabber::Red(k, x, y)) << k << " at " << x << ", " << y;
                ASSERT_EQ(p[1], PatternGrabber::Green(k, x, y));
                ASSERT_EQ(p[2], PatternGrabber::Blue(k, x, y));
            }
        stbi_image_free(rgb);
    }
};

TEST_F(TakeCaptureTest, SavesEveryPictureAndTheSheetThatExportWrites) {
    ASSERT_TRUE(start(temp.fileSystem())) << take.message;
    EXPECT_TRUE(tracks.playing);
    const std::vector<float> speeds = run(temp.fileSystem());

    // One second at 10 frames a second: pictures 0 to 10.
    ASSERT_EQ(grabber.grabs, 11);
    for (int k = 0; k <= 10; ++k)
        expectPicture(k);
    EXPECT_FALSE(temp.exists(picture(11)));
    EXPECT_EQ(temp.readText(folder + "\\camera.csv"), exported(10));
    EXPECT_FALSE(take.failed);
    // The folder's own name comes before where it lies: TRACKS shows the message's start.
    EXPECT_EQ(take.message, "Rendered 11 of 11 pictures into Pit_ lane_1-20261215-233005 "
                            "(scripts\\Vantor\\Captures).");

    // Each frame moves the world 1/10 s times the track's speed at a frame time of 1/144 s; the
    // end gives the game its speed back.
    // The frame the take started in is drawn again with the world held (speed 0), then picture
    // k's frame gets speeds[k].
    ASSERT_EQ(speeds.size(), 12u);
    EXPECT_EQ(speeds[0], 0.0f);
    std::istringstream sheet(temp.readText(folder + "\\camera.csv"));
    std::string line;
    std::getline(sheet, line);
    for (std::size_t k = 0; k < 11 && std::getline(sheet, line); ++k) {
        const float trackSpeed = std::stof(line.substr(line.rfind(',') + 1));
        if (k > 0) {
            EXPECT_NEAR(speeds[k] * kFrameTime, trackSpeed / 10.0f, 1e-6f) << "picture " << k;
        }
    }
    EXPECT_EQ(speeds.back(), 1.0f);
    EXPECT_FALSE(tracks.playing);
    EXPECT_FALSE(gameSpeedOverride);
}

TEST_F(TakeCaptureTest, AStopKeepsThePicturesAndASheetUpToTheLast) {
    ASSERT_TRUE(start(temp.fileSystem()));
    run(temp.fileSystem(), 4); // the frame it started in, then pictures 0 to 2
    EXPECT_EQ(grabber.grabs, 3);
    EXPECT_TRUE(temp.exists(picture(2)));
    EXPECT_FALSE(temp.exists(picture(3)));
    const std::string full = exported(10);
    std::size_t end = 0;
    for (int lines = 0; lines < 4; ++lines) // the header and pictures 0 to 2
        end = full.find('\n', end) + 1;
    EXPECT_EQ(temp.readText(folder + "\\camera.csv"), full.substr(0, end));
    EXPECT_FALSE(take.failed);
    EXPECT_NE(take.message.find("Stopped after 3 of 11 pictures"), std::string::npos)
        << take.message;
}

TEST_F(TakeCaptureTest, AWriteThatFailsEndsTheTakeAndTheGameGoesOn) {
    for (const char* failing : {"000004.png", "camera.csv"}) {
        SCOPED_TRACE(failing);
        FailingWrites files(temp.fileSystem());
        files.failing = failing;
        grabber.grabs = 0;
        ASSERT_TRUE(start(files));
        const std::vector<float> speeds = run(files);
        EXPECT_TRUE(take.failed);
        EXPECT_NE(take.message.find("Could not write"), std::string::npos) << take.message;
        EXPECT_EQ(speeds.back(), 1.0f);
        EXPECT_FALSE(tracks.playing);
        EXPECT_FALSE(gameSpeedOverride);
    }
    // The picture that failed and those after it are not there; those before it are.
    EXPECT_TRUE(temp.exists(picture(0)));
}

TEST_F(TakeCaptureTest, APictureThatCannotBeHadEndsTheTake) {
    ASSERT_TRUE(start(temp.fileSystem()));
    run(temp.fileSystem(), -1);
    ASSERT_TRUE(start(temp.fileSystem()));
    grabber.fails = true;
    run(temp.fileSystem());
    EXPECT_TRUE(take.failed);
    EXPECT_NE(take.message.find("could not be copied"), std::string::npos) << take.message;
}

TEST_F(TakeCaptureTest, RefusesWhatPlayRefusesAndAFolderThatCannotBeMade) {
    struct Case {
        const char* what;
        std::function<void(TakeCaptureTest&)> arrange;
        const char* message;
    };
    const Case cases[] = {
        {"one node",
         [](TakeCaptureTest& t) {
             t.tracks.currentTrackRef()->nodes.erase(2);
             t.tracks.currentTrackRef()->nodes.erase(1);
         },
         "needs two nodes"},
        {"not finite",
         [](TakeCaptureTest& t) {
             t.tracks.currentTrackRef()->nodes[1]->fieldOfView =
                 std::numeric_limits<float>::infinity();
         },
         "Node 2 holds a value that is not a finite number"},
        {"no folder", [](TakeCaptureTest& t) { t.platform.makes = false; },
         "Could not make the folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tracks.addTrack();
        TakeCaptureTest::SetUp();
        c.arrange(*this);
        MarkEdited(*tracks.currentTrackRef());
        EXPECT_FALSE(start(temp.fileSystem()));
        EXPECT_FALSE(take.running);
        EXPECT_FALSE(tracks.playing);
        EXPECT_NE(take.message.find(c.message), std::string::npos) << take.message;
        platform.makes = true;
    }
}

TEST(CaptureFolderName, KeepsOnlyWhatAFileNameMayHold) {
    const std::pair<const char*, const char*> cases[] = {
        {"Pit: lane/1", "Pit_ lane_1"},
        {"", "Track"},
        {"..\\up", "___up"},
        {"CON", "CON"},
        {"tab\there?*<>|\"", "tab_here______"},
        {"Kurve \xC3\xBC"
         "ber",
         "Kurve \xC3\xBC"
         "ber"}, // UTF-8 stays as it is
    };
    for (const auto& [track, kept] : cases) {
        const std::string name = CaptureFolderName(track, kStamp);
        EXPECT_EQ(name, std::string(kept) + "-20261215-233005");
        EXPECT_TRUE(IsPlainFileName(name)) << name;
    }
}

TEST(PngScratch, StoresAnyPictureItWasSizedForWithoutAllocating) {
    struct Size {
        int width, height;
    };
    // 30000 wide: a row longer than one stored block.
    for (const Size s : {Size{1, 1}, Size{7, 5}, Size{30000, 2}}) {
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(s.width) * s.height * 3);
        for (std::size_t k = 0; k < rgb.size(); ++k)
            rgb[k] = static_cast<std::uint8_t>(k * 31 + k / 7);
        PngScratch png;
        ASSERT_TRUE(png.reserve(s.width, s.height));
        const std::uint64_t before = test::AllocationCount();
        const auto file = png.encode(rgb.data(), s.width * 3, s.width, s.height);
        EXPECT_EQ(test::AllocationCount(), before);
        ASSERT_FALSE(file.empty());
        int w = 0, h = 0, n = 0;
        stbi_uc* back =
            stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &n, 3);
        ASSERT_NE(back, nullptr) << stbi_failure_reason();
        EXPECT_EQ(w, s.width);
        EXPECT_EQ(h, s.height);
        EXPECT_TRUE(std::equal(rgb.begin(), rgb.end(), back));
        stbi_image_free(back);
        EXPECT_TRUE(png.encode(rgb.data(), s.width * 3, s.width + 1, s.height).empty());
    }
    PngScratch none;
    EXPECT_FALSE(none.reserve(0, 10));
    EXPECT_FALSE(none.reserve(20000, 20000)); // beyond what a 32-bit game could hold
}

} // namespace
} // namespace vantor
