// Checks the reports and screenshots the stand-in host wrote under wine (tools/e2e.sh runs it,
// then this). VANTOR_E2E_DIR names the folder with the reports (wrong-entry.txt, ...) and shots/;
// VANTOR_TRACK_TOOL the native vantor-track.
#include "base/Version.h"
#include "camera/CameraMath.h"
#include "camera/ViewOverride.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string InRunFolder(const std::string& name) {
    const char* dir = std::getenv("VANTOR_E2E_DIR");
    return std::string(dir ? dir : ".") + "/" + name;
}

class Report {
public:
    explicit Report(const std::string& name) {
        path_ = InRunFolder(name);
        std::ifstream in(path_);
        std::string line;
        while (std::getline(in, line)) {
            const auto space = line.find(' ');
            values_.emplace(line.substr(0, space),
                            space == std::string::npos ? "" : line.substr(space + 1));
        }
    }
    bool empty() const { return values_.empty(); }
    const std::string& path() const { return path_; }
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    std::string operator[](const std::string& key) const {
        const auto it = values_.find(key);
        return it == values_.end() ? "<missing " + key + ">" : it->second;
    }
    long long number(const std::string& key) const {
        return has(key) ? std::stoll((*this)[key], nullptr, 0) : -1;
    }

private:
    std::string path_;
    std::multimap<std::string, std::string> values_;
};

// The first byte of a 5-byte relative call or jump written as hex.
std::string FirstByte(const std::string& hex) {
    return hex.substr(0, 2);
}

TEST(StandinWithWrongEntryPoint, ShowsTheMessageBoxAndLoadsNothing) {
    const Report r("wrong-entry.txt");
    ASSERT_FALSE(r.empty()) << "no report at " << r.path();
    EXPECT_NE(r["host.entryPoint"], "0x47E926");
    EXPECT_EQ(r["library.loaded"], "0");
    ASSERT_EQ(r["messageBox.count"], "1");
    EXPECT_EQ(r["messageBox.text"], "This .exe is not supported.\\nPlease use v1.4 English "
                                    "duzu.exe (6,88 MB (7.217.152 bytes)).");
    EXPECT_EQ(r["messageBox.caption"], VANTOR_TITLE);
    EXPECT_EQ(r["messageBox.errorIcon"], "1");
    EXPECT_EQ(r["messageBox.owner"], "0");
    EXPECT_EQ(r["messageBox.buttons"], "1"); // OK only

    // Nothing patched, nothing detoured: the host's routines ran as written on every frame.
    EXPECT_EQ(r["code.skipJump"], r["code.skipJump.original"]);
    EXPECT_EQ(r["code.nullSite"], r["code.nullSite.original"]);
    EXPECT_EQ(r["code.gateSite"], r["code.gateSite.original"]);
    EXPECT_EQ(r["detours.live"], "0");
    EXPECT_EQ(r["entry.endScene.after"], r["entry.endScene.before"]);
    const long long frames = r.number("frames.warmup") + r.number("frames.counted");
    EXPECT_GT(frames, 0);
    EXPECT_EQ(r.number("skip.bodyRuns"), frames);
    EXPECT_EQ(r.number("nullSite.originalCalls"), frames);
    EXPECT_EQ(r.number("gate.calls"), frames);
    EXPECT_EQ(r.number("camera.calls"), 2 * frames);
    EXPECT_EQ(r.number("xinput.calls"), 0);
}

