/*
 * Carries out parsed scenario commands against the host, one by one: run hands each command to
 * execute, whose visitor drives frames, keyboard and mouse input, device changes and the
 * expectations. State lives on between commands: the held keys with their repeat timers, the mouse
 * position and left button, camera views kept by snapshot name and step statistics kept by measure
 * name. Expectations read that state through namedQuantity, which derives most camera quantities
 * by inverting the view matrix. A snapshot or measure must therefore run before an expectation
 * that names it, a hold before its release, and a mouse command with X Y before any without.
 */
#include "standin/scenario/ScenarioRunner.h"

#include "base/HostMemory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace vantor::standin {

namespace {

// Radians to degrees, 180 divided by pi.
constexpr double kDegrees = 57.29577951308232;

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// Reads one element by choosing a component of the row; any column past 2 reads w.
float Element(const Matrix4& m, int row, int column) {
    const Vector4& r = m.r[row];
    return column == 0 ? r.x : column == 1 ? r.y : column == 2 ? r.z : r.w;
}

// x, y or z of a row.
bool Axis(const Vector4& row, std::string_view c, double& out) {
    // Any other letter returns false, so the caller treats the name as unknown.
    if (c == "x")
        out = row.x;
    else if (c == "y")
        out = row.y;
    else if (c == "z")
        out = row.z;
    else
        return false;
    return true;
}

// substr stops at the end of s, so a string shorter than the prefix compares unequal instead of
// throwing.
bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// A file of lines the run writes, in a folder of its own if need be (as screenshots are).
bool WriteLines(const std::string& path, const std::string& lines, std::string& error) {
    // A failure to make the folder is left in ec; it shows up as the ofstream failing to open. An
    // existing file is truncated, and binary mode writes each "\n" as it is.
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out << lines && out.flush())
        return true;
    error = "cannot write " + path;
    return false;
}

} // namespace

// Understands "fov", "view.mRC" (row R, column C, each 0 to 3), "camera.yaw", "camera.pitch",
// "camera.right.x", "camera.up.y", "camera.forward.z" and the like, and "camera.x", "camera.y" or
// "camera.z" for the position; anything else returns false.
bool ViewQuantity(const ViewState& v, std::string_view name, double& out) {
    if (name == "fov") {
        out = v.fovDegrees;
        return true;
    }
    // The length check allows exactly one character for each index: "view.m21" is row 2, column 1,
    // while "view.m3a" gives column 49 and is rejected.
    if (StartsWith(name, "view.m") && name.size() == 8) {
        const int row = name[6] - '0', column = name[7] - '0';
        if (row < 0 || row > 3 || column < 0 || column > 3)
            return false;
        out = Element(v.view, row, column);
        return true;
    }
    if (!StartsWith(name, "camera."))
        return false;
    // The camera's world matrix: row 0 its right, row 1 its down, row 2 its forward axis and
    // row 3 its position.
    const Matrix4 world = MatrixInverse(v.view);
    const std::string_view p = name.substr(7);
    // Row 1 points down, so it is negated to give the up axis.
    const Vector4 up{-world.r[1].x, -world.r[1].y, -world.r[1].z, 0};
    const Vector4& forward = world.r[2];
    if (p == "yaw") {
        // The heading of forward in the x-y plane, from -180 to 180 degrees: forward (0, 1, 0)
        // gives 90.
        out = std::atan2(forward.y, forward.x) * kDegrees;
        return true;
    }
    if (p == "pitch") {
        // Dividing z by the length gives the angle above the x-y plane even when forward is not
        // unit length: forward (1, 0, 1) gives z/len 0.707 and 45 degrees; the clamp keeps
        // rounding from pushing asin past 1.
        const double len = std::sqrt(double{forward.x} * forward.x + double{forward.y} * forward.y +
                                     double{forward.z} * forward.z);
        out = std::asin(std::clamp(forward.z / len, -1.0, 1.0)) * kDegrees;
        return true;
    }
    if (StartsWith(p, "right."))
        return Axis(world.r[0], p.substr(6), out);
    if (StartsWith(p, "up."))
        return Axis(up, p.substr(3), out);
    if (StartsWith(p, "forward."))
        return Axis(forward, p.substr(8), out);
    // Any other suffix is read as x, y or z of the position row.
    return Axis(world.r[3], p, out);
}

// The inverse of the view matrix is the camera's world matrix, whose row 3 is its position.
Vector4 CameraPosition(const ViewState& v) {
    return MatrixInverse(v.view).r[3];
}

