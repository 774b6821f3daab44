#include "TrackJson.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace vantor::tool {

namespace {

constexpr std::uint32_t kQuietNaN = 0x7FC00000;

// ---- Reading: a small JSON parser that keeps number tokens as text, so each float is
// converted once, straight from its decimal form.

struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    std::string text; // a number's token or a string's value
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;
    int line = 1, column = 1;
};

const char* KindName(Json::Kind k) {
    switch (k) {
    case Json::Kind::Null:
        return "null";
    case Json::Kind::Bool:
        return "true or false";
    case Json::Kind::Number:
        return "a number";
    case Json::Kind::String:
        return "a string";
    case Json::Kind::Array:
        return "an array";
    case Json::Kind::Object:
        return "an object";
    }
    return "?";
}

class Parser {
public:
    explicit Parser(std::string_view s) : s_(s) {}

    bool document(Json& out) {
        space();
        if (!value(out, 0))
            return false;
        space();
        return pos_ == s_.size() || fail("unexpected text after the JSON value");
    }
    const std::string& error() const { return error_; }

private:
    static constexpr int kMaxDepth = 32;
    std::string_view s_;
    std::size_t pos_ = 0;
    int line_ = 1, column_ = 1;
    std::string error_;

    bool fail(const std::string& what) {
        error_ =
            "line " + std::to_string(line_) + ", column " + std::to_string(column_) + ": " + what;
        return false;
    }
    bool atEnd() const { return pos_ >= s_.size(); }
    char peek() const { return atEnd() ? '\0' : s_[pos_]; }
    void advance() {
        if (s_[pos_++] == '\n') {
            ++line_;
            column_ = 1;
        } else {
            ++column_;
        }
    }
    void space() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            advance();
    }
    bool literal(std::string_view word) {
        if (s_.substr(pos_, word.size()) != word)
            return fail("expected a value");
        for (std::size_t k = 0; k < word.size(); ++k)
            advance();
        return true;
    }

    bool value(Json& out, int depth) {
        if (depth > kMaxDepth)
            return fail("nested too deeply");
        out.line = line_;
        out.column = column_;
        switch (peek()) {
        case '{':
            return object(out, depth);
        case '[':
            return array(out, depth);
        case '"':
            out.kind = Json::Kind::String;
            return string(out.text);
        case 't':
            out.kind = Json::Kind::Bool;
            return literal("true");
        case 'f':
            out.kind = Json::Kind::Bool;
            return literal("false");
        case 'n':
            out.kind = Json::Kind::Null;
            return literal("null");
        default:
            out.kind = Json::Kind::Number;
            return number(out.text);
        }
    }

    bool object(Json& out, int depth) {
        out.kind = Json::Kind::Object;
        advance(); // {
        space();
        if (peek() == '}') {
            advance();
            return true;
        }
        for (;;) {
            space();
            if (peek() != '"')
                return fail("expected a key in double quotes");
            std::string key;
            if (!string(key))
                return false;
            space();
            if (peek() != ':')
                return fail("expected ':' after the key");
            advance();
            space();
            Json v;
            if (!value(v, depth + 1))
                return false;
            out.members.emplace_back(std::move(key), std::move(v));
            space();
            if (peek() == ',') {
                advance();
                continue;
            }
            if (peek() == '}') {
                advance();
                return true;
            }
            return fail("expected ',' or '}'");
        }
    }

    bool array(Json& out, int depth) {
        out.kind = Json::Kind::Array;
        advance(); // [
        space();
        if (peek() == ']') {
            advance();
            return true;
        }
        for (;;) {
            space();
            Json v;
            if (!value(v, depth + 1))
                return false;
            out.items.push_back(std::move(v));
            space();
            if (peek() == ',') {
                advance();
                continue;
            }
            if (peek() == ']') {
                advance();
                return true;
            }
            return fail("expected ',' or ']'");
        }
    }

    static int HexDigit(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    bool string(std::string& out) {
        advance(); // "
        for (;;) {
            if (atEnd())
                return fail("unterminated string");
            const char c = peek();
            if (c == '"') {
                advance();
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                return fail("control character in a string");
            advance();
            if (c != '\\') {
                out += c;
                continue;
            }
            if (atEnd())
                return fail("unterminated string");
            const char e = peek();
            advance();
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                unsigned code = 0;
                for (int k = 0; k < 4; ++k) {
                    const int d = HexDigit(peek());
                    if (atEnd() || d < 0)
                        return fail("bad \\u escape");
                    code = code * 16 + static_cast<unsigned>(d);
                    advance();
                }
                // Keys and special values are ASCII; anything else only has to survive.
                if (code < 0x80) {
                    out += static_cast<char>(code);
                } else if (code < 0x800) {
                    out += static_cast<char>(0xC0 | (code >> 6));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                } else {
                    out += static_cast<char>(0xE0 | (code >> 12));
                    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                }
                break;
            }
            default:
                return fail("bad escape in a string");
            }
        }
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    bool number(std::string& out) {
        const std::size_t start = pos_;
        const auto digits = [&] {
            if (!IsDigit(peek()))
                return false;
            while (IsDigit(peek()))
                advance();
            return true;
        };
        if (peek() == '-')
            advance();
        if (peek() == '0')
            advance();
        else if (!digits())
            return fail(pos_ == start ? "expected a value" : "expected a digit");
        if (peek() == '.') {
            advance();
            if (!digits())
                return fail("expected a digit after '.'");
        }
        if (peek() == 'e' || peek() == 'E') {
            advance();
            if (peek() == '+' || peek() == '-')
                advance();
            if (!digits())
                return fail("expected a digit in the exponent");
        }
        out.assign(s_.substr(start, pos_ - start));
        return true;
    }
};