TEST(StandinWithRightEntryPoint, PatchesTheHostCode) {
    const Report r("right-entry.txt");
    ASSERT_FALSE(r.empty()) << "no report at " << r.path();
    EXPECT_EQ(r["host.entryPoint"], "0x47E926");
    EXPECT_EQ(r["library.loaded"], "1");
    EXPECT_EQ(r["messageBox.count"], "0");

    // The skip jump keeps its displacement byte.
    EXPECT_EQ(r["code.skipJump"], "EB" + r["code.skipJump.original"].substr(2));
    // The 6-byte call became a call of a function in the library that removes its one argument,
    // and a NOP.
    const std::string nullSite = r["code.nullSite"];
    EXPECT_EQ(FirstByte(nullSite), "E8");
    EXPECT_EQ(nullSite.substr(nullSite.size() - 2), "90");
    EXPECT_EQ(r["nullSite.targetInLibrary"], "1");
    EXPECT_EQ(r["nullSite.targetCode"], "C2 04 00");
    EXPECT_EQ(FirstByte(r["code.gateSite"]), "E8");
    EXPECT_EQ(r["gateSite.targetInLibrary"], "1");
    // The protection brackets put the code pages back as they were.
    EXPECT_EQ(r["protection.nullSite"], r["protection.before"]);
    EXPECT_EQ(r["protection.gateSite"], r["protection.before"]);

    // The patches were in before the first frame: the routines never ran their old way, and
    // ESP came back right at each site.
    EXPECT_EQ(r.number("skip.bodyRuns"), 0);
    EXPECT_EQ(r.number("nullSite.originalCalls"), 0);
    EXPECT_EQ(r.number("nullSite.imbalance"), 0);
    EXPECT_EQ(r.number("gateSite.imbalance"), 0);
}

// EndScene runs the frame driver, which asks for controller 0 inside it: an absent one (the
// stand-in's answer unless told otherwise) only a few times a second, a connected one every frame.
void ExpectControllerPolled(const Report& r, bool connected) {
    const long long counted = r.number("frames.counted");
    const long long polls = r.number("xinput.callsCounted");
    EXPECT_EQ(r["xinput.replaced"], "1");
    EXPECT_EQ(r.number("xinput.inEndSceneCounted"), polls);
    EXPECT_EQ(r.number("xinput.otherUser"), 0);
    if (connected) {
        EXPECT_EQ(polls, counted);
        return;
    }
    const long long ms = r.number("frames.countedMs");
    EXPECT_LE(polls, std::min(counted, ms / 250 + 1)) << ms << " ms";
    if (ms >= 1000) {
        EXPECT_GE(polls, 1) << ms << " ms";
    }
}

// The detours of a run with the right entry point, once the device existed.
void ExpectDetoursFire(const Report& r) {
    ASSERT_EQ(r["detours.live"], "1");
    EXPECT_EQ(r["detour.reset.inLibrary"], "1");
    EXPECT_EQ(r["detour.endScene.inLibrary"], "1");
    EXPECT_EQ(r["detour.present.inLibrary"], "1");
    EXPECT_EQ(r["detour.camera.inLibrary"], "1");

    const long long counted = r.number("frames.counted");
    const long long frames = r.number("frames.warmup") + counted;
    ASSERT_GT(counted, 0);
    EXPECT_EQ(r.number("frames.renderFailures"), 0);
    EXPECT_EQ(r.number("reset.result"), 0) << "Reset through its detour";

    ExpectControllerPolled(r, false);

    // The camera function's detour hands every call on unchanged and keeps the player camera's
    // view, never another camera's.
    EXPECT_EQ(r.number("camera.calls"), 2 * frames);
    EXPECT_EQ(r.number("camera.argsChanged"), 0);
    EXPECT_EQ(r.number("camera.viewReplaced"), 0);
    EXPECT_EQ(r.number("camera.imbalance"), 0);
    EXPECT_EQ(r["camera.playerViewInLibrary"], "1");
    EXPECT_EQ(r["camera.otherViewInLibrary"], "0");

    // With overlay and camera off the gate calls the host function on every frame, by a jump:
    // it returns straight to the host's call site, with the host's object.
    EXPECT_EQ(r.number("gate.calls"), frames);
    EXPECT_EQ(r.number("gate.callsCounted"), counted);
    EXPECT_EQ(r.number("gate.wrongThis"), 0);
    EXPECT_EQ(r.number("gate.wrongReturn"), 0);

    // Nothing else of the host's state changed.
    EXPECT_EQ(r["host.gameSpeed"], "1.000000");
    EXPECT_EQ(r["host.drawHud"], "1");
    EXPECT_EQ(r["host.fieldOfView"], "8191");
    EXPECT_EQ(r["host.depthOfField"], "10.000000 20.000000 0.500000 0.250000 0.800000");
    EXPECT_EQ(r["host.materials"], "5");
}

