#include "standin/scenario/ScenarioRunner.h"

#include "base/HostMemory.h"
#include "tests/support/HostMemoryFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace vantor::standin {
namespace {

// Records what reaches the window and when frames run: "F" for a frame, messages as
// "down 68 00480001" (hex wParam and lParam).
class FakeHost : public ScenarioHost {
public:
    std::vector<std::string> log;
    std::vector<std::pair<int, int>> cursorMoves;
    ViewState current{};
    std::map<std::string, double, std::less<>> quantities;
    unsigned frames = 0;
    std::vector<ViewState> nextViews; // the view each coming frame gives, in order
    std::function<void()> onFrame;    // after each frame, to change quantities

    void runFrame() override {
        ++frames;
        log.push_back("F");
        if (!nextViews.empty()) {
            current = nextViews.front();
            nextViews.erase(nextViews.begin());
        }
        if (onFrame)
            onFrame();
    }
    void send(const WindowMessage& m) override {
        const char* name = m.message == msg::KeyDown       ? "down"
                           : m.message == msg::KeyUp       ? "up"
                           : m.message == msg::Char        ? "char"
                           : m.message == msg::MouseMove   ? "move"
                           : m.message == msg::LButtonDown ? "ldown"
                                                           : "lup";
        char text[64];
        std::snprintf(text, sizeof text, "%s %X %08X", name, static_cast<unsigned>(m.wParam),
                      static_cast<unsigned>(LParamBits(m)));
        log.push_back(text);
    }
    void moveCursor(int x, int y) override { cursorMoves.emplace_back(x, y); }
    std::uint8_t scanCode(std::uint32_t vk) override { return vk == 0x68 ? 0x48 : 0x10; }
    bool resetDevice(int, int, std::string&) override { return true; }
    bool changeDevice(const cmd::Device&, std::string&) override { return true; }
    void holdWorld(bool held) override { log.push_back(held ? "hold world" : "run world"); }
    bool screenshot(const std::string&, std::string&) override { return true; }
    ViewState view() override { return current; }
    // A picture in which x and y of the world are pixels (z ahead, none at or below 0), and
    // one spot of colour per colour.
    std::map<std::uint32_t, std::pair<double, double>> spots;
    std::vector<std::string> spotsAsked;
    bool onScreen(const Vector3& world, double& x, double& y) override {
        if (world.z <= 0)
            return false;
        x = world.x;
        y = world.y;
        return true;
    }
    bool colourSpot(double x, double y, double radius, std::uint32_t rgb, double& spotX,
                    double& spotY) override {
        char text[64];
        std::snprintf(text, sizeof text, "%06X at %g %g within %g", rgb, x, y, radius);
        spotsAsked.push_back(text);
        const auto it = spots.find(rgb);
        if (it == spots.end())
            return false;
        spotX = it->second.first;
        spotY = it->second.second;
        return true;
    }
    bool quantity(std::string_view name, double& out) override {
        const auto it = quantities.find(name);
        if (it == quantities.end())
            return false;
        out = it->second;
        return true;
    }
};

class ScenarioRunnerTest : public test::HostMemoryTest {
protected:
    // Runs the text on the runner of this test (held keys and snapshots carry over); the
    // error, empty when it passed.
    std::string run(const std::string& text, double frameTime = 1.0 / 60.0) {
        Scenario s;
        std::string error;
        EXPECT_TRUE(ParseScenario(text, "scn.txt", s, error)) << error;
        if (!runner)
            runner = std::make_unique<ScenarioRunner>(host, frameTime);
        return runner->run(s.commands, s.file, error) ? std::string() : error;
    }
    // The log without frame markers, and the frame count before each entry.
    std::vector<std::string> messagesWithFrame() const {
        std::vector<std::string> out;
        int frame = 0;
        for (const std::string& e : host.log) {
            if (e == "F")
                ++frame;
            else
                out.push_back(std::to_string(frame) + ": " + e);
        }
        return out;
    }

