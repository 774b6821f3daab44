/*
 * Checks how scenario text becomes commands: the fields each command kind fills, the error text
 * for malformed lines, the line numbers and text kept for each command, and how command-line
 * timeline options turn into a command list. ParseOne and ParseError wrap ParseScenario, so each
 * case states only its text and what it must yield. Command bodies are variants read with std::get
 * or std::get_if, so a line parsed as the wrong kind fails its test.
 */
#include "standin/scenario/Scenario.h"

#include <gtest/gtest.h>

namespace vantor::standin {
namespace {

// It reports through EXPECT rather than ASSERT so that it can still return a value. The default
// Command keeps it from indexing an empty list when parsing failed.
Command ParseOne(const std::string& line) {
    Scenario s;
    std::string error;
    EXPECT_TRUE(ParseScenario(line, "s.txt", s, error)) << line << ": " << error;
    EXPECT_EQ(s.commands.size(), 1u) << line;
    return s.commands.empty() ? Command{} : s.commands[0];
}

// The path given here, dir/s.txt, must begin every error message, which shows that the file name
// reaches the message.
std::string ParseError(const std::string& text) {
    Scenario s;
    std::string error;
    EXPECT_FALSE(ParseScenario(text, "dir/s.txt", s, error)) << text;
    return error;
}

TEST(ScenarioParse, InputCommands) {
    struct Case {
        std::string line;
        cmd::KeyAction action;
        std::uint32_t vk;
    } cases[] = {
        {"press Home", cmd::KeyAction::Press, 0x24},
        {"hold numpad8", cmd::KeyAction::Hold, 0x68},
        {"release 0x68", cmd::KeyAction::Release, 0x68},
        {"press 45", cmd::KeyAction::Press, 45},
        {"press F12", cmd::KeyAction::Press, 0x7B},
    };
    // get_if gives null when the line parsed as another command kind, and the ASSERT stops before
    // k is used.
    for (const Case& c : cases) {
        const Command command = ParseOne(c.line);
        const auto* k = std::get_if<cmd::Key>(&command.body);
        ASSERT_NE(k, nullptr) << c.line;
        EXPECT_EQ(k->action, c.action) << c.line;
        EXPECT_EQ(k->vk, c.vk) << c.line;
    }

    // Coordinates make a mouse line a move with moves set; a bare click leaves moves false.
    const auto move = std::get<cmd::Mouse>(ParseOne("mouse 12 -3").body);
    EXPECT_EQ(move.action, cmd::MouseAction::Move);
    EXPECT_TRUE(move.moves);
    EXPECT_EQ(move.x, 12);
    EXPECT_EQ(move.y, -3);
    const auto click = std::get<cmd::Mouse>(ParseOne("click").body);
    EXPECT_EQ(click.action, cmd::MouseAction::Click);
    EXPECT_FALSE(click.moves);
    // The quotes are dropped and the space inside them is kept.
    EXPECT_EQ(std::get<cmd::Type>(ParseOne("type \"Track 1\"").body).text, "Track 1");
}

TEST(ScenarioParse, DeviceAndHostCommands) {
    const auto plain = std::get<cmd::Frames>(ParseOne("frames 120").body);
    EXPECT_EQ(plain.count, 120u);
    EXPECT_FALSE(plain.each);
    // An expect after frames is stored as each, a check for every frame, and its right side here
    // is a named quantity, not a number.
    const auto checked = std::get<cmd::Frames>(
        ParseOne("frames 30 expect dof.focal == car.distance within 0.001").body);
    EXPECT_EQ(checked.count, 30u);
    ASSERT_TRUE(checked.each);
    EXPECT_EQ(checked.each->left.name, "dof.focal");
    EXPECT_EQ(checked.each->right.kind, Operand::Kind::Quantity);
    EXPECT_EQ(checked.each->right.name, "car.distance");
    EXPECT_EQ(checked.each->tolerance, 0.001);
    // The log path arrives without its quotes. A plain frames line leaves log empty and each
    // unset.
    const auto logged = std::get<cmd::Frames>(ParseOne("frames 91 log \"take/frames.txt\"").body);
    EXPECT_EQ(logged.count, 91u);
    EXPECT_EQ(logged.log, "take/frames.txt");
    EXPECT_FALSE(logged.each);
    EXPECT_TRUE(plain.log.empty());
    EXPECT_TRUE(std::get<cmd::World>(ParseOne("world hold").body).held);
    EXPECT_FALSE(std::get<cmd::World>(ParseOne("world run").body).held);
    const auto reset = std::get<cmd::Reset>(ParseOne("reset 800x600").body);
    EXPECT_EQ(reset.width, 800);
    EXPECT_EQ(reset.height, 600);
    // Without WIDTHxHEIGHT the width stays 0.
    EXPECT_EQ(std::get<cmd::Reset>(ParseOne("reset").body).width, 0);
    using Change = cmd::Device::Change;
    // second on and second off become 1 and 0; recreate carries no value and reads 0.
    const struct {
        const char* line;
        Change change;
        int value;
    } devices[] = {{"device scenes 2", Change::Scenes, 2},
                   {"device second on", Change::Second, 1},
                   {"device second off", Change::Second, 0},
                   {"device recreate", Change::Recreate, 0}};
    for (const auto& d : devices) {
        const auto got = std::get<cmd::Device>(ParseOne(d.line).body);
        EXPECT_EQ(got.change, d.change) << d.line;
        EXPECT_EQ(got.value, d.value) << d.line;
    }
    EXPECT_EQ(std::get<cmd::Screenshot>(ParseOne("screenshot \"out dir/a.png\"").body).path,
              "out dir/a.png");

    // -1 is stored as given. Whether a value fits its type is checked while parsing, as the u8 256
    // case below shows.
    const auto set = std::get<cmd::Set>(ParseOne("set i32:0xA7309C -1").body);
    EXPECT_EQ(set.target.type, HostType::I32);
    EXPECT_EQ(set.target.address.base, 0xA7309C);
    EXPECT_EQ(set.value, -1);
}

TEST(ScenarioParse, Expectations) {
    // The # starts a comment, so the words after it are not part of the expectation.
    const auto cmp = std::get<cmd::ExpectCompare>(
        ParseOne("expect f32:[0xB77F34]+8 == 0.5 within 0.01   # the time").body);
    EXPECT_EQ(cmp.left.kind, Operand::Kind::Host);
    EXPECT_EQ(cmp.left.host.type, HostType::F32);
    // [0xB77F34]+8 becomes two steps: a pointer read of the base, then the offset 8.
    ASSERT_EQ(cmp.left.host.address.steps.size(), 2u);
    EXPECT_TRUE(cmp.left.host.address.steps[0].deref);
    EXPECT_EQ(cmp.left.host.address.steps[1].offset, 8);
    EXPECT_EQ(cmp.op, CompareOp::Equal);
    EXPECT_EQ(cmp.right.kind, Operand::Kind::Number);
    EXPECT_EQ(cmp.tolerance, 0.01);

    const auto q =
        std::get<cmd::ExpectCompare>(ParseOne("expect camera.x >= before.camera.x").body);
    EXPECT_EQ(q.left.kind, Operand::Kind::Quantity);
    EXPECT_EQ(q.right.name, "before.camera.x");
    EXPECT_EQ(q.op, CompareOp::GreaterEqual);

    const auto view = std::get<cmd::ExpectView>(
        ParseOne("expect view == 1 0 0 0  0 1 0 0  0 0 1 0  4 5 6 1 within 0.5").body);
    EXPECT_EQ(view.matrix[12], 4.0f);
    EXPECT_EQ(view.matrix[15], 1.0f);
    EXPECT_EQ(view.tolerance, 0.5);
    // Only the part before .view is kept, as the snapshot's name.
    EXPECT_EQ(std::get<cmd::ExpectView>(ParseOne("expect view != start.view").body).snapshot,
              "start");

    const auto size = std::get<cmd::ExpectFile>(ParseOne("expect file t.bin size == 152").body);
    EXPECT_EQ(size.check, cmd::ExpectFile::Check::Size);
    EXPECT_EQ(size.size, 152);
    // The offset comes first, then bytes in hex without a prefix, so 0a is 0x0A.
    const auto bytes = std::get<cmd::ExpectFile>(ParseOne("expect file t.bin bytes 4 03 0a").body);
    EXPECT_EQ(bytes.offset, 4u);
    EXPECT_EQ(bytes.bytes, (std::vector<std::uint8_t>{0x03, 0x0A}));

    const auto mem = std::get<cmd::ExpectMemory>(
        ParseOne("expect memory [[0xB42E94]+0x3C]+640 244 == 0x9F0000").body);
    EXPECT_EQ(mem.size, 244u);
    EXPECT_EQ(mem.left.base, 0xB42E94);
    // Each bracket level adds a read and then an offset step, which gives four steps for two
    // levels.
    EXPECT_EQ(mem.left.steps.size(), 4u); // read, +0x3C, read, +640
    EXPECT_EQ(mem.right.base, 0x9F0000);
}

// frames 0 is refused with or without an expect or log after it, so the count is checked in every
// form of the command.
TEST(ScenarioParse, MalformedLinesNameTheFileAndLine) {
    struct Case {
        std::string line, why;
    } cases[] = {
        {"presss Home", "unknown command 'presss'"},
        {"press Hoome", "unknown key 'Hoome'"},
        {"press 255", "unknown key '255'"},
        {"press", "'press' takes 1 argument"},
        {"frames 0", "not a whole number"},
        {"frames 2.5", "not a whole number"},
        {"frames 2 3", "'frames' takes 1 argument"},
        {"frames 2 expect car.x", "expect A OP B"},
        {"frames 2 expect car.x > 1 within 1", "'within' goes with == or != only"},
        {"frames 0 expect car.x == 1", "not a whole number"},
        {"frames 2 log", "frames N log FILE"},
        {"frames 2 log a.txt b.txt", "frames N log FILE"},
        {"frames 0 log a.txt", "not a whole number"},
        {"world", "'world' takes 1 argument"},
        {"world stop", "not hold or run"},
        {"reset 10x10", "not a whole number from 64"},
        {"reset 800", "WIDTHxHEIGHT"},
        {"device scenes 5", "not a whole number from 1 to 4"},
        {"device second maybe", "not on or off"},
        {"device recreate now", "takes 1 argument"},
        {"device", "device scenes N | second on|off | recreate"},
        {"set u8:0xA5E20C 256", "does not fit u8"},
        {"set q8:0xA5E20C 1", "not TYPE:ADDRESS"},
        {"set u8:[0xA5E20C 1", "not TYPE:ADDRESS"},
        {"expect camera.x > 0 within 1", "'within' goes with == or != only"},
        {"expect camera.x ~ 0", "not a comparison"},
        {"expect view == 1 2 3", "16 numbers"},
        {"expect view < start.view", "not == or !="},
        {"expect file a.bin bytes 0 123", "not a hex byte"},
        {"expect file a.bin present", "not exists, missing, size or bytes"},
        {"expect memory 0x9F0000 0 == 0x9F0100", "not a whole number from 1"},
        {"snapshot camera", "cannot name a snapshot"},
        {"measure 2go 10", "cannot name a measurement"},
        {"measure go", "'measure' takes 2 argument"},
        {"measure go 0", "not a whole number from 1"},
        {"measure go 10 a.txt b.txt", "'measure' takes 2 argument"},
        {"type \"open", "unterminated quoted text"},
        {"mouse 10", "takes 2 argument"},
    };
    for (const Case& c : cases) {
        const std::string error = ParseError("frames 1\n\n# comment\n" + c.line + "\nframes 1\n");
        EXPECT_EQ(error.rfind("dir/s.txt:4: ", 0), 0u) << c.line << " -> " << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.line << " -> " << error;
    }
}

TEST(ScenarioParse, KeepsLineNumbersAndTextWithoutComments) {
    Scenario s;
    std::string error;
    ASSERT_TRUE(
        ParseScenario("# start\r\n\r\n  frames 3   # settle\r\npress Insert\r\n", "a", s, error))
        << error;
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].line, 3);
    EXPECT_EQ(s.commands[0].text, "frames 3");
    EXPECT_EQ(s.commands[1].line, 4);
    EXPECT_EQ(s.commands[1].text, "press Insert");
}