// ---- From the JSON value to the track, with errors that name the field.

struct Fields {
    std::string& error;

    bool fail(const Json& at, const std::string& where, const std::string& what) {
        error = "line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ": " +
                where + ": " + what;
        return false;
    }

    bool integer(const Json& v, const std::string& where, std::int32_t& out) {
        if (v.kind != Json::Kind::Number)
            return fail(v, where,
                        std::string("expected a whole number, found ") + KindName(v.kind));
        const char* end = v.text.data() + v.text.size();
        const auto r = std::from_chars(v.text.data(), end, out);
        if (r.ec == std::errc::result_out_of_range)
            return fail(v, where, v.text + " does not fit 32 bits");
        if (r.ec != std::errc() || r.ptr != end)
            return fail(v, where, "expected a whole number, found " + v.text);
        return true;
    }

    bool real(const Json& v, const std::string& where, float& out) {
        if (v.kind == Json::Kind::String) {
            if (v.text == "Infinity" || v.text == "-Infinity") {
                out = v.text[0] == '-' ? -INFINITY : INFINITY;
                return true;
            }
            std::uint32_t bits = kQuietNaN;
            const std::string_view prefix = "NaN:0x";
            if (v.text.compare(0, prefix.size(), prefix) == 0) {
                const char* begin = v.text.data() + prefix.size();
                const char* end = v.text.data() + v.text.size();
                const auto r = std::from_chars(begin, end, bits, 16);
                if (r.ec != std::errc() || r.ptr != end || begin == end ||
                    !std::isnan(std::bit_cast<float>(bits)))
                    return fail(v, where, "\"" + v.text + "\" is not the bits of a NaN");
            } else if (v.text != "NaN") {
                return fail(v, where, "expected a number, found the string \"" + v.text + "\"");
            }
            out = std::bit_cast<float>(bits);
            return true;
        }
        if (v.kind != Json::Kind::Number)
            return fail(v, where, std::string("expected a number, found ") + KindName(v.kind));
        const char* end = v.text.data() + v.text.size();
        const auto r = std::from_chars(v.text.data(), end, out);
        if (r.ec == std::errc::result_out_of_range)
            return fail(v, where, v.text + " is out of the float range");
        if (r.ec != std::errc() || r.ptr != end)
            return fail(v, where, "expected a number, found " + v.text);
        return true;
    }

    template <std::size_t N> bool reals(const Json& v, const std::string& where, float* out) {
        if (v.kind != Json::Kind::Array || v.items.size() != N)
            return fail(v, where, "expected an array of " + std::to_string(N) + " numbers");
        for (std::size_t k = 0; k < N; ++k)
            if (!real(v.items[k], where + "[" + std::to_string(k) + "]", out[k]))
                return false;
        return true;
    }

