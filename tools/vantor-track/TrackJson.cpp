#include "TrackJson.h"

#include "FloatText.h"
#include "NodeText.h"
#include "TextEncoding.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace vantor::tool {

namespace {

constexpr std::uint32_t kQuietNaN = 0x7FC00000;

// ---- Writing.

char* WriteText(char* p, std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

// A value's text: a float's (with its scratch), or at most 16 characters ("NaN:0x7FC00001" and
// its quotes).
constexpr std::size_t kNumberRoom = kFloatTextCapacity;
static_assert(kNumberRoom >= 16);

char* WriteNumber(char* p, const float& v) {
    if (std::isfinite(v))
        return WriteFloat(p, v);
    const auto bits = std::bit_cast<std::uint32_t>(v);
    if (std::isinf(v))
        return WriteText(p, bits >> 31 ? "\"-Infinity\"" : "\"Infinity\"");
    if (bits == kQuietNaN)
        return WriteText(p, "\"NaN\"");
    p = WriteText(p, "\"NaN:0x");
    for (int shift = 28; shift >= 0; shift -= 4)
        *p++ = "0123456789ABCDEF"[(bits >> shift) & 0xF];
    *p++ = '"';
    return p;
}

// ---- Reading: the text comes in blocks; each number is converted once, from its own digits.

struct Position {
    std::uint64_t line = 1, column = 1;
};

// The JSON text, a block at a time, with the line and column of the next byte. The bytes of a
// token being kept stay in the buffer, which grows only for a token longer than a block.
class JsonSource {
public:
    JsonSource(InputFile& in, std::size_t blockSize)
        : in_(in), capacity_(std::max<std::size_t>(blockSize, 1)), buffer_(new char[capacity_]) {}

    // The next byte, or -1 at the end of the text.
    int peek() {
        if (pos_ == end_ && !fill())
            return -1;
        return static_cast<unsigned char>(buffer_[pos_]);
    }
    // Past the byte peek returned (never a line break: space() takes those).
    void next() { ++pos_; }
    void space() {
        for (;;) {
            const int c = peek();
            if (c == '\n') {
                ++line_;
                lineStart_ = base_ + pos_ + 1;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                return;
            }
            ++pos_;
        }
    }
    Position position() const { return {line_, base_ + pos_ - lineStart_ + 1}; }

    // Past the bytes up to the next quote, backslash or control character that are already in
    // the buffer, appended to out.
    void takePlain(std::string& out) {
        const char* begin = buffer_.get() + pos_;
        const char* end = buffer_.get() + end_;
        const char* p = begin;
        while (p != end && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20)
            ++p;
        out.append(begin, p);
        pos_ += static_cast<std::size_t>(p - begin);
    }

    // Past the digits already in the buffer; how many.
    std::size_t takeDigits() {
        const std::size_t from = pos_;
        while (pos_ != end_ && buffer_[pos_] >= '0' && buffer_[pos_] <= '9')
            ++pos_;
        return pos_ - from;
    }

    void keep() { kept_ = pos_; }
    std::string_view kept() const { return {buffer_.get() + kept_, pos_ - kept_}; }
    void release() { kept_ = kNone; }

private:
    static constexpr std::size_t kNone = SIZE_MAX;

    bool fill() {
        if (atEnd_)
            return false;
        const std::size_t from = kept_ == kNone ? pos_ : kept_;
        std::memmove(buffer_.get(), buffer_.get() + from, end_ - from);
        base_ += from;
        pos_ -= from;
        end_ -= from;
        if (kept_ != kNone)
            kept_ = 0;
        if (end_ == capacity_) { // a kept token fills the block
            std::unique_ptr<char[]> larger(new char[2 * capacity_]);
            std::memcpy(larger.get(), buffer_.get(), end_);
            buffer_ = std::move(larger);
            capacity_ *= 2;
        }
        const std::size_t got = in_.read(buffer_.get() + end_, capacity_ - end_);
        end_ += got;
        atEnd_ = got == 0;
        return got > 0;
    }

    InputFile& in_;
    std::size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0, end_ = 0;
    std::size_t kept_ = kNone;
    std::uint64_t base_ = 0; // offset in the text of buffer_[0]
    std::uint64_t line_ = 1, lineStart_ = 0;
    bool atEnd_ = false;
};

enum class Kind { Null, Bool, Number, String, Array, Object };

const char* KindName(Kind k) {
    switch (k) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return "true or false";
    case Kind::Number:
        return "a number";
    case Kind::String:
        return "a string";
    case Kind::Array:
        return "an array";
    case Kind::Object:
        return "an object";
    }
    return "?";
}

// A value just begun: a scalar has been read whole (a number's token or a string's value in the
// reader's text), an array or object only up to its opening bracket.
struct Value {
    Kind kind = Kind::Null;
    Position at;
};

std::string At(Position at) {
    return "line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ": ";
}

// What a fault is about, put into words only when there is a fault.
struct Where {
    const char* name = nullptr; // "the track", "mode" or "nodes"; null for a node
    std::size_t node = 0;
    const char* field = nullptr; // a node's field
    int item = -1;               // an item of the field's array

