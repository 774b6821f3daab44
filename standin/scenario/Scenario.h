#pragma once
// Scenario files: plain-text scripts of what a player does in the stand-in host and what must
// hold afterwards. One command a line; "#" starts a comment; a token with spaces is quoted.
//
//   frames N                  run N frames
//   frames N expect A OP B [within T]      run N frames, the expectation checked after each
//   frames N log FILE         run N frames; FILE gets a line a frame: the world's clock, where
//                             the car was drawn and the view the player camera received
//   press KEY                 key down, then up (KEY: a settings-file key name or a number)
//   hold KEY / release KEY    key down (repeating as a keyboard does while held) / key up
//   type "TEXT"               the characters as WM_CHAR
//   mouse X Y                 move the cursor to window coordinates
//   click [X Y]               left button down and up (moving first when X Y are given)
//   mousedown [X Y] / mouseup [X Y]
//   reset [WIDTHxHEIGHT]      reset the Direct3D device, optionally at a new size
//   device scenes N           from now on the game ends N scenes a frame (N from 1 to 4)
//   device second on|off      a second device, of a window of its own, draws after the game's
//   device recreate           the game releases its device and makes a new one in its place
//   world hold | run          the world stands still (the car, the game's clock) / moves again
//   screenshot FILE           the last frame's back buffer as a PNG
//   snapshot NAME             keep the camera's view as NAME
//   measure NAME N [FILE]     run N frames, keeping how far the camera moves in each as NAME
//                             (NAME.step.min, .max, .mean, .spread); FILE gets one line a frame
//   set TYPE:ADDRESS VALUE    write a host value
//   expect A OP B [within T]  A, B: a number, TYPE:ADDRESS or a quantity; OP: == != < <= > >=
//   expect view OP (16 numbers | NAME.view) [within T]     OP: == or !=
//   expect file PATH exists | missing | size OP N | bytes OFFSET HEX...
//   expect memory ADDRESS SIZE OP ADDRESS                  OP: == or !=
#include "standin/scenario/HostValue.h"

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantor::standin {

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

bool Compare(double a, CompareOp op, double b, double tolerance);

// A value an expectation compares: a number, a host value or a named quantity.
struct Operand {
    enum class Kind { Number, Host, Quantity };
    Kind kind = Kind::Number;
    double number = 0;
    HostValueRef host;
    std::string name; // the quantity, or the text as written for the others
};

namespace cmd {
struct ExpectCompare {
    Operand left, right;
    CompareOp op{};
    double tolerance = 0;
};
struct Frames {
    unsigned count = 0;
    std::optional<ExpectCompare> each = std::nullopt; // checked after every frame
    std::string log{};                                // empty: no file
};
enum class KeyAction { Press, Hold, Release };
struct Key {
    KeyAction action{};
    std::uint32_t vk = 0;
};
struct Type {
    std::string text;
};
enum class MouseAction { Move, Click, Down, Up };
struct Mouse {
    MouseAction action{};
    bool moves = false; // X Y given
    int x = 0, y = 0;
};
struct Reset {
    int width = 0, height = 0; // 0: the size stays
};
struct Device {
    enum class Change { Scenes, Second, Recreate };
    Change change{};
    int value = 0; // scenes a frame; the second device on (1) or off (0)
};
struct World {
    bool held = false;
};
struct Screenshot {
    std::string path;
};
struct Snapshot {
    std::string name;
};
struct Measure {
    std::string name;
    unsigned frames = 0;
    std::string path; // empty: no file
};
struct Set {
    HostValueRef target;
    double value = 0;
};
struct ExpectView {
    CompareOp op{};
    std::array<float, 16> matrix{}; // used when snapshot is empty
    std::string snapshot;
    double tolerance = 1e-4;
};
struct ExpectFile {
    enum class Check { Exists, Missing, Size, Bytes };
    Check check{};
    std::string path;
    CompareOp op{};
    double size = 0;
    std::uint64_t offset = 0;
    std::vector<std::uint8_t> bytes;
};
struct ExpectMemory {
    AddressExpr left, right;
    std::uint32_t size = 0;
    CompareOp op{};
};
} // namespace cmd

using CommandBody =
    std::variant<cmd::Frames, cmd::Key, cmd::Type, cmd::Mouse, cmd::Reset, cmd::Device, cmd::World,
                 cmd::Screenshot, cmd::Snapshot, cmd::Measure, cmd::Set, cmd::ExpectCompare,
                 cmd::ExpectView, cmd::ExpectFile, cmd::ExpectMemory>;

struct Command {
    int line = 0; // 1-based line in the file; 0 for commands from the command line
    std::string text;
    CommandBody body;
};

struct Scenario {
    std::string file; // as named on the command line; messages start with "file:line:"
    std::vector<Command> commands;
};

// Reads the whole text; on the first malformed line returns false with "file:line: why".
bool ParseScenario(std::string_view text, const std::string& file, Scenario& out,
                   std::string& error);

// The command-line options as commands, frame by frame: resets and presses before their frame,
// screenshots after theirs, and frames up to the last event or `frames`, whichever is later.
struct TimedPress {
    std::uint32_t vk = 0;
    unsigned frame = 0;
};
struct TimedScreenshot {
    unsigned frame = 0;
    std::string path;
};
struct Timeline {
    unsigned frames = 0;
    int resetAt = -1;
    std::vector<TimedPress> presses;
    std::vector<TimedScreenshot> screenshots;
};
std::vector<Command> TimelineCommands(const Timeline& timeline);

} // namespace vantor::standin