TEST(StandinWithRightEntryPoint, DetoursFireOnceTheDeviceExists) {
    const Report r("right-entry.txt");
    ASSERT_FALSE(r.empty()) << "no report at " << r.path();
    // The device existed before the library loaded: hooked after one 1000 ms sleep.
    EXPECT_GE(r.number("detours.liveAfterMs"), 1000);
    ExpectDetoursFire(r);
}

// A key press from the command line reaches the game's window as the keyboard sends it.
TEST(StandinWithRightEntryPoint, PressesReachTheGameWindow) {
    const Report r("right-entry.txt");
    ASSERT_FALSE(r.empty()) << "no report at " << r.path();
    EXPECT_EQ(r["window.keyDowns"], "1");
    EXPECT_EQ(r["window.keyUps"], "1");
    EXPECT_EQ(r["window.lastKeyFlags"], "0xC0100001"); // Q released: scan code 0x10
}

// The library loads before the device exists: it keeps polling, patches first, hooks later.
TEST(StandinWithDeviceCreatedLater, DetoursFireAfterTheDeviceAppears) {
    const Report r("device-later.txt");
    ASSERT_FALSE(r.empty()) << "no report at " << r.path();
    EXPECT_EQ(r["library.loaded"], "1");
    EXPECT_EQ(r["code.skipJump"], "EB" + r["code.skipJump.original"].substr(2));
    EXPECT_GE(r.number("device.readyAfterMs"), 1500);
    EXPECT_GE(r.number("detours.liveAfterMs"), r.number("device.readyAfterMs"));
    ExpectDetoursFire(r);
}

TEST(StandinWithAController, ItIsPolledEveryFrame) {
    const Report r("controller.txt");
    ASSERT_FALSE(r.empty()) << "no report at " << r.path();
    ASSERT_EQ(r["detours.live"], "1");
    ASSERT_GT(r.number("frames.counted"), 0);
    ExpectControllerPolled(r, true);
}

