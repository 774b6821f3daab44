/*
 * Reads scenario text into a list of commands. ParseScenario splits the text into lines, Tokenize
 * splits each line into tokens, and LineParser picks a builder by the first token to fill the
 * matching CommandBody alternative. The first bad line stops the parse with a message. Compare
 * evaluates the comparisons that expect commands carry. TimelineCommands turns a frame-indexed
 * timeline of resets, presses and screenshots into the same Command form.
 */
#include "standin/scenario/Scenario.h"

#include "standin/scenario/KeyMessages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vantor::standin {

namespace {

using Tokens = std::vector<std::string>;

struct OpName {
    std::string_view text;
    CompareOp op;
};
// op compares whole tokens, so the order of one- and two-character forms does not matter.
constexpr OpName kOps[] = {
    {"==", CompareOp::Equal},     {"!=", CompareOp::NotEqual}, {"<", CompareOp::Less},
    {"<=", CompareOp::LessEqual}, {">", CompareOp::Greater},   {">=", CompareOp::GreaterEqual},
};

// Splits a line at white space; "..." is one token (without the quotes); "#" outside quotes
// ends the line.
bool Tokenize(std::string_view line, Tokens& out, std::string& error) {
    // A quoted token runs to the next quote, so "" gives an empty token, and spaces or # inside
    // quotes are kept. An unquoted token also stops at a quote, so a"b c" yields a and b c.
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // A carriage return counts as space, so CRLF line ends add no token.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            const std::size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) {
                error = "unterminated quoted text";
                return false;
            }
            out.emplace_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '#' && line[i] != '"')
                ++i;
            out.emplace_back(line.substr(start, i - start));
        }
    }
    return true;
}

// Letters, digits and underscores, and dots where allowed; not empty.
bool IsName(const std::string& s, bool dots) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [dots](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || (dots && c == '.');
    });
}

// Builds one command from the tokens of one line. It keeps references to the tokens and to the
// caller's error string, so both must outlive it. parse reads t_[0], so it needs at least one
// token.
class LineParser {
public:
    LineParser(const Tokens& t, std::string& error) : t_(t), error_(error) {}

    bool parse(CommandBody& out) {
        const std::string& name = t_[0];
        if (name == "frames")
            return frames(out);
        if (name == "press" || name == "hold" || name == "release")
            return key(out);
        if (name == "type")
            return type(out);
        if (name == "mouse" || name == "click" || name == "mousedown" || name == "mouseup")
            return mouse(out);
        if (name == "reset")
            return reset(out);
        if (name == "device")
            return device(out);
        if (name == "world")
            return world(out);
        // The comma expression assigns the command only after count succeeds, and then yields
        // true.
        if (name == "screenshot")
            return count(2) && (out = cmd::Screenshot{t_[1]}, true);
        if (name == "snapshot")
            return snapshot(out);
        if (name == "measure")
            return measure(out);
        if (name == "set")
            return set(out);
        // A second token of file, memory or view picks a special form; anything else is read as
        // expect A OP B.
        if (name == "expect") {
            if (t_.size() >= 2 && t_[1] == "file")
                return expectFile(out);
            if (t_.size() >= 2 && t_[1] == "memory")
                return expectMemory(out);
            if (t_.size() >= 2 && t_[1] == "view")
                return expectView(out);
            return expectCompare(out);
        }
        return fail("unknown command '" + name + "'");
    }

private:
    // Builders return through fail or true, so error_ holds the message of the first check that
    // failed.
    bool fail(const std::string& why) {
        error_ = why;
        return false;
    }
    // n counts the command word too, so count(2) means exactly one argument.
    bool count(std::size_t n) {
        return t_.size() == n ||
               fail("'" + t_[0] + "' takes " + std::to_string(n - 1) + " argument(s)");
    }
    // Goes through ParseNumber, so 0x hex and forms like 1e3 pass when they are whole and within
    // the inclusive bounds.
    bool integer(const std::string& s, long long low, long long high, long long& out) {
        const std::optional<double> v = ParseNumber(s);
        if (!v || *v != std::floor(*v) || *v < static_cast<double>(low) ||
            *v > static_cast<double>(high))
            return fail("'" + s + "' is not a whole number from " + std::to_string(low) + " to " +
                        std::to_string(high));
        out = static_cast<long long>(*v);
        return true;
    }
    // With equalityOnly set, a valid <, <=, > or >= is refused with the same message as an unknown
    // token.
    bool op(const std::string& s, CompareOp& out, bool equalityOnly) {
        for (const OpName& o : kOps)
            if (s == o.text &&
                (!equalityOnly || o.op == CompareOp::Equal || o.op == CompareOp::NotEqual)) {
                out = o.op;
                return true;
            }
        return fail("'" + s + "' is not " + (equalityOnly ? "== or !=" : "a comparison"));
    }
    // "within T" from token i on, if present; it must end the line.
    bool within(std::size_t i, CompareOp o, double& tolerance) {
        // For expect a == b within 0.5, i is 4 and the six tokens hold exactly the keyword and its
        // value; any other trailing token fails.
        if (i == t_.size())
            return true;
        if (t_[i] != "within" || i + 2 != t_.size())
            return fail("unexpected '" + t_[i] + "'");
        if (o != CompareOp::Equal && o != CompareOp::NotEqual)
            return fail("'within' goes with == or != only");
        const std::optional<double> v = ParseNumber(t_[i + 1]);
        if (!v || *v < 0)
            return fail("'" + t_[i + 1] + "' is not a tolerance");
        tolerance = *v;
        return true;
    }
    bool address(const std::string& s, AddressExpr& out) {
        const std::optional<AddressExpr> a = ParseAddress(s);
        if (!a)
            return fail("'" + s + "' is not an address");
        out = *a;
        return true;
    }