// The move between the two camera positions, dotted with an axis row of the starting camera: going
// from (0, 0, 0) to (3, 4, 0) with a starting forward of (1, 0, 0) gives forward travel 3.
bool TravelQuantity(const ViewState& from, const ViewState& to, std::string_view axis,
                    double& out) {
    const Matrix4 start = MatrixInverse(from.view);
    const Vector4 end = CameraPosition(to);
    const double d[3] = {double{end.x} - start.r[3].x, double{end.y} - start.r[3].y,
                         double{end.z} - start.r[3].z};
    const auto along = [&](const Vector4& a, double sign) {
        out = sign * (d[0] * a.x + d[1] * a.y + d[2] * a.z);
        return true;
    };
    if (axis == "right")
        return along(start.r[0], 1);
    if (axis == "up")
        return along(start.r[1], -1); // row 1 is the down axis
    if (axis == "forward")
        return along(start.r[2], 1);
    return false;
}

// Stops at the first failing command; a scenario line gives "file:12: why (text)", and a command
// from the command line, whose line is 0, gives "text: why".
bool ScenarioRunner::run(const std::vector<Command>& commands, const std::string& file,
                         std::string& error) {
    for (const Command& c : commands) {
        std::string why;
        if (!execute(c, why)) {
            error = (c.line > 0 ? file + ":" + std::to_string(c.line) : c.text) + ": " + why +
                    (c.line > 0 ? " (" + c.text + ")" : "");
            return false;
        }
    }
    return true;
}

// One overload per CommandBody alternative; std::visit needs every alternative handled, so a new
// command type will not compile until it gets an overload here.
bool ScenarioRunner::execute(const Command& c, std::string& error) {
    struct Visitor {
        ScenarioRunner& r;
        std::string& error;
        // A log file sends the frames through logFrames; otherwise they run in one call or, with
        // an expectation, one at a time.
        bool operator()(const cmd::Frames& f) {
            if (!f.log.empty())
                return r.logFrames(f, error);
            if (!f.each) {
                r.runFrames(f.count);
                return true;
            }
            // Frames count from 1 in the message, as in "after frame 3 of 10: expectation failed:
            // ...", and the frames after a failure are not run.
            for (unsigned i = 1; i <= f.count; ++i) {
                r.runFrames(1);
                if (!r.expectCompare(*f.each, error)) {
                    error = "after frame " + std::to_string(i) + " of " + std::to_string(f.count) +
                            ": " + error;
                    return false;
                }
            }
            return true;
        }
        bool operator()(const cmd::Key& k) { return r.key(k, error); }
        bool operator()(const cmd::Type& t) {
            // One character message for each byte of the text, all sent before any further frame
            // runs.
            for (const char ch : t.text)
                r.host_.send(CharMessage(ch));
            return true;
        }
        bool operator()(const cmd::Mouse& m) { return r.mouse(m, error); }
        bool operator()(const cmd::Reset& reset) {
            return r.host_.resetDevice(reset.width, reset.height, error);
        }
        bool operator()(const cmd::Device& d) { return r.host_.changeDevice(d, error); }
        bool operator()(const cmd::World& w) {
            r.host_.holdWorld(w.held);
            return true;
        }
        bool operator()(const cmd::Screenshot& s) { return r.host_.screenshot(s.path, error); }
        bool operator()(const cmd::Snapshot& s) {
            // A second snapshot of the same name replaces the first; the whole ViewState, view
            // matrix and fov, is kept.
            r.snapshots_[s.name] = r.host_.view();
            return true;
        }
        bool operator()(const cmd::Measure& m) { return r.measure(m, error); }
        bool operator()(const cmd::Set& s) { return WriteHostValue(s.target, s.value, error); }
        bool operator()(const cmd::ExpectCompare& e) { return r.expectCompare(e, error); }
        bool operator()(const cmd::ExpectView& e) { return r.expectView(e, error); }
        bool operator()(const cmd::ExpectFile& e) { return r.expectFile(e, error); }
        bool operator()(const cmd::ExpectMemory& e) { return r.expectMemory(e, error); }
    };
    return std::visit(Visitor{*this, error}, c.body);
}