    // Looks up every expected key once; any other key, or a repeated one, is an error.
    bool members(const Json& v, const std::string& where,
                 std::initializer_list<std::pair<const char*, const Json**>> keys) {
        if (v.kind != Json::Kind::Object)
            return fail(v, where, std::string("expected an object, found ") + KindName(v.kind));
        for (const auto& [key, slot] : keys)
            *slot = nullptr;
        for (const auto& [name, value] : v.members) {
            const Json** slot = nullptr;
            for (const auto& [key, s] : keys)
                if (name == key)
                    slot = s;
            if (!slot)
                return fail(value, where, "unknown key \"" + name + "\"");
            if (*slot)
                return fail(value, where, "key \"" + name + "\" appears twice");
            *slot = &value;
        }
        for (const auto& [key, slot] : keys)
            if (!*slot)
                return fail(v, where, std::string("missing key \"") + key + "\"");
        return true;
    }

    bool node(const Json& v, const std::string& where, CameraNode& n) {
        const Json *number, *position, *orientation, *fov, *time, *speed;
        if (!members(v, where,
                     {{"number", &number},
                      {"position", &position},
                      {"orientation", &orientation},
                      {"fieldOfView", &fov},
                      {"time", &time},
                      {"speed", &speed}}))
            return false;
        float p[3], q[4];
        if (!integer(*number, where + ".number", n.number) ||
            !reals<3>(*position, where + ".position", p) ||
            !reals<4>(*orientation, where + ".orientation", q) ||
            !real(*fov, where + ".fieldOfView", n.fieldOfView) ||
            !real(*time, where + ".time", n.time) || !real(*speed, where + ".speed", n.speed))
            return false;
        n.position = {p[0], p[1], p[2]};
        n.orientation = {q[0], q[1], q[2], q[3]};
        return true;
    }
};

void AppendNumber(std::string& out, float v) {
    if (std::isfinite(v)) {
        out += FloatText(v);
        return;
    }
    out += '"';
    if (std::isinf(v)) {
        out += v < 0 ? "-Infinity" : "Infinity";
    } else if (std::bit_cast<std::uint32_t>(v) == kQuietNaN) {
        out += "NaN";
    } else {
        char bits[24];
        std::snprintf(bits, sizeof bits, "NaN:0x%08X",
                      static_cast<unsigned>(std::bit_cast<std::uint32_t>(v)));
        out += bits;
    }
    out += '"';
}

} // namespace

std::string FloatText(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v); // shortest form that reads back
    return std::string(buf, r.ptr);
}

std::string TrackToJson(const CameraTrack& track) {
    std::string out = "{\"mode\": " + std::to_string(track.mode) + ", \"nodes\": [";
    bool first = true;
    for (const auto& node : track.nodes) {
        const CameraNode& n = *node;
        out += first ? "\n  " : ",\n  ";
        first = false;
        out += "{\"number\": " + std::to_string(n.number) + ", \"position\": [";
        const float p[] = {n.position.x, n.position.y, n.position.z};
        const float q[] = {n.orientation.x, n.orientation.y, n.orientation.z, n.orientation.w};
        for (std::size_t k = 0; k < 3; ++k) {
            out += k ? ", " : "";
            AppendNumber(out, p[k]);
        }
        out += "], \"orientation\": [";
        for (std::size_t k = 0; k < 4; ++k) {
            out += k ? ", " : "";
            AppendNumber(out, q[k]);
        }
        out += "], \"fieldOfView\": ";
        AppendNumber(out, n.fieldOfView);
        out += ", \"time\": ";
        AppendNumber(out, n.time);
        out += ", \"speed\": ";
        AppendNumber(out, n.speed);
        out += "}";
    }
    out += first ? "]}\n" : "\n]}\n";
    return out;
}

bool TrackFromJson(std::string_view text, CameraTrack& track, std::string& error) {
    Json root;
    Parser parser(text);
    if (!parser.document(root)) {
        error = parser.error();
        return false;
    }
    Fields f{error};
    const Json *mode, *nodes;
    if (!f.members(root, "the track", {{"mode", &mode}, {"nodes", &nodes}}) ||
        !f.integer(*mode, "mode", track.mode))
        return false;
    if (nodes->kind != Json::Kind::Array)
        return f.fail(*nodes, "nodes", "expected an array");
    for (std::size_t k = 0; k < nodes->items.size(); ++k) {
        if (!f.node(nodes->items[k], "nodes[" + std::to_string(k) + "]", track.nodes.append()))
            return false;
    }
    return true;
}

} // namespace vantor::tool