    bool frames(CommandBody& out) {
        long long n = 0;
        // Accepted forms are frames N, frames N log FILE and frames N expect A OP B [within T],
        // with N from 1 to 1000000.
        const bool checked = t_.size() > 2 && t_[2] == "expect";
        const bool logged = t_.size() > 2 && t_[2] == "log";
        if (logged && t_.size() != 4)
            return fail("frames N log FILE");
        if ((!checked && !logged && !count(2)) || !integer(t_[1], 1, 1000000, n))
            return false;
        cmd::Frames f{static_cast<unsigned>(n)};
        if (logged)
            f.log = t_[3];
        if (checked) {
            // The tokens from expect on form a line of their own, read by a second parser that
            // writes to this parser's error string. It stores ExpectCompare only on success, so
            // the get below finds that alternative.
            const Tokens expectation(t_.begin() + 2, t_.end());
            CommandBody body;
            if (!LineParser(expectation, error_).expectCompare(body))
                return false;
            f.each = std::get<cmd::ExpectCompare>(body);
        }
        out = f;
        return true;
    }
    bool key(CommandBody& out) {
        if (!count(2))
            return false;
        const std::uint32_t vk = ParseKey(t_[1]);
        if (vk == 0)
            return fail("unknown key '" + t_[1] + "'");
        // Only press, hold and release reach this builder.
        const cmd::KeyAction a = t_[0] == "press"  ? cmd::KeyAction::Press
                                 : t_[0] == "hold" ? cmd::KeyAction::Hold
                                                   : cmd::KeyAction::Release;
        out = cmd::Key{a, vk};
        return true;
    }
    bool type(CommandBody& out) {
        if (!count(2))
            return false;
        // Bytes outside space to tilde fail whether char is signed or not.
        for (const char c : t_[1])
            if (c < 0x20 || c > 0x7E)
                return fail("'type' takes printable ASCII text");
        out = cmd::Type{t_[1]};
        return true;
    }
    bool mouse(CommandBody& out) {
        cmd::Mouse m;
        m.action = t_[0] == "mouse"       ? cmd::MouseAction::Move
                   : t_[0] == "click"     ? cmd::MouseAction::Click
                   : t_[0] == "mousedown" ? cmd::MouseAction::Down
                                          : cmd::MouseAction::Up;
        // mouse needs X Y, while click, mousedown and mouseup take either X Y or nothing. The
        // range keeps each coordinate within the signed 16-bit word that MouseMessage packs. moves
        // records whether coordinates were given.
        if (t_.size() == 3 || m.action == cmd::MouseAction::Move) {
            long long x = 0, y = 0;
            if (!count(3) || !integer(t_[1], -32768, 32767, x) || !integer(t_[2], -32768, 32767, y))
                return false;
            m.moves = true;
            m.x = static_cast<int>(x);
            m.y = static_cast<int>(y);
        } else if (!count(1)) {
            return fail("'" + t_[0] + "' takes no arguments or X Y");
        }
        out = m;
        return true;
    }
    bool reset(CommandBody& out) {
        cmd::Reset r;
        // An optional size such as 800x600 splits at the first x, and both sides must be from 64
        // to 4096. Without it, width and height stay as cmd::Reset initialises them.
        if (t_.size() == 2) {
            const std::size_t x = t_[1].find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos)
                return fail("size '" + t_[1] + "' is not WIDTHxHEIGHT");
            if (!integer(t_[1].substr(0, x), 64, 4096, w) ||
                !integer(t_[1].substr(x + 1), 64, 4096, h))
                return false;
            r.width = static_cast<int>(w);
            r.height = static_cast<int>(h);
        } else if (!count(1)) {
            return false;
        }
        out = r;
        return true;
    }
    bool device(CommandBody& out) {
        using Change = cmd::Device::Change;
        // A bare device leaves what empty and gets the usage message.
        const std::string what = t_.size() >= 2 ? t_[1] : "";
        long long n = 0;
        if (what == "scenes") {
            if (!count(3) || !integer(t_[2], 1, 4, n))
                return false;
            out = cmd::Device{Change::Scenes, static_cast<int>(n)};
        } else if (what == "second") {
            if (!count(3))
                return false;
            if (t_[2] != "on" && t_[2] != "off")
                return fail("'" + t_[2] + "' is not on or off");
            // on and off become 1 and 0, in the same number field that scenes uses for its count.
            out = cmd::Device{Change::Second, t_[2] == "on" ? 1 : 0};
        } else if (what == "recreate") {
            if (!count(2))
                return false;
            out = cmd::Device{Change::Recreate, 0};
        } else {
            return fail("device scenes N | second on|off | recreate");
        }
        return true;
    }
    bool world(CommandBody& out) {
        if (!count(2))
            return false;
        if (t_[1] != "hold" && t_[1] != "run")
            return fail("'" + t_[1] + "' is not hold or run");
        out = cmd::World{t_[1] == "hold"};
        return true;
    }
    // A name that quantities can begin with.
    bool name(const std::string& n, const char* what) {
        // Names may not start with a digit or contain a dot, and camera, view and fov are refused.
        if (!IsName(n, false) || (n[0] >= '0' && n[0] <= '9') || n == "camera" || n == "view" ||
            n == "fov")
            return fail("'" + n + "' cannot name a " + what);
        return true;
    }
    bool snapshot(CommandBody& out) {
        if (!count(2) || !name(t_[1], "snapshot"))
            return false;
        out = cmd::Snapshot{t_[1]};
        return true;
    }
    bool measure(CommandBody& out) {
        long long n = 0;
        // A fourth token is optional and is passed on as an empty string when absent; N runs from
        // 1 to 1000000.
        if ((t_.size() != 4 && !count(3)) || !name(t_[1], "measurement") ||
            !integer(t_[2], 1, 1000000, n))
            return false;
        out = cmd::Measure{t_[1], static_cast<unsigned>(n), t_.size() == 4 ? t_[3] : ""};
        return true;
    }
    bool set(CommandBody& out) {
        if (!count(3))
            return false;
        // FitsType checks the value against the type at parse time, so WriteHostValue gets a value
        // that fits. The error names the type by the text before the colon.
        const std::optional<HostValueRef> target = ParseHostValue(t_[1]);
        if (!target)
            return fail("'" + t_[1] + "' is not TYPE:ADDRESS");
        const std::optional<double> v = ParseNumber(t_[2]);
        if (!v || !FitsType(target->type, *v))
            return fail("'" + t_[2] + "' does not fit " + t_[1].substr(0, t_[1].find(':')));
        out = cmd::Set{*target, *v};
        return true;
    }
    bool operand(const std::string& s, Operand& out) {
        // The order of tests decides the kind. Text that parses as a number, such as 0x10, is a
        // number; any colon makes it a host reference; a dotted name is a quantity. name keeps the
        // original token in every case.
        out.name = s;
        if (const std::optional<double> v = ParseNumber(s)) {
            out.kind = Operand::Kind::Number;
            out.number = *v;
            return true;
        }
        if (s.find(':') != std::string::npos) {
            const std::optional<HostValueRef> h = ParseHostValue(s);
            if (!h)
                return fail("'" + s + "' is not TYPE:ADDRESS");
            out.kind = Operand::Kind::Host;
            out.host = *h;
            return true;
        }
        const bool name = IsName(s, true);
        if (!name)
            return fail("'" + s + "' is not a number, TYPE:ADDRESS or quantity");
        out.kind = Operand::Kind::Quantity;
        return true;
    }
    bool expectCompare(CommandBody& out) {
        cmd::ExpectCompare e;
        if (t_.size() < 4)
            return fail("expect A OP B [within T]");
        if (!operand(t_[1], e.left) || !op(t_[2], e.op, false) || !operand(t_[3], e.right) ||
            !within(4, e.op, e.tolerance))
            return false;
        out = e;
        return true;
    }
    bool expectView(CommandBody& out) {
        cmd::ExpectView e;
        if (t_.size() < 4)
            return fail("expect view OP MATRIX [within T]");
        if (!op(t_[2], e.op, true))
            return false;
        std::size_t next = 0;
        const std::string& first = t_[3];
        // A token ending in .view with something before it names a snapshot, so start.view gives
        // start. Otherwise tokens 3 to 18 are sixteen numbers stored in order into the float
        // matrix, and the optional within starts at 19.
        if (first.size() > 5 && first.compare(first.size() - 5, 5, ".view") == 0) {
            e.snapshot = first.substr(0, first.size() - 5);
            next = 4;
        } else {
            if (t_.size() < 19)
                return fail("a view is 16 numbers, row by row");
            for (std::size_t i = 0; i < 16; ++i) {
                const std::optional<double> v = ParseNumber(t_[3 + i]);
                if (!v)
                    return fail("'" + t_[3 + i] + "' is not a number");
                e.matrix[i] = static_cast<float>(*v);
            }
            next = 19;
        }
        if (!within(next, e.op, e.tolerance))
            return false;
        out = e;
        return true;
    }
    bool expectFile(CommandBody& out) {
        cmd::ExpectFile e;
        if (t_.size() < 4)
            return fail("expect file PATH exists|missing|size OP N|bytes OFFSET HEX...");
        e.path = t_[2];
        const std::string& check = t_[3];
        // exists and missing take nothing more. size takes OP N, with N from 0 to 0x7FFFFFFF.
        // bytes takes an offset and at least one byte.
        if (check == "exists" || check == "missing") {
            if (t_.size() != 4)
                return fail("unexpected '" + t_[4] + "'");
            e.check = check == "exists" ? cmd::ExpectFile::Check::Exists
                                        : cmd::ExpectFile::Check::Missing;
        } else if (check == "size") {
            long long n = 0;
            if (t_.size() != 6)
                return fail("expect file PATH size OP N");
            if (!op(t_[4], e.op, false) || !integer(t_[5], 0, 0x7FFFFFFF, n))
                return false;
            e.check = cmd::ExpectFile::Check::Size;
            e.size = static_cast<double>(n);
        } else if (check == "bytes") {
            long long offset = 0;
            if (t_.size() < 6)
                return fail("expect file PATH bytes OFFSET HEX...");
            if (!integer(t_[4], 0, 0x7FFFFFFF, offset))
                return false;
            for (std::size_t i = 5; i < t_.size(); ++i) {
                const std::string& b = t_[i];
                char* end = nullptr;
                // Each byte token is one or two hex digits, such as 0A or f, and strtoul must
                // consume all of it.
                const unsigned long v = std::strtoul(b.c_str(), &end, 16);
                if (b.empty() || b.size() > 2 || *end != '\0')
                    return fail("'" + b + "' is not a hex byte");
                e.bytes.push_back(static_cast<std::uint8_t>(v));
            }
            e.check = cmd::ExpectFile::Check::Bytes;
            e.offset = static_cast<std::uint64_t>(offset);
        } else {
            return fail("'" + check + "' is not exists, missing, size or bytes");
        }
        out = e;
        return true;
    }
    bool expectMemory(CommandBody& out) {
        cmd::ExpectMemory e;
        long long size = 0;
        // Two addresses are compared over SIZE bytes, from 1 to 0x100000, with == or != only.
        if (t_.size() != 6)
            return fail("expect memory ADDRESS SIZE OP ADDRESS");
        if (!address(t_[2], e.left) || !integer(t_[3], 1, 0x100000, size) ||
            !op(t_[4], e.op, true) || !address(t_[5], e.right))
            return false;
        e.size = static_cast<std::uint32_t>(size);
        out = e;
        return true;
    }

    const Tokens& t_;
    std::string& error_;
};

} // namespace