void ScenarioRunner::runFrames(unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        // Repeats that fell due since the last frame arrive as one message with their count,
        // as they do when a program reads its queue less often than the keyboard repeats.
        for (HeldKey& k : held_) {
            std::uint16_t repeats = 0;
            // The small slack keeps a repeat due at exactly the elapsed time from being lost to
            // rounding in the summed frame times.
            while (k.elapsed + 1e-9 >= k.nextRepeat) {
                ++repeats;
                k.nextRepeat += kKeyRepeatInterval;
            }
            if (repeats > 0)
                host_.send(KeyDownMessage(k.vk, k.scan, repeats, true));
        }
        host_.runFrame();
        for (HeldKey& k : held_)
            k.elapsed += frameTime_;
    }
}

// The first step is measured from where the camera was before the measure began.
bool ScenarioRunner::measure(const cmd::Measure& m, std::string& error) {
    std::string lines = "# frame step x y z\n";
    Steps steps{INFINITY, 0, 0};
    Vector4 before = CameraPosition(host_.view());
    for (unsigned k = 1; k <= m.frames; ++k) {
        runFrames(1);
        const Vector4 now = CameraPosition(host_.view());
        const double dx = double{now.x} - before.x, dy = double{now.y} - before.y,
                     dz = double{now.z} - before.z;
        const double step = std::sqrt(dx * dx + dy * dy + dz * dz);
        steps.min = std::min(steps.min, step);
        steps.max = std::max(steps.max, step);
        // Adding each step divided by the count leaves the mean once all frames have run: steps 1,
        // 2 and 3 give 1/3 + 2/3 + 3/3 = 2; with 0 frames the loop never divides.
        steps.mean += step / m.frames;
        lines += std::to_string(k) + ' ' + Number(step) + ' ' + Number(now.x) + ' ' +
                 Number(now.y) + ' ' + Number(now.z) + '\n';
        before = now;
    }
    measures_[m.name] = steps;
    return m.path.empty() || WriteLines(m.path, lines, error);
}

// The log is built in memory and written only after the last frame, one line per frame.
bool ScenarioRunner::logFrames(const cmd::Frames& f, std::string& error) {
    std::string lines = "# frame clock car.x car.y car.z fov view (row by row)\n";
    // A quantity the host does not have is logged as NaN.
    const auto quantity = [this](std::string_view name) {
        double v = std::nan("");
        return host_.quantity(name, v) ? v : std::nan("");
    };
    for (unsigned k = 1; k <= f.count; ++k) {
        runFrames(1);
        char clock[32];
        // Seventeen significant digits print a double so it reads back unchanged, so clock values
        // from consecutive frames stay distinct in the file.
        std::snprintf(clock, sizeof clock, "%.17g", quantity("world.time"));
        const ViewState v = host_.view();
        lines += std::to_string(k) + ' ' + clock;
        for (const char* car : {"car.x", "car.y", "car.z"})
            lines += ' ' + Number(quantity(car));
        lines += ' ' + Number(v.fovDegrees);
        // Row by row: i = 6 is row 1, column 2.
        for (int i = 0; i < 16; ++i)
            lines += ' ' + Number(Element(v.view, i / 4, i % 4));
        lines += '\n';
    }
    return WriteLines(f.log, lines, error);
}

// A key can be held only once; a release needs it held, and a press or hold fails while it is
// held.
bool ScenarioRunner::key(const cmd::Key& k, std::string& error) {
    const auto it =
        std::find_if(held_.begin(), held_.end(), [&](const HeldKey& h) { return h.vk == k.vk; });
    const bool isHeld = it != held_.end();
    if (k.action == cmd::KeyAction::Release) {
        if (!isHeld) {
            error = "the key is not held";
            return false;
        }
        // The release sends the scan code saved when the key was held.
        host_.send(KeyUpMessage(k.vk, it->scan));
        held_.erase(it);
        return true;
    }
    if (isHeld) {
        error = "the key is held already";
        return false;
    }
    const std::uint8_t scan = host_.scanCode(k.vk);
    host_.send(KeyDownMessage(k.vk, scan, 1, false));
    if (k.action == cmd::KeyAction::Press)
        host_.send(KeyUpMessage(k.vk, scan));
    else
        held_.push_back({k.vk, scan, 0.0, kKeyRepeatDelay});
    return true;
}