    std::string text() const {
        if (name)
            return name;
        // Appended piece by piece: "[" + std::string&& draws a false -Wrestrict from GCC 12.
        std::string s = "nodes[";
        s += std::to_string(node);
        s += ']';
        if (field) {
            s += '.';
            s += field;
        }
        if (item >= 0) {
            s += '[';
            s += std::to_string(item);
            s += ']';
        }
        return s;
    }
    Where withField(const char* f) const { return {name, node, f, -1}; }
    Where withItem(int k) const { return {name, node, field, k}; }
};

// The first fault found, by rank: a lower rank wins, and so does the earlier of equal ranks.
struct Fault {
    int rank = INT_MAX;
    std::string message;

    bool found() const { return rank != INT_MAX; }
    void offer(int rank_, Position at, const Where& where, const std::string& what) {
        if (rank_ < rank) {
            rank = rank_;
            message = At(at) + where.text() + ": " + what;
        }
    }
    void offer(int rank_, const Fault& inner) {
        if (inner.found() && rank_ < rank) {
            rank = rank_;
            message = inner.message;
        }
    }
};

// Ranks of the track's faults: as if the whole text were read before anything is checked.
enum TrackRank {
    kTrackKeyFault,
    kTrackMissingKey,
    kTrackModeFault,
    kTrackNodesFault,
    kTrackNodeFault
};
// Ranks within a node: its keys, a missing key, then each field in the order of kNodeKeys.
enum NodeRank { kNodeKeyFault, kNodeMissingKey, kNodeFirstField };

constexpr std::string_view kNodeKeys[] = {"number",      "position", "orientation",
                                          "fieldOfView", "time",     "speed"};
constexpr int kNodeKeyCount = 6;

int NodeKeyIndex(std::string_view key) {
    for (int k = 0; k < kNodeKeyCount; ++k)
        if (key == kNodeKeys[k]) // lengths first: one comparison of bytes for most keys
            return k;
    return -1;
}

const Where kTheTrack{"the track"};

class TrackReader {
public:
    TrackReader(InputFile& in, std::size_t blockSize) : src_(in, blockSize) {}

    bool read(CameraTrack& track, std::string& error) {
        const bool ok = document(track);
        if (!ok)
            error = error_;
        else if (fault_.found())
            error = fault_.message;
        return ok && !fault_.found();
    }

private:
    static constexpr int kMaxDepth = 32;

    JsonSource src_;
    std::string text_;       // the last string's value
    std::string_view token_; // the last number's token, until the text is read further
    std::string key_;
    std::string error_;
    Fault fault_;

    // ---- Syntax: a fault here ends the reading at once.

    bool fail(const std::string& what) { return failAt(src_.position(), what); }
    bool failAt(Position at, const std::string& what) {
        error_ = At(at) + what;
        return false;
    }

    bool begin(int depth, Value& v) {
        src_.space();
        if (depth > kMaxDepth)
            return fail("nested too deeply");
        v.at = src_.position();
        switch (src_.peek()) {
        case '{':
            v.kind = Kind::Object;
            src_.next();
            return true;
        case '[':
            v.kind = Kind::Array;
            src_.next();
            return true;
        case '"':
            v.kind = Kind::String;
            return string(text_);
        case 't':
            v.kind = Kind::Bool;
            return literal("true", v.at);
        case 'f':
            v.kind = Kind::Bool;
            return literal("false", v.at);
        case 'n':
            v.kind = Kind::Null;
            return literal("null", v.at);
        default:
            v.kind = Kind::Number;
            return number();
        }
    }