// Only Equal and NotEqual use the tolerance. 1.0 == 1.4 within 0.5 holds, since |-0.4| <= 0.5, and
// tolerance 0 makes it an exact test. The ordered comparisons ignore it.
bool Compare(double a, CompareOp op, double b, double tolerance) {
    switch (op) {
    case CompareOp::Equal:
        return std::fabs(a - b) <= tolerance;
    case CompareOp::NotEqual:
        return !(std::fabs(a - b) <= tolerance); // NaN differs from everything
    case CompareOp::Less:
        return a < b;
    case CompareOp::LessEqual:
        return a <= b;
    case CompareOp::Greater:
        return a > b;
    case CompareOp::GreaterEqual:
        return a >= b;
    }
    return false;
}

bool ParseScenario(std::string_view text, const std::string& file, Scenario& out,
                   std::string& error) {
    // commands is cleared first, so a failed parse leaves only the commands from lines before the
    // bad one.
    out.file = file;
    out.commands.clear();
    int line = 0;
    // Lines are numbered from 1 and counted even when blank or comment-only. A final newline adds
    // no empty line, because the loop ends once text is empty.
    while (!text.empty()) {
        ++line;
        const std::size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);

        Tokens tokens;
        std::string why;
        Command c;
        // Parsing stops at the first bad line, with the reason prefixed by file and line, e.g.
        // run.txt:7: unknown command 'jump'.
        if (!Tokenize(raw, tokens, why) ||
            (!tokens.empty() && !LineParser(tokens, why).parse(c.body))) {
            error = file + ":" + std::to_string(line) + ": " + why;
            return false;
        }
        if (tokens.empty())
            continue;
        // The text kept for display drops everything from the first #, any trailing spaces and
        // CRs, and any leading spaces or tabs.
        std::string_view shown = raw.substr(0, raw.find('#'));
        while (!shown.empty() && (shown.back() == ' ' || shown.back() == '\r'))
            shown.remove_suffix(1);
        c.line = line;
        c.text = std::string(shown.substr(shown.find_first_not_of(" \t")));
        out.commands.push_back(std::move(c));
    }
    return true;
}