// The cursor move, sent with the current button state, comes before the button check, so a
// rejected down or up still leaves the cursor moved.
bool ScenarioRunner::mouse(const cmd::Mouse& m, std::string& error) {
    if (m.moves) {
        mouseKnown_ = true;
        mouseX_ = m.x;
        mouseY_ = m.y;
        host_.moveCursor(m.x, m.y);
        host_.send(MouseMessage(msg::MouseMove, m.x, m.y, leftDown_));
    } else if (!mouseKnown_) {
        error = "no mouse position yet: give X Y";
        return false;
    }
    const bool down = m.action == cmd::MouseAction::Down || m.action == cmd::MouseAction::Click;
    const bool up = m.action == cmd::MouseAction::Up || m.action == cmd::MouseAction::Click;
    if (down && leftDown_) {
        error = "the left button is down already";
        return false;
    }
    if (m.action == cmd::MouseAction::Up && !leftDown_) {
        error = "the left button is not down";
        return false;
    }
    if (down) {
        leftDown_ = true;
        host_.send(MouseMessage(msg::LButtonDown, mouseX_, mouseY_, true));
    }
    if (up) {
        leftDown_ = false;
        host_.send(MouseMessage(msg::LButtonUp, mouseX_, mouseY_, false));
    }
    return true;
}

// "screen.x" (or y): where the snapshot's camera position landed in the last picture;
// "spot.RRGGBB.x" (or y): the middle of the pixels of that colour around there. NaN when there
// is no such place.
bool ScenarioRunner::placeQuantity(const ViewState& snapshot, std::string_view name, double& out) {
    const bool spot = StartsWith(name, "spot.");
    std::uint32_t rgb = 0;
    if (spot) {
        // "spot.ff0000.x" yields hex "ff0000" and the suffix "x"; the checks demand six
        // characters, all parsed as hex, followed by a dot.
        const std::string hex(name.substr(5, 6));
        char* end = nullptr;
        rgb = static_cast<std::uint32_t>(std::strtoul(hex.c_str(), &end, 16));
        if (hex.size() != 6 || *end != '\0' || name.size() < 12 || name[11] != '.')
            return false;
        name = name.substr(12);
    } else if (StartsWith(name, "screen.")) {
        name = name.substr(7);
    } else {
        return false;
    }
    if (name != "x" && name != "y")
        return false;
    // The snapshot's camera position is projected into the last picture; if it is off screen, x
    // and y stay NaN.
    const Vector4 at = MatrixInverse(snapshot.view).r[3];
    double x = std::nan(""), y = std::nan("");
    // For a spot, colourSpot looks within kSpotRadius of the projected point and overwrites x and
    // y; if it finds nothing, both become NaN.
    if (host_.onScreen({at.x, at.y, at.z}, x, y) && spot &&
        !host_.colourSpot(x, y, kSpotRadius, rgb, x, y))
        x = y = std::nan("");
    // Returns true even with NaN, so the name counts as known and the comparison sees NaN.
    out = name == "x" ? x : y;
    return true;
}

// Order of lookup: for "NAME.rest", a measure named NAME answers step.min, step.max, step.mean and
// step.spread; then a snapshot named NAME answers travel, view and place quantities; anything left
// tries the whole name on the current view and then on the host.
bool ScenarioRunner::namedQuantity(std::string_view name, double& out) {
    const std::size_t dot = name.find('.');
    if (dot != std::string_view::npos) {
        const auto measured = measures_.find(name.substr(0, dot));
        if (measured != measures_.end()) {
            const Steps& s = measured->second;
            const std::string_view rest = name.substr(dot + 1);
            // spread: how far apart the shortest and the longest step are, for the mean.
            const double* value = rest == "step.min"    ? &s.min
                                  : rest == "step.max"  ? &s.max
                                  : rest == "step.mean" ? &s.mean
                                                        : nullptr;
            if (value || rest == "step.spread") {
                // Spread example: steps from 0.9 to 1.1 with a mean of 1.0 give 0.2.
                out = value ? *value : (s.max - s.min) / s.mean;
                return true;
            }
        }
        const auto snapshot = snapshots_.find(name.substr(0, dot));
        if (snapshot != snapshots_.end()) {
            const std::string_view rest = name.substr(dot + 1);
            if (StartsWith(rest, "travel."))
                return TravelQuantity(snapshot->second, host_.view(), rest.substr(7), out);
            if (ViewQuantity(snapshot->second, rest, out) ||
                placeQuantity(snapshot->second, rest, out))
                return true;
        }
    }
    // Also reached by names with a dot that match no measure or snapshot, such as "camera.x" or
    // "car.x".
    return ViewQuantity(host_.view(), name, out) || host_.quantity(name, out);
}

bool ScenarioRunner::value(const Operand& o, double& out, std::string& error) {
    switch (o.kind) {
    case Operand::Kind::Number:
        out = o.number;
        return true;
    case Operand::Kind::Host:
        return ReadHostValue(o.host, out, error);
    case Operand::Kind::Quantity:
        if (namedQuantity(o.name, out))
            return true;
        error = "unknown quantity '" + o.name + "'";
        return false;
    }
    return false;
}