    // The rest of a value whose content does not matter (after its fault, if any, is noted).
    bool skipRest(const Value& v, int depth) {
        bool more = false;
        if (v.kind == Kind::Array) {
            more = arrayStart();
            while (more) {
                Value item;
                if (!begin(depth + 1, item) || !skipRest(item, depth + 1) || !arrayNext(more))
                    return false;
            }
        } else if (v.kind == Kind::Object) {
            more = objectStart();
            while (more) {
                Value member;
                if (!memberKey() || !begin(depth + 1, member) || !skipRest(member, depth + 1) ||
                    !objectNext(more))
                    return false;
            }
        }
        return true;
    }

    // After an opening bracket: whether an item (a member) comes before the closing one.
    bool containerStart(char close) {
        src_.space();
        const bool more = src_.peek() != close;
        if (!more)
            src_.next();
        return more;
    }
    // After an item: a comma (more to come) or the closing bracket.
    bool containerNext(char close, bool& more) {
        src_.space();
        const int c = src_.peek();
        if (c != ',' && c != close)
            return fail(std::string("expected ',' or '") + close + "'");
        src_.next();
        more = c == ',';
        return true;
    }
    bool objectStart() { return containerStart('}'); }
    bool objectNext(bool& more) { return containerNext('}', more); }
    bool arrayStart() { return containerStart(']'); }
    bool arrayNext(bool& more) { return containerNext(']', more); }
    // The next member's key into key_, up to its value.
    bool memberKey() {
        src_.space();
        if (src_.peek() != '"')
            return fail("expected a key in double quotes");
        if (!string(key_))
            return false;
        src_.space();
        if (src_.peek() != ':')
            return fail("expected ':' after the key");
        src_.next();
        return true;
    }
    bool literal(std::string_view word, Position at) {
        for (const char c : word) {
            if (src_.peek() != static_cast<unsigned char>(c))
                return failAt(at, "expected a value");
            src_.next();
        }
        return true;
    }