std::vector<Command> TimelineCommands(const Timeline& t) {
    // The total is the largest of t.frames and one past every reset, press and screenshot frame; a
    // negative resetAt means no reset.
    unsigned total = t.frames;
    if (t.resetAt >= 0)
        total = std::max(total, static_cast<unsigned>(t.resetAt) + 1);
    for (const TimedPress& p : t.presses)
        total = std::max(total, p.frame + 1);
    for (const TimedScreenshot& s : t.screenshots)
        total = std::max(total, s.frame + 1);

    std::vector<Command> out;
    const auto add = [&out](std::string text, CommandBody body) {
        out.push_back(Command{0, std::move(text), std::move(body)});
    };
    // Each frame adds the reset, then that frame's presses, then one frame of running, then that
    // frame's screenshots, so a screenshot is taken after its frame has run. A run of frames
    // merges into the previous Frames command. frames 3 with a press at 1 and a screenshot at 2
    // gives Frames 1, Key, Frames 2, Screenshot.
    for (unsigned i = 0; i < total; ++i) {
        if (static_cast<int>(i) == t.resetAt)
            add("--reset-at " + std::to_string(i), cmd::Reset{});
        for (const TimedPress& p : t.presses)
            if (p.frame == i)
                add("--press " + std::to_string(p.vk) + "@" + std::to_string(i),
                    cmd::Key{cmd::KeyAction::Press, p.vk});
        if (!out.empty() && std::holds_alternative<cmd::Frames>(out.back().body))
            ++std::get<cmd::Frames>(out.back().body).count;
        else
            add("--frames", cmd::Frames{1});
        for (const TimedScreenshot& s : t.screenshots)
            if (s.frame == i)
                add("--screenshot " + std::to_string(i) + ":" + s.path, cmd::Screenshot{s.path});
    }
    return out;
}

} // namespace vantor::standin