    FakeHost host;
    std::unique_ptr<ScenarioRunner> runner;
};

// The reset pose at p (right -Y, down -Z, forward +X), as the host's view.
ViewState ResetPoseView(float x, float y, float z) {
    return {Matrix4{{{0, 0, 1, 0}, {-1, 0, 0, 0}, {0, -1, 0, 0}, {y, z, -x, 1}}}, 45.0};
}

TEST_F(ScenarioRunnerTest, AHeldKeyRepeatsAsAKeyboardDoes) {
    ASSERT_EQ(run("hold NumPad8\nframes 34\nrelease NumPad8\nframes 1\n"), "");
    // No repeat within half a second (30 frames at 60 per second), then one every 1/30 s,
    // each with the previous-state bit.
    EXPECT_EQ(messagesWithFrame(),
              (std::vector<std::string>{"0: down 68 00480001", "30: down 68 40480001",
                                        "32: down 68 40480001", "34: up 68 C0480001"}));
    EXPECT_EQ(host.frames, 35u);
}

TEST_F(ScenarioRunnerTest, RepeatsDueBetweenSlowFramesArriveAsOneMessageWithTheirCount) {
    ASSERT_EQ(run("hold NumPad8\nframes 7\n", 0.1), "");
    // 0.5 s after the press one repeat is due; by 0.6 s three more (0.533, 0.567, 0.6).
    EXPECT_EQ(messagesWithFrame(),
              (std::vector<std::string>{"0: down 68 00480001", "5: down 68 40480001",
                                        "6: down 68 40480003"}));
}

TEST_F(ScenarioRunnerTest, PressTypeAndMouse) {
    ASSERT_EQ(run("press NumPad8\ntype \"Ab\"\nmouse 100 200\nclick\nmousedown 10 20\n"
                  "mouse 30 40\nmouseup\n"),
              "");
    EXPECT_EQ(host.log,
              (std::vector<std::string>{"down 68 00480001", "up 68 C0480001", "char 41 00000001",
                                        "char 62 00000001", "move 0 00C80064", "ldown 1 00C80064",
                                        "lup 0 00C80064", "move 0 0014000A", "ldown 1 0014000A",
                                        "move 1 0028001E", "lup 0 0028001E"}));
    EXPECT_EQ(host.cursorMoves, (std::vector<std::pair<int, int>>{{100, 200}, {10, 20}, {30, 40}}));
}

TEST_F(ScenarioRunnerTest, AFailingCommandStopsTheRunWithItsFileAndLine) {
    struct Case {
        std::string text, error;
    } cases[] = {
        {"hold A\nframes 1\nhold A\nframes 5\n", "scn.txt:3: the key is held already (hold A)"},
        {"frames 1\nrelease A\nframes 5\n", "scn.txt:2: the key is not held (release A)"},
        {"click\nframes 5\n", "scn.txt:1: no mouse position yet: give X Y (click)"},
        {"mouse 1 1\nmouseup\nframes 5\n", "scn.txt:2: the left button is not down (mouseup)"},
        {"frames 1\nexpect nosuch.value == 1\nframes 5\n",
         "scn.txt:2: unknown quantity 'nosuch.value' (expect nosuch.value == 1)"},
        {"frames 1\n\nexpect frames >= 2   # too soon\nframes 5\n",
         "scn.txt:3: expectation failed: frames is 1 (expect frames >= 2)"},
        {"frames 1\nexpect u8:0x10 == 0\nframes 5\n",
         "scn.txt:2: address 0x10 lies outside host memory (expect u8:0x10 == 0)"},
    };
    for (const Case& c : cases) {
        host = FakeHost{};
        host.quantities["frames"] = 1;
        runner.reset();
        EXPECT_EQ(run(c.text), c.error);
        EXPECT_LE(host.frames, 1u) << c.text; // nothing after the failing line ran
    }
}

// "frames N expect ..." checks after every frame and stops at the first frame that fails,
// naming it; one that holds throughout runs all N frames.
TEST_F(ScenarioRunnerTest, AnExpectationOnFramesIsCheckedAfterEachOfThem) {
    host.onFrame = [this] { host.quantities["level"] = host.frames == 6 ? 9 : 1; };
    EXPECT_EQ(run("frames 3 expect level == 1\n"), "");
    EXPECT_EQ(host.frames, 3u);
    EXPECT_EQ(run("frames 5 expect level == 1 within 0.5\nframes 1\n"),
              "scn.txt:1: after frame 3 of 5: expectation failed: level is 9 "
              "(frames 5 expect level == 1 within 0.5)");
    EXPECT_EQ(host.frames, 6u);
}

TEST_F(ScenarioRunnerTest, CommandLineCommandsNameTheirOption) {
    ScenarioRunner runner(host, 1.0 / 60);
    std::string error;
    const std::vector<Command> commands = {
        {0, "--press 65@0", cmd::Key{cmd::KeyAction::Press, 0x41}},
        {0, "--frames", cmd::Frames{1}},
        {0, "--bad",
         cmd::ExpectCompare{{Operand::Kind::Number, 1, {}, "1"},
                            {Operand::Kind::Number, 2, {}, "2"},
                            CompareOp::Equal,
                            0}},
    };
    EXPECT_FALSE(runner.run(commands, "", error));
    EXPECT_EQ(error, "--bad: expectation failed: 1 is 1");
}

TEST_F(ScenarioRunnerTest, CameraQuantitiesComeFromTheViewTheCameraReceived) {
    host.current = ResetPoseView(10, 20, 5);
    EXPECT_EQ(run("expect camera.x == 10 within 1e-5\n"
                  "expect camera.y == 20 within 1e-5\n"
                  "expect camera.z == 5 within 1e-5\n"
                  "expect camera.forward.x == 1 within 1e-6\n"
                  "expect camera.right.y == -1 within 1e-6\n"
                  "expect camera.up.z == 1 within 1e-6\n"
                  "expect camera.yaw == 0 within 1e-4\n"
                  "expect camera.pitch == 0 within 1e-4\n"
                  "expect view.m30 == 20\n"
                  "expect fov == 45\n"),
              "");

    // Turned to face +Y and raised: compared with what a snapshot kept.
    run("snapshot before\n");
    host.current.view = Matrix4{{{1, 0, 0, 0}, {0, 0, 1, 0}, {0, -1, 0, 0}, {-10, 3, -20, 1}}};
    EXPECT_EQ(run("expect camera.yaw == 90 within 1e-4\n"
                  "expect camera.yaw > before.camera.yaw\n"
                  "expect camera.z < before.camera.z\n"
                  "expect view != before.view within 0.001\n"),
              "");
    EXPECT_EQ(run("expect view == before.view within 0.001\n").substr(0, 55),
              "scn.txt:1: expectation failed: the view differs by 30; ");
}

// Travel is measured on the snapshot's own axes (right -Y, up +Z, forward +X here), whatever
// way the camera faces now.
TEST_F(ScenarioRunnerTest, TravelIsMeasuredAlongTheSnapshotsAxes) {
    host.current = ResetPoseView(10, 20, 5);
    run("snapshot start\n");
    host.current = ResetPoseView(13, 18, 6);
    host.current.view.r[0] = {1, 0, 0, 0}; // turned: the current axes must not matter
    host.current.view.r[1] = {0, 0, 1, 0};
    host.current.view.r[2] = {0, -1, 0, 0};
    host.current.view.r[3] = {-13, 6, -18, 1};
    EXPECT_EQ(run("expect camera.x == 13 within 1e-5\n"
                  "expect start.travel.forward == 3 within 1e-5\n"
                  "expect start.travel.right == 2 within 1e-5\n"
                  "expect start.travel.up == 1 within 1e-5\n"),
              "");
    EXPECT_EQ(run("expect start.travel.down == 0\n"),
              "scn.txt:1: unknown quantity 'start.travel.down' (expect start.travel.down == 0)");
}

TEST_F(ScenarioRunnerTest, MeasuringKeepsHowFarTheCameraMovesInEachFrame) {
    test::TempFolder dir;
    const std::string file = dir.at("steps.txt").string();
    host.current = ResetPoseView(0, 0, 0);
    // Steps of 1, 2 (turned, which does not count), 0 and 5 (along y and z).
    host.nextViews = {ResetPoseView(1, 0, 0), ResetPoseView(3, 0, 0), ResetPoseView(3, 0, 0),
                      ResetPoseView(3, 3, 4)};
    host.nextViews[1].view.r[0] = {1, 0, 0, 0};
    host.nextViews[1].view.r[1] = {0, 0, 1, 0};
    host.nextViews[1].view.r[2] = {0, -1, 0, 0};
    host.nextViews[1].view.r[3] = {-3, 0, 0, 1};
    EXPECT_EQ(run("measure move 4 \"" + file +
                  "\"\n"
                  "expect move.step.min == 0 within 1e-6\n"
                  "expect move.step.max == 5 within 1e-6\n"
                  "expect move.step.mean == 2 within 1e-6\n"
                  "expect move.step.spread == 2.5 within 1e-6\n"),
              "");
    EXPECT_EQ(host.frames, 4u);
    EXPECT_EQ(dir.readText("steps.txt"), "# frame step x y z\n1 1 1 0 0\n2 2 3 -0 0\n3 0 3 0 0\n"
                                         "4 5 3 3 4\n");
    EXPECT_EQ(run("expect move.step.median == 0\n"),
              "scn.txt:1: unknown quantity 'move.step.median' (expect move.step.median == 0)");
    EXPECT_EQ(run("measure again 1 \"" + dir.at("steps.txt/under.txt").string() + "\"\n"),
              "scn.txt:1: cannot write " + dir.at("steps.txt/under.txt").string() +
                  " (measure again 1 \"" + dir.at("steps.txt/under.txt").string() + "\")");
}

// "frames N log FILE" writes a line a frame: the world's clock in full, the car, the field of
// view and the view, each float as a text that reads back to its bits; a car the host does not
// draw is NaN. "world hold" and "world run" reach the host between frames.
TEST_F(ScenarioRunnerTest, LoggedFramesHoldTheClockTheCarAndTheViewOfEachFrame) {
    test::TempFolder dir;
    const std::string file = dir.at("log/frames.txt").string();
    host.nextViews = {ResetPoseView(0, 0, 0), ResetPoseView(1, 2, 3), ResetPoseView(0.1f, 0, -7)};
    host.nextViews[2].fovDegrees = 33.5;
    host.onFrame = [this] {
        host.quantities["world.time"] = host.frames * (1.0 / 3.0);
        host.quantities["car.x"] = 0.1f;
        host.quantities["car.y"] = -40;
        if (host.frames == 2)
            host.quantities["car.z"] = 0.5;
        else
            host.quantities.erase("car.z");
    };
    EXPECT_EQ(run("world hold\nframes 1\nworld run\nframes 2 log \"" + file + "\"\n"), "");
    EXPECT_EQ(host.log, (std::vector<std::string>{"hold world", "F", "run world", "F", "F"}));
    EXPECT_EQ(dir.readText("log/frames.txt"),
              "# frame clock car.x car.y car.z fov view (row by row)\n"
              "1 0.66666666666666663 0.100000001 -40 0.5 45 0 0 1 0 -1 0 0 0 0 -1 0 0 2 3 -1 1\n"
              "2 1 0.100000001 -40 nan 33.5 0 0 1 0 -1 0 0 0 0 -1 0 0 0 -7 -0.100000001 1\n");
    EXPECT_EQ(run("frames 1 log \"" + dir.at("log/frames.txt/under.txt").string() + "\"\n")
                  .find("scn.txt:1: cannot write "),
              0u);
}

// Where a snapshot's camera stood, in the last picture, and the spot of a colour drawn there.
TEST_F(ScenarioRunnerTest, PlacesOfSnapshotsInThePicture) {
    host.current = ResetPoseView(300, 200, 5);
    run("snapshot node\n");
    host.current = ResetPoseView(0, 0, -1);
    run("snapshot behind\n");
    host.spots[0xFF8C00] = {301.5, 198.0};
    EXPECT_EQ(run("expect node.screen.x == 300 within 1e-4\n"
                  "expect node.screen.y == 200 within 1e-4\n"
                  "expect node.spot.FF8C00.x == 301.5\n"
                  "expect node.spot.ff8c00.y == node.screen.y within 2\n"),
              "");
    EXPECT_EQ(host.spotsAsked, (std::vector<std::string>{"FF8C00 at 300 200 within 10",
                                                         "FF8C00 at 300 200 within 10"}));
    // No spot of the colour, or a place behind the camera: NaN, which no comparison accepts.
    EXPECT_NE(run("expect node.spot.FFFFFF.x == node.screen.x within 1000\n"), "");
    EXPECT_NE(run("expect behind.screen.x == 0 within 1e9\n"), "");
    EXPECT_NE(run("expect behind.spot.FF8C00.x == 301.5 within 1e9\n"), "");
    for (const char* bad :
         {"node.spot.FF8C0.x", "node.spot.FF8C00", "node.spot.GGGGGG.x", "node.screen.z"})
        EXPECT_EQ(run(std::string("expect ") + bad + " == 0\n"),
                  std::string("scn.txt:1: unknown quantity '") + bad + "' (expect " + bad +
                      " == 0)");
}

TEST_F(ScenarioRunnerTest, ViewComparisonsHonourTheTolerance) {
    host.current = ResetPoseView(0, 0, 0);
    const std::string exact = "expect view == 0 0 1 0 -1 0 0 0 0 -1 0 0 0 0 0 1";
    EXPECT_EQ(run(exact + "\n"), "");
    host.current.view.r[3].x = 0.01f;
    EXPECT_NE(run(exact + "\n"), "");
    EXPECT_EQ(run(exact + " within 0.02\n"), "");
    host.current.view.r[3].x = std::nanf("");
    EXPECT_NE(run(exact + " within 1000\n"), ""); // a NaN is never close
}

TEST_F(ScenarioRunnerTest, HostValuesAndMemory) {
    EXPECT_EQ(run("set f32:0xA712AC 0.25\nexpect f32:0xA712AC == 0.25\n"
                  "set u8:0xA5E20C 1\nexpect u8:0xA5E20C != 0\n"),
              "");
    EXPECT_EQ(HostRead<float>(0xA712AC), 0.25f);

    std::uint8_t record[244];
    for (int i = 0; i < 244; ++i)
        record[i] = static_cast<std::uint8_t>(i);
    HostWrite(0x9F0000, record);
    HostWrite(0x9B2000 + 640, record);
    EXPECT_EQ(run("expect memory 0x9F0000 244 == 0x9B2280\n"), "");
    HostWrite<std::uint8_t>(0x9B2000 + 640 + 243, 0);
    EXPECT_EQ(run("expect memory 0x9F0000 244 == 0x9B2280\n"),
              "scn.txt:1: expectation failed: the 244 bytes are different "
              "(expect memory 0x9F0000 244 == 0x9B2280)");
    EXPECT_EQ(run("expect memory 0x9F0000 243 == 0x9B2280\n"), "");
}

TEST_F(ScenarioRunnerTest, Files) {
    test::TempFolder dir;
    dir.writeBytes("t.bin", {0x03, 0x00, 0x00, 0x00, 0x01, 0x02});
    const std::string f = dir.at("t.bin").string(), gone = dir.at("gone.bin").string();
    EXPECT_EQ(run("expect file \"" + f + "\" exists\n" + "expect file \"" + gone + "\" missing\n" +
                  "expect file \"" + f + "\" size == 6\n" + "expect file \"" + f +
                  "\" bytes 0 03 00\n" + "expect file \"" + f + "\" bytes 4 01 02\n"),
              "");
    EXPECT_EQ(run("expect file \"" + f + "\" bytes 4 01 02 03\n"),
              "scn.txt:1: expectation failed: " + f + " holds [01 02] at offset 4 (expect file \"" +
                  f + "\" bytes 4 01 02 03)");
    EXPECT_NE(run("expect file \"" + f + "\" size > 6\n"), "");
    EXPECT_NE(run("expect file \"" + gone + "\" exists\n"), "");
    EXPECT_NE(run("expect file \"" + f + "\" missing\n"), "");
}

} // namespace
} // namespace vantor::standin