// The tolerance travels into Compare with the operator.
bool ScenarioRunner::expectCompare(const cmd::ExpectCompare& e, std::string& error) {
    double a = 0, b = 0;
    if (!value(e.left, a, error) || !value(e.right, b, error))
        return false;
    if (Compare(a, e.op, b, e.tolerance))
        return true;
    error = "expectation failed: " + e.left.name + " is " + Number(a);
    // The right side's value is added only when it is not a plain number, which would just repeat
    // itself: "camera.z is 12.5, start.camera.z is 10".
    if (e.right.kind != Operand::Kind::Number)
        error += ", " + e.right.name + " is " + Number(b);
    return false;
}

// The expected matrix comes from the 16 numbers or from the named snapshot; the test uses the
// largest absolute difference over all elements.
bool ScenarioRunner::expectView(const cmd::ExpectView& e, std::string& error) {
    Matrix4 expected{};
    if (e.snapshot.empty()) {
        for (int i = 0; i < 16; ++i)
            (&expected.r[i / 4].x)[i % 4] = e.matrix[static_cast<std::size_t>(i)];
    } else {
        const auto it = snapshots_.find(e.snapshot);
        if (it == snapshots_.end()) {
            error = "no snapshot named '" + e.snapshot + "'";
            return false;
        }
        expected = it->second.view;
    }
    const Matrix4 view = host_.view().view;
    double largest = 0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const double d = std::fabs(double{Element(view, r, c)} - Element(expected, r, c));
            // Once an element gives NaN, largest stays NaN: std::max returns its first argument
            // when the comparison with NaN is false.
            largest = std::isnan(d) ? d : std::max(largest, d);
        }
    // == passes when the largest difference is at most the tolerance and != when it is above it:
    // with the default 1e-4, a difference of 5e-5 passes ==.
    if (Compare(largest, e.op == CompareOp::Equal ? CompareOp::LessEqual : CompareOp::Greater,
                e.tolerance, 0))
        return true;
    error = "expectation failed: the view differs by " + Number(largest) + "; it is";
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            error += ' ';
            error += Number(Element(view, r, c));
        }
    return false;
}

bool ScenarioRunner::expectFile(const cmd::ExpectFile& e, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const bool exists = fs::is_regular_file(e.path, ec);
    using Check = cmd::ExpectFile::Check;
    // Missing asks whether anything exists at the path, so a folder counts as present; the other
    // checks need a regular file.
    if (e.check == Check::Missing) {
        if (!fs::exists(e.path, ec))
            return true;
        error = "expectation failed: " + e.path + " exists";
        return false;
    }
    if (!exists) {
        error = "expectation failed: no file " + e.path;
        return false;
    }
    if (e.check == Check::Exists)
        return true;
    const double size = static_cast<double>(fs::file_size(e.path, ec));
    if (e.check == Check::Size) {
        if (Compare(size, e.op, e.size, 0))
            return true;
        error = "expectation failed: " + e.path + " has " + Number(size) + " bytes";
        return false;
    }
    // Reads as many bytes as expected from the offset; a file that ends first shrinks the buffer
    // to what was read, so the comparison fails and the message shows it: offset 10 in a 12-byte
    // file, expecting 4 bytes, reads 2.
    std::vector<std::uint8_t> bytes(e.bytes.size());
    std::ifstream in(e.path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(e.offset));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    if (bytes == e.bytes)
        return true;
    error = "expectation failed: " + e.path + " holds [" + HexBytes(bytes.data(), bytes.size()) +
            "] at offset " + std::to_string(e.offset);
    return false;
}

// Both addresses are resolved for e.size bytes before those bytes are compared.
bool ScenarioRunner::expectMemory(const cmd::ExpectMemory& e, std::string& error) {
    HostAddr a = 0, b = 0;
    if (!ResolveAddress(e.left, e.size, a, error) || !ResolveAddress(e.right, e.size, b, error))
        return false;
    const bool same = std::memcmp(HostPtr(a), HostPtr(b), e.size) == 0;
    // == passes when the bytes match; any other operator passes when they differ.
    if (same == (e.op == CompareOp::Equal))
        return true;
    error = std::string("expectation failed: the ") + std::to_string(e.size) + " bytes are " +
            (same ? "the same" : "different");
    return false;
}

} // namespace vantor::standin