    static int HexDigit(int c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    bool string(std::string& out) {
        out.clear();
        src_.next(); // "
        for (;;) {
            src_.takePlain(out);
            const int c = src_.peek();
            if (c < 0)
                return fail("unterminated string");
            if (c == '"') {
                src_.next();
                return true;
            }
            if (c < 0x20)
                return fail("control character in a string");
            src_.next();
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            const int e = src_.peek();
            if (e < 0)
                return fail("unterminated string");
            src_.next();
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += static_cast<char>(e);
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
                    const int d = HexDigit(src_.peek());
                    if (d < 0)
                        return fail("bad \\u escape");
                    code = code * 16 + static_cast<unsigned>(d);
                    src_.next();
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

    static bool IsDigit(int c) { return c >= '0' && c <= '9'; }

    bool digits() {
        bool any = false;
        while (IsDigit(src_.peek())) {
            src_.takeDigits();
            any = true;
        }
        return any;
    }

    // The token is checked against the JSON grammar; token_ shows it in the buffer until the
    // text is read further.
    bool number() {
        src_.keep();
        const bool ok = numberToken();
        token_ = src_.kept();
        src_.release();
        return ok;
    }
    bool numberToken() {
        bool sign = false;
        if (src_.peek() == '-') {
            src_.next();
            sign = true;
        }
        if (src_.peek() == '0')
            src_.next();
        else if (!digits())
            return fail(sign ? "expected a digit" : "expected a value");
        if (src_.peek() == '.') {
            src_.next();
            if (!digits())
                return fail("expected a digit after '.'");
        }
        if (src_.peek() == 'e' || src_.peek() == 'E') {
            src_.next();
            if (src_.peek() == '+' || src_.peek() == '-')
                src_.next();
            if (!digits())
                return fail("expected a digit in the exponent");
        }
        return true;
    }

    // ---- The track's fields: a fault is noted with its rank and reading goes on.

    void integer(const Value& v, int rank, const Where& where, std::int32_t& out, Fault& fault) {
        if (v.kind != Kind::Number)
            return fault.offer(rank, v.at, where,
                               std::string("expected a whole number, found ") + KindName(v.kind));
        const char* end = token_.data() + token_.size();
        const auto r = std::from_chars(token_.data(), end, out);
        if (r.ec == std::errc::result_out_of_range)
            fault.offer(rank, v.at, where, std::string(token_) + " does not fit 32 bits");
        else if (r.ec != std::errc() || r.ptr != end)
            fault.offer(rank, v.at, where, "expected a whole number, found " + std::string(token_));
    }

    void real(const Value& v, int rank, const Where& where, float& out, Fault& fault) {
        if (v.kind == Kind::String) {
            if (text_ == "Infinity" || text_ == "-Infinity") {
                out = text_[0] == '-' ? -INFINITY : INFINITY;
                return;
            }
            std::uint32_t bits = kQuietNaN;
            const std::string_view prefix = "NaN:0x";
            if (text_.compare(0, prefix.size(), prefix) == 0) {
                const char* begin = text_.data() + prefix.size();
                const char* end = text_.data() + text_.size();
                const auto r = std::from_chars(begin, end, bits, 16);
                if (r.ec != std::errc() || r.ptr != end || begin == end ||
                    !std::isnan(std::bit_cast<float>(bits)))
                    return fault.offer(rank, v.at, where,
                                       "\"" + text_ + "\" is not the bits of a NaN");
            } else if (text_ != "NaN") {
                return fault.offer(rank, v.at, where,
                                   "expected a number, found the string \"" + text_ + "\"");
            }
            out = std::bit_cast<float>(bits);
            return;
        }
        if (v.kind != Kind::Number)
            return fault.offer(rank, v.at, where,
                               std::string("expected a number, found ") + KindName(v.kind));
        const char* end = token_.data() + token_.size();
        const auto r = std::from_chars(token_.data(), end, out);
        if (r.ec == std::errc::result_out_of_range)
            fault.offer(rank, v.at, where, std::string(token_) + " is out of the float range");
        else if (r.ec != std::errc() || r.ptr != end)
            fault.offer(rank, v.at, where, "expected a number, found " + std::string(token_));
    }

    // An array of exactly count numbers; its length is checked before its items.
    bool reals(const Value& v, int depth, int rank, const Where& where, float* const* out,
               int count, Fault& fault) {
        const auto wrongLength = [&] {
            fault.offer(rank, v.at, where,
                        "expected an array of " + std::to_string(count) + " numbers");
        };
        if (v.kind != Kind::Array) {
            wrongLength();
            return skipRest(v, depth);
        }
        Fault items;
        int n = 0;
        bool more = arrayStart();
        for (; more; ++n) {
            Value item;
            if (!begin(depth + 1, item))
                return false;
            if (n < count)
                real(item, n, where.withItem(n), *out[n], items);
            if (!skipRest(item, depth + 1) || !arrayNext(more))
                return false;
        }
        if (n != count)
            wrongLength();
        else
            fault.offer(rank, items);
        return true;
    }

    bool node(const Value& v, std::size_t index, CameraNode& n) {
        const Where where{nullptr, index};
        if (v.kind != Kind::Object) {
            fault_.offer(kTrackNodeFault, v.at, where,
                         std::string("expected an object, found ") + KindName(v.kind));
            return skipRest(v, 2);
        }
        Fault fault;
        bool seen[kNodeKeyCount] = {};
        // Where each field's values go: position and orientation are the first seven floats.
        const auto floats = NodeFloats(n);
        float* const* const position = floats.data();
        float* const* const orientation = floats.data() + 3;
        float* const single[] = {nullptr, nullptr, nullptr, floats[7], floats[8], floats[9]};
        bool more = objectStart();
        while (more) {
            Value m;
            if (!memberKey() || !begin(3, m))
                return false;
            const int key = NodeKeyIndex(key_);
            bool ok = true;
            if (key < 0 || seen[key]) {
                fault.offer(kNodeKeyFault, m.at, where,
                            key < 0 ? "unknown key \"" + key_ + "\""
                                    : "key \"" + key_ + "\" appears twice");
                ok = skipRest(m, 3);
            } else {
                seen[key] = true;
                const int rank = kNodeFirstField + key;
                const Where field = where.withField(kNodeKeys[key].data());
                if (key == 0) {
                    integer(m, rank, field, n.number, fault);
                    ok = skipRest(m, 3);
                } else if (key == 1) {
                    ok = reals(m, 3, rank, field, position, 3, fault);
                } else if (key == 2) {
                    ok = reals(m, 3, rank, field, orientation, 4, fault);
                } else {
                    real(m, rank, field, *single[key], fault);
                    ok = skipRest(m, 3);
                }
            }
            if (!ok || !objectNext(more))
                return false;
        }
        for (int key = 0; key < kNodeKeyCount; ++key)
            if (!seen[key]) {
                fault.offer(kNodeMissingKey, v.at, where,
                            "missing key \"" + std::string(kNodeKeys[key]) + "\"");
                break;
            }
        fault_.offer(kTrackNodeFault, fault);
        return true;
    }

    bool nodes(CameraTrack& track) {
        bool more = arrayStart();
        for (std::size_t index = 0; more; ++index) {
            Value v;
            if (!begin(2, v) || !node(v, index, track.nodes.append()) || !arrayNext(more))
                return false;
        }
        return true;
    }

    bool trackObject(const Value& root, CameraTrack& track) {
        bool haveMode = false, haveNodes = false;
        bool more = objectStart();
        while (more) {
            Value m;
            if (!memberKey() || !begin(1, m))
                return false;
            bool ok = true;
            if (key_ == "mode" && !haveMode) {
                haveMode = true;
                integer(m, kTrackModeFault, Where{"mode"}, track.mode, fault_);
                ok = skipRest(m, 1);
            } else if (key_ == "nodes" && !haveNodes) {
                haveNodes = true;
                if (m.kind == Kind::Array) {
                    ok = nodes(track);
                } else {
                    fault_.offer(kTrackNodesFault, m.at, Where{"nodes"}, "expected an array");
                    ok = skipRest(m, 1);
                }
            } else {
                const bool known = key_ == "mode" || key_ == "nodes";
                fault_.offer(kTrackKeyFault, m.at, kTheTrack,
                             known ? "key \"" + key_ + "\" appears twice"
                                   : "unknown key \"" + key_ + "\"");
                ok = skipRest(m, 1);
            }
            if (!ok || !objectNext(more))
                return false;
        }
        if (!haveMode)
            fault_.offer(kTrackMissingKey, root.at, kTheTrack, "missing key \"mode\"");
        else if (!haveNodes)
            fault_.offer(kTrackMissingKey, root.at, kTheTrack, "missing key \"nodes\"");
        return true;
    }

    bool document(CameraTrack& track) {
        Value root;
        if (!begin(0, root))
            return false;
        bool ok;
        if (root.kind == Kind::Object) {
            ok = trackObject(root, track);
        } else {
            fault_.offer(kTrackKeyFault, root.at, kTheTrack,
                         std::string("expected an object, found ") + KindName(root.kind));
            ok = skipRest(root, 0);
        }
        if (!ok)
            return false;
        src_.space();
        return src_.peek() < 0 || fail("unexpected text after the JSON value");
    }
};

} // namespace

void WriteTrackJson(const CameraTrack& track, TextOutput& out) {
    static constexpr TextPiece kPieces[12] = {"\n  {\"number\": ",
                                              ", \"position\": [",
                                              ", ",
                                              ", ",
                                              "], \"orientation\": [",
                                              ", ",
                                              ", ",
                                              ", ",
                                              "], \"fieldOfView\": ",
                                              ", \"time\": ",
                                              ", \"speed\": ",
                                              "}"};
    out.append("{\"mode\": " + std::to_string(track.mode) + ", \"nodes\": [");
    const CameraNode* first = track.nodes.empty() ? nullptr : track.nodes[0];
    WriteNodesText(track.nodes, 1 + NodeTextRoom(kNumberRoom), out,
                   [first](char* p, const CameraNode& node) {
                       if (&node != first)
                           *p++ = ',';
                       return WriteNodeText(p, node, kPieces, WriteNumber);
                   });
    out.append(first ? "\n]}\n" : "]}\n");
}

bool ReadTrackJson(InputFile& in, CameraTrack& track, std::string& error, std::size_t blockSize) {
    Utf8Input text(in);
    const bool read = TrackReader(text, blockSize).read(track, error);
    if (!text.error().empty()) // the text was cut short there: that is the fault to name
        error = text.error();
    return read && text.error().empty();
}

} // namespace vantor::tool