// The lines of a text file in a run's folder, without their line ends.
std::vector<std::string> LinesOf(const std::string& path) {
    std::ifstream in(InRunFolder(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The number of the line of the run's Vantor.ini that sets key.
int SettingsLine(const std::string& run, const std::string& key) {
    const std::vector<std::string> lines = LinesOf(run + "/Vantor.ini");
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (lines[k].starts_with(key + "="))
            return static_cast<int>(k + 1);
    return -1;
}

// A wrong build: the log says so and ends there, written before the message box.
TEST(StandinStartupLog, AWrongBuildIsNamedAndNothingElseHappens) {
    const std::vector<std::string> log = LinesOf("wrong-entry/scripts/Vantor/Vantor.log");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].starts_with(VANTOR_TITLE ", ")) << log[0];
    EXPECT_TRUE(log[0].ends_with("\\Vantor.asi")) << log[0];
    const Report r("wrong-entry.txt");
    EXPECT_EQ(log[1], "Game check: entry point 0x00" + r["host.entryPoint"].substr(2) +
                          ", not 0x0047E926: this is not the supported build of the game (v1.4 "
                          "English, duzu.exe of 7,217,152 bytes). Vantor showed a message and "
                          "stays off; nothing was patched.");
}

// The run with two lines of the settings file spoilt (a key name that is not one, a speed in
// words): each is named with its line, and the rest of the start follows in order.
TEST(StandinStartupLog, EachStepAndEachUnusableSettingsLineIsLogged) {
    const std::vector<std::string> log = LinesOf("device-later/scripts/Vantor/Vantor.log");
    const int hud = SettingsLine("device-later", "ToggleHUD");
    const int move = SettingsLine("device-later", "MoveSpeed");
    ASSERT_GT(hud, 0);
    ASSERT_GT(move, 0);
    const Report r("device-later.txt");
    const std::vector<std::string> expected = {
        "Game check: entry point 0x0047E926, the supported build.",
        "Settings, line " + std::to_string(move) +
            ": MoveSpeed=fast: not a number; MoveSpeed "
            "reads as 0",
        "Settings, line " + std::to_string(hud) +
            ": ToggleHUD=Ende: \"Ende\" is not a key name "
            "(see the list in Vantor.ini) or a key number; ToggleHUD stays unbound",
        "Settings: MoveSpeed 0, RotationSpeed 10, RollSpeed 10, FovSpeed 10, UIScale 1.",
        "Keys: Insert shows the overlay (ToggleUI); Home switches the free camera on and off "
        "(ToggleCamera); 21 of 31 actions have a key.",
        "Code patch at 0x00730A93 (a skip made unconditional): written.",
        "Code patch at 0x00711EF3 (a call that now does nothing): written.",
        "Code patch at 0x005915F3 (a game call held back while the overlay or the camera is "
        "on): written.",
        "Waiting for the game's Direct3D 9 device (looked for once a second)...",
        "Detours on the device's Reset, EndScene and Present and the game's camera function "
        "(0x004822F0): live. The overlay is made at the next frame.",
        "Overlay: made for the game's window of 1024 x 768; Insert shows it.",
    };
    // In this order, with the tool's name, the settings file's path and the time of the wait
    // (which depends on when the device came) between them.
    std::size_t at = 0;
    for (const std::string& line : expected) {
        while (at < log.size() && log[at] != line)
            ++at;
        EXPECT_LT(at, log.size()) << "missing or out of order: " << line;
    }
    ASSERT_GE(log.size(), 3u);
    EXPECT_TRUE(log[0].starts_with(VANTOR_TITLE ", ")) << log[0];
    EXPECT_TRUE(log[2].starts_with("Settings: read ") && log[2].ends_with("\\Vantor.ini."))
        << log[2];
    EXPECT_EQ(log.size(), expected.size() + 3) << "the tool, the settings file and the wait";
    // The device came 1.5 s after the library: found at the second look at the earliest.
    const std::string wait = "The device is there, after ";
    const auto waited = std::find_if(log.begin(), log.end(),
                                     [&](const std::string& l) { return l.starts_with(wait); });
    ASSERT_NE(waited, log.end());
    const long long seconds = std::stoll(waited->substr(wait.size()));
    EXPECT_GE(seconds, 2);
    EXPECT_LE(seconds * 1000, r.number("detours.liveAfterMs"));
}

TEST(StandinScenarios, TheGameScenarioPassesThroughItsResets) {
    const Report r("game.txt");
    ASSERT_FALSE(r.empty()) << "no report at " << r.path();
    EXPECT_EQ(r["scenario.passed"], "1") << r["scenario.failure"];
    EXPECT_EQ(r.number("frames.renderFailures"), 0);
    EXPECT_EQ(r.number("reset.count"), 3);
    EXPECT_EQ(r.number("reset.result"), 0);
}

// Every run of a scenario of the tool in use passed; each frame was drawn, each reset succeeded,
// and the patched call sites and the camera function's detour kept the host's stack and
// arguments whole throughout, whatever the tool did.
class ScenarioRun : public ::testing::TestWithParam<const char*> {};

TEST_P(ScenarioRun, PassesWithTheHostIntact) {
    const Report r(std::string(GetParam()) + ".txt");
    ASSERT_FALSE(r.empty()) << "no report at " << r.path();
    EXPECT_EQ(r["scenario.passed"], "1") << r["scenario.failure"];
    EXPECT_EQ(r["detours.live"], "1");
    EXPECT_EQ(r.number("frames.renderFailures"), 0);
    EXPECT_EQ(r.number("reset.result"), 0);
    ExpectControllerPolled(r, false);
    for (const char* zero :
         {"camera.argsChanged", "camera.imbalance", "nullSite.imbalance", "nullSite.badArgument",
          "gateSite.imbalance", "gate.wrongThis", "gate.wrongReturn", "xinput.otherUser"})
        EXPECT_EQ(r.number(zero), 0) << zero;
}

INSTANTIATE_TEST_SUITE_P(Runs, ScenarioRun,
                         ::testing::Values("game", "overlay", "tabs", "flying", "modes", "track",
                                           "motion", "materials", "misc", "path", "timeline",
                                           "frames", "scale2", "focus", "focusnodes", "demo"));

// Runs the native track tool with the arguments; its standard output.
std::string TrackTool(const std::string& arguments) {
    const char* tool = std::getenv("VANTOR_TRACK_TOOL");
    std::string out;
    if (FILE* pipe =
            popen((std::string(tool ? tool : "vantor-track") + " " + arguments).c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

std::vector<float> Numbers(const std::string& text) {
    std::istringstream in(text);
    std::vector<float> numbers;
    for (float v; in >> v;)
        numbers.push_back(v);
    return numbers;
}

// The views the camera showed while the timeline was held at a quarter, a half and three
// quarters of the saved track are those of the track tool's poses at those times: the game's
// timeline and `vantor-track sample --at` are one evaluation.
TEST(StandinTimeline, HeldViewsAreTheTrackToolsPosesOfTheSavedTrack) {
    const Report r("timeline.txt");
    ASSERT_FALSE(r.empty()) << "no report at " << r.path();
    ASSERT_EQ(r["scenario.passed"], "1") << r["scenario.failure"];
    const std::string track = InRunFolder("timeline/scripts/Vantor/Tracks/scrub.bin");
    // The track lasts the sum of the times of its nodes after the first.
    std::istringstream listing(TrackTool("show " + track));
    float length = 0;
    int nodes = 0;
    for (std::string line; std::getline(listing, line);)
        if (line.rfind("node ", 0) == 0 && ++nodes > 1)
            length += std::stof(line.substr(line.find(", time ") + 7));
    ASSERT_EQ(nodes, 3) << listing.str();
    ASSERT_EQ(length, 4.0f); // 1, 2 and 3 s are where the scenario drags the slider to

    const struct {
        const char* snapshot;
        float fraction;
    } cases[] = {{"at25", 0.25f}, {"at50", 0.5f}, {"at75", 0.75f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.snapshot);
        char at[32];
        std::snprintf(at, sizeof at, "%.9g", c.fraction * length);
        const std::vector<float> pose = Numbers(TrackTool("sample " + track + " --at " + at));
        ASSERT_EQ(pose.size(), 10u);
        const vantor::Matrix4 expected = vantor::MatrixInverse(
            vantor::PoseMatrix({pose[1], pose[2], pose[3]}, {pose[4], pose[5], pose[6], pose[7]}));
        const std::vector<float> view = Numbers(r["snapshot." + std::string(c.snapshot) + ".view"]);
        ASSERT_EQ(view.size(), 16u);
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(view[k], (&expected.r[k / 4].x)[k % 4], 1e-5) << "element " << k;
        // The host's 16-bit angle: within one unit of it.
        EXPECT_NEAR(std::stod(r["snapshot." + std::string(c.snapshot) + ".fov"]), pose[8],
                    360.0 / 65535);
    }
}

// The track the focusnodes run saved carries the focal distances it was recorded with, and the
// track tool samples the values the game gave the camera: 5, the midpoint at 1 s, 50 at the end.
TEST(StandinFocusNodes, TheSavedTrackGivesTheTrackToolTheValuesTheGamePlayed) {
    const Report r("focusnodes.txt");
    ASSERT_FALSE(r.empty()) << "no report at " << r.path();
    ASSERT_EQ(r["scenario.passed"], "1") << r["scenario.failure"];
    const std::string track = InRunFolder("focusnodes/scripts/Vantor/Tracks/pull.bin");
    const std::string listing = TrackTool("show " + track);
    EXPECT_NE(listing.find("focus on nodes"), std::string::npos) << listing;
    const struct {
        const char* at;
        float focal;
    } cases[] = {{"0", 5.0f}, {"1", 27.5f}, {"2", 50.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        const std::vector<float> line = Numbers(TrackTool("sample " + track + " --at " + c.at));
        ASSERT_EQ(line.size(), 15u); // the pose, then the five focus values
        EXPECT_NEAR(line[11], c.focal, 1e-4) << "focal distance";
        EXPECT_EQ(line[12], 0.0f) << "depth of field as typed";
    }
}

// The failing expectation ends the run there: the frames after it never ran.
TEST(StandinScenarios, AFailedExpectationEndsTheRunNamingFileAndLine) {
    const Report r("failing.txt");
    ASSERT_FALSE(r.empty()) << "no report at " << r.path();
    EXPECT_EQ(r["scenario.passed"], "0");
    EXPECT_EQ(r["scenario.failure"],
              "scenarios/failing.txt:5: expectation failed: f32:0xA712AC is 1 "
              "(expect f32:0xA712AC == 0.5)");
    EXPECT_EQ(r.number("frames.counted"), 3);
}

class Png {
public:
    explicit Png(const std::string& name) : path_(InRunFolder(name)) {
        pixels_ = stbi_load(path_.c_str(), &width_, &height_, &channels_, 3);
    }
    ~Png() { stbi_image_free(pixels_); }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;

    bool loaded() const { return pixels_ != nullptr; }
    const std::string& path() const { return path_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // "r g b" of a pixel.
    std::string at(int x, int y) const {
        const unsigned char* p = pixels_ + (static_cast<std::size_t>(y) * width_ + x) * 3;
        return std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]);
    }
    int channel(int x, int y, int c) const {
        return pixels_[(static_cast<std::size_t>(y) * width_ + x) * 3 + c];
    }

private:
    std::string path_;
    unsigned char* pixels_ = nullptr;
    int width_ = 0, height_ = 0, channels_ = 0;
};

// The PNG files hold the picture as drawn: the size of the back buffer, red, green and blue in
// their places (a noon sky is blue, the HUD strip's edge yellow, the car's body red).
TEST(StandinScreenshots, DecodeToThePictureTheGameDrew) {
    struct Case {
        const char* file;
        int width, height, hudEdgeY;
    } cases[] = {
        {"shots/race.png", 1024, 768, 705},
        {"shots/right-entry.png", 1024, 768, 705},
        {"shots/800x600.png", 800, 600, 551},
    };
    for (const Case& c : cases) {
        const Png png(c.file);
        ASSERT_TRUE(png.loaded()) << png.path();
        EXPECT_EQ(png.width(), c.width) << c.file;
        EXPECT_EQ(png.height(), c.height) << c.file;
        EXPECT_GT(png.channel(5, 5, 2), 200) << c.file << ": sky " << png.at(5, 5);
        EXPECT_LT(png.channel(5, 5, 0), 160) << c.file << ": sky " << png.at(5, 5);
        EXPECT_GT(png.channel(100, c.hudEdgeY, 0), 200)
            << c.file << ": " << png.at(100, c.hudEdgeY);
        EXPECT_GT(png.channel(100, c.hudEdgeY, 1), 140)
            << c.file << ": " << png.at(100, c.hudEdgeY);
        EXPECT_LT(png.channel(100, c.hudEdgeY, 2), 80) << c.file << ": " << png.at(100, c.hudEdgeY);
    }
    // The scenarios' own screenshots, at the size of the picture they were taken of.
    const Case sized[] = {
        {"shots/flying-moved.png", 1024, 768, 0},     {"shots/materials-edited.png", 1024, 768, 0},
        {"shots/tab-about-800x600.png", 800, 600, 0}, {"shots/scale2-camera.png", 1600, 900, 0},
        {"shots/demo-materials.png", 1280, 1024, 0},  {"shots/path.png", 1024, 768, 0},
        {"shots/timeline-drag.png", 1024, 768, 0},    {"shots/frames-two-scenes.png", 1024, 768, 0},
        {"shots/frames-new-device.png", 1024, 768, 0}};
    for (const Case& c : sized) {
        const Png png(c.file);
        ASSERT_TRUE(png.loaded()) << png.path();
        EXPECT_EQ(png.width(), c.width) << c.file;
        EXPECT_EQ(png.height(), c.height) << c.file;
    }
    const Png race("shots/race.png");
    ASSERT_TRUE(race.loaded());
    EXPECT_GT(race.channel(512, 490, 0), 120) << race.at(512, 490);
    EXPECT_LT(race.channel(512, 490, 1), 60) << race.at(512, 490);
}

// The runs of render.txt (tools/e2e.sh): the take.bin track rendered at 30 frames a second with
// the game's frame time 1/20, 1/60 and 1/144 s. Each logged the 91 frames its pictures were
// taken of in take.txt: the world's clock, where the car was drawn, the field of view and the
// view the player camera received.
const char* const kRenderRuns[] = {"render-0.05", "render-0.0166667", "render-0.00694444"};
constexpr int kTakePictures = 91; // floor(3 s * 30) + 1
// The pixels two runs' picture k may differ in: the car's place in them agrees only to float
// rounding, which can move an edge across a pixel's middle (a car one picture off differs in
// hundreds).
constexpr int kMostDifferingPixels = 4;

struct TakeFrame {
    double clock = 0, fov = 0;
    float car[3] = {};
    float view[16] = {};
};

std::vector<TakeFrame> ReadTakeLog(const std::string& run) {
    std::ifstream in(InRunFolder(run + "/take.txt"));
    std::vector<TakeFrame> frames;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string frame, number;
        const auto next = [&] {
            fields >> number;
            return number.c_str();
        };
        fields >> frame;
        TakeFrame f;
        f.clock = std::strtod(next(), nullptr);
        for (float& c : f.car)
            c = std::strtof(next(), nullptr);
        f.fov = std::strtod(next(), nullptr);
        for (float& v : f.view)
            v = std::strtof(next(), nullptr);
        if (fields)
            frames.push_back(f);
    }
    return frames;
}

// The folder of the run's one take, in the run folder.
std::string TakeFolder(const std::string& run) {
    const std::string captures = run + "/scripts/Vantor/Captures/";
    std::vector<std::string> folders;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(InRunFolder(captures), ec))
        if (entry.is_directory())
            folders.push_back(captures + entry.path().filename().string());
    return folders.size() == 1 ? folders[0] : "<" + std::to_string(folders.size()) + " takes>";
}

// Picture k of every run was drawn through the view of `vantor-track sample --fps 30` line k,
// bit for bit: the take's clock is k/30 computed as the track tool computes it (a sum of 1/30,
// as `sample --dt` makes, drifts from it in the last bits), and the view is the pose's inverse
// world matrix, which the checker builds with the same function the tool does.
TEST(StandinRender, EachPictureShowsTheTrackToolsPoseForItsFrame) {
    std::istringstream sample(TrackTool("sample " + InRunFolder("take.bin") + " --fps 30"));
    std::vector<std::vector<float>> poses;
    for (std::string line; std::getline(sample, line);)
        poses.push_back(Numbers(line));
    ASSERT_EQ(poses.size(), static_cast<std::size_t>(kTakePictures)) << sample.str();
    for (const char* run : kRenderRuns) {
        SCOPED_TRACE(run);
        const std::vector<TakeFrame> frames = ReadTakeLog(run);
        ASSERT_EQ(frames.size(), static_cast<std::size_t>(kTakePictures));
        for (int k = 0; k < kTakePictures; ++k) {
            SCOPED_TRACE("picture " + std::to_string(k));
            const std::vector<float>& p = poses[static_cast<std::size_t>(k)];
            ASSERT_EQ(p.size(), 10u);
            const vantor::Matrix4 expected = vantor::MatrixInverse(
                vantor::PoseMatrix({p[1], p[2], p[3]}, {p[4], p[5], p[6], p[7]}));
            for (int e = 0; e < 16; ++e)
                EXPECT_EQ(frames[static_cast<std::size_t>(k)].view[e],
                          (&expected.r[e / 4].x)[e % 4])
                    << "element " << e;
            EXPECT_EQ(std::lround(frames[static_cast<std::size_t>(k)].fov * 65535.0 / 360.0),
                      vantor::FieldOfViewUnits(p[8]));
        }
    }
}

// The world stood still until picture 0 in every run and then moved by the track's speed over
// 30 between two pictures, at any frame time: picture k shows the world at the same time and
// the car at the same place in all three runs (to within float rounding of the game speed, far
// below the 0.4 m or more the car drives between pictures), and the pictures are the same but
// for a pixel or so on the car's edge.
TEST(StandinRender, EachPictureShowsTheWorldAtTheSameTimeAtAnyFrameTime) {
    std::istringstream sample(TrackTool("sample " + InRunFolder("take.bin") + " --fps 30"));
    std::vector<float> speeds;
    for (std::string line; std::getline(sample, line);)
        speeds.push_back(Numbers(line).back());
    ASSERT_EQ(speeds.size(), static_cast<std::size_t>(kTakePictures));
    std::vector<std::vector<TakeFrame>> runs;
    for (const char* run : kRenderRuns) {
        runs.push_back(ReadTakeLog(run));
        ASSERT_EQ(runs.back().size(), static_cast<std::size_t>(kTakePictures)) << run;
    }
    for (std::size_t r = 0; r < runs.size(); ++r) {
        SCOPED_TRACE(kRenderRuns[r]);
        EXPECT_EQ(runs[r][0].clock, 0.0); // held from the start until picture 0
        for (std::size_t k = 1; k < speeds.size(); ++k)
            EXPECT_NEAR(runs[r][k].clock - runs[r][k - 1].clock, speeds[k] / 30.0, 1e-8)
                << "from picture " << k - 1 << " to " << k;
    }
    for (std::size_t r = 1; r < runs.size(); ++r)
        for (std::size_t k = 0; k < speeds.size(); ++k) {
            SCOPED_TRACE(std::string(kRenderRuns[r]) + ", picture " + std::to_string(k));
            EXPECT_NEAR(runs[r][k].clock, runs[0][k].clock, 1e-6);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(runs[r][k].car[c], runs[0][k].car[c], 1e-4) << "axis " << c;
        }

    const std::string folders[] = {TakeFolder(kRenderRuns[0]), TakeFolder(kRenderRuns[1]),
                                   TakeFolder(kRenderRuns[2])};
    for (int k = 0; k < kTakePictures; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "/%06d.png", k);
        const Png first(folders[0] + name);
        ASSERT_TRUE(first.loaded()) << first.path();
        for (int r = 1; r < 3; ++r) {
            const Png other(folders[r] + name);
            ASSERT_TRUE(other.loaded()) << other.path();
            ASSERT_EQ(other.width(), first.width()) << other.path();
            ASSERT_EQ(other.height(), first.height()) << other.path();
            int differing = 0;
            std::string where;
            for (int y = 0; y < first.height(); ++y)
                for (int x = 0; x < first.width(); ++x)
                    if ((first.channel(x, y, 0) != other.channel(x, y, 0) ||
                         first.channel(x, y, 1) != other.channel(x, y, 1) ||
                         first.channel(x, y, 2) != other.channel(x, y, 2)) &&
                        ++differing <= 4)
                        where += " (" + std::to_string(x) + ", " + std::to_string(y) +
                                 "): " + first.at(x, y) + " / " + other.at(x, y);
            EXPECT_LE(differing, kMostDifferingPixels) << other.path() << where;
        }
    }
}

} // namespace