// A press runs before the frame of its index, and a screenshot after it. The reset at 3 splits
// frames 0-4 into runs of 3 and 2. The press and screenshot at 5 add one more frame.
TEST(ScenarioTimeline, OptionsBecomeCommandsAroundTheirFrames) {
    Timeline t;
    t.frames = 4;
    t.resetAt = 3;
    t.presses = {{0x24, 0}, {0x2D, 5}};
    t.screenshots = {{5, "a.png"}};
    const std::vector<Command> c = TimelineCommands(t);

    // Press before frame 0, frames 0-2, reset, frames 3-4, press, frame 5, screenshot of it.
    std::vector<std::string> got;
    for (const Command& command : c) {
        std::string text = command.text;
        // Only frame commands get their count appended, which shows how the frames were split.
        if (const auto* f = std::get_if<cmd::Frames>(&command.body))
            text += " x" + std::to_string(f->count);
        got.push_back(text);
    }
    // Each text names the option it came from, with key codes in decimal: 0x24 is 36 and 0x2D is
    // 45.
    EXPECT_EQ(
        got, (std::vector<std::string>{"--press 36@0", "--frames x3", "--reset-at 3", "--frames x2",
                                       "--press 45@5", "--frames x1", "--screenshot 5:a.png"}));
}

TEST(ScenarioTimeline, NothingGivenRunsNothing) {
    // A default Timeline yields no commands at all, not even a frame.
    EXPECT_TRUE(TimelineCommands(Timeline{}).empty());
}

} // namespace
} // namespace vantor::standin
