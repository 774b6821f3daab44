/*
 * Writes a camera track as JSON text and reads such text back into a track. Writing builds each
 * node's text from fixed pieces and WriteNumber, which gives floats that JSON cannot hold a string
 * form. Reading passes the input through Utf8Input into a JsonLexer, and TrackReader walks the
 * document top down: a syntax error stops it at once, while a wrong value only becomes a Fault
 * with a rank, and reading goes on to the end. A Fault keeps the lowest rank it is offered, and
 * the first of equal ranks, so the fault reported follows the TrackRank order, not the order of
 * the text.
 */
#include "TrackJson.h"

#include "FloatText.h"
#include "JsonLexer.h"
#include "NodeText.h"
#include "TextEncoding.h"

#include "tracks/TrackFocus.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vantor::tool {

namespace {

constexpr std::uint32_t kQuietNaN = 0x7FC00000;

// ---- Writing.

char* WriteText(char* p, std::string_view text) {
    // No terminator is written; the caller's buffer must have room for the text, and the returned
    // pointer is where the next text goes.
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

// A value's text: a float's (with its scratch), or at most 16 characters ("NaN:0x7FC00001" and
// its quotes).
constexpr std::size_t kNumberRoom = kFloatTextCapacity;
// The longest non-finite form is the quoted "NaN:0x" with eight hex digits: 7 + 8 + 1 = 16
// characters.
static_assert(kNumberRoom >= 16);

// Finite values go to WriteFloat; infinities are chosen by the sign bit; a NaN with exactly
// kQuietNaN's bits is written as "NaN", and any other NaN keeps its bits, so a negative NaN with
// otherwise the same bits comes out as "NaN:0xFFC00000" and reads back unchanged.
char* WriteNumber(char* p, const float& v) {
    if (std::isfinite(v))
        return WriteFloat(p, v);
    const auto bits = std::bit_cast<std::uint32_t>(v);
    if (std::isinf(v))
        return WriteText(p, bits >> 31 ? "\"-Infinity\"" : "\"Infinity\"");
    if (bits == kQuietNaN)
        return WriteText(p, "\"NaN\"");
    p = WriteText(p, "\"NaN:0x");
    // Eight hex digits, most significant first, leading zeros included, so every bit of the float
    // is in the text.
    for (int shift = 28; shift >= 0; shift -= 4)
        *p++ = "0123456789ABCDEF"[(bits >> shift) & 0xF];
    *p++ = '"';
    return p;
}

// ---- Reading: the lexer gives the values; each number is converted once, from its own digits.

// What a fault is about, put into words only when there is a fault.
struct Where {
    const char* name = nullptr; // "the track", "mode" or "nodes"; null for a node
    std::size_t node = 0;
    const char* field = nullptr; // a node's field
    int item = -1;               // an item of the field's array

    // A named place is returned as it stands; otherwise node 3, field "position", item 1 gives
    // "nodes[3].position[1]".
    std::string text() const {
        if (name)
            return name;
        // Appended piece by piece: GCC 12 warns falsely about "text" + std::string&&.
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
    // A new field starts with no item chosen, so the item is reset to -1.
    Where withField(const char* f) const { return {name, node, f, -1}; }
    Where withItem(int k) const { return {name, node, field, k}; }
};

// The first fault found, by rank: a lower rank wins, and so does the earlier of equal ranks.
struct Fault {
    // INT_MAX means nothing found yet, since every real rank is lower.
    int rank = INT_MAX;
    std::string message;

    bool found() const { return rank != INT_MAX; }
    // Only a strictly lower rank replaces the kept fault, so a later fault of equal rank never
    // displaces an earlier one; the message is built only when it wins.
    void offer(int rank_, Position at, const Where& where, const std::string& what) {
        if (rank_ < rank) {
            rank = rank_;
            message = At(at) + where.text() + ": " + what;
        }
    }
    // Takes an inner Fault's message whole under the outer rank: the inner ranking has already
    // chosen among its own faults, and this rank places that choice against the rest of the track.
    void offer(int rank_, const Fault& inner) {
        if (inner.found() && rank_ < rank) {
            rank = rank_;
            message = inner.message;
        }
    }
};

// Ranks of the track's faults: as if the whole text were read before anything is checked.
enum TrackRank {
    // Lower comes first: a wrong key in the track object outranks a missing key, which outranks
    // faults in mode, motion, focus, nodes and then any node.
    kTrackKeyFault,
    kTrackMissingKey,
    kTrackModeFault,
    kTrackMotionFault,
    kTrackFocusFault,
    kTrackNodesFault,
    kTrackNodeFault
};

// The motion options by their JSON keys; only those that are on are written.
struct MotionKey {
    std::string_view key;
    bool MotionOptions::*option;
};
// This order is also the order in which WriteTrackJson writes the options.
constexpr MotionKey kMotionKeys[] = {{"shortestRotation", &MotionOptions::shortestRotation},
                                     {"evenSpeed", &MotionOptions::evenSpeed},
                                     {"easeInOut", &MotionOptions::easeInOut}};
// Ranks within a node: its keys, a missing key, then each field in the order of kNodeKeys.
enum NodeRank { kNodeKeyFault, kNodeMissingKey, kNodeFirstField };

// A key's index here is its NodeRank offset from kNodeFirstField; the first six are required, and
// "focus" at index 6 depends on the track.
constexpr std::string_view kNodeKeys[] = {"number", "position", "orientation", "fieldOfView",
                                          "time",   "speed",    "focus"};
constexpr int kNodeKeyCount = 7;
// Every node has these; "focus" only, and then every node, when the track says "focus": true.
constexpr int kRequiredNodeKeys = 6;
constexpr int kFocusKey = 6;

// Returns -1 for a key not in kNodeKeys.
int NodeKeyIndex(std::string_view key) {
    for (int k = 0; k < kNodeKeyCount; ++k)
        if (key == kNodeKeys[k]) // lengths first: one comparison of bytes for most keys
            return k;
    return -1;
}

const Where kTheTrack{"the track"};

class TrackReader {
public:
    TrackReader(InputFile& in, std::size_t blockSize) : json_(in, blockSize) {}

    // A false from document is the lexer's syntax or read error and takes precedence over any
    // Fault; otherwise the lowest-ranked Fault, if one was offered, is the error.
    bool read(CameraTrack& track, std::string& error) {
        const bool ok = document(track);
        if (!ok)
            error = json_.error();
        else if (fault_.found())
            error = fault_.message;
        return ok && !fault_.found();
    }

private:
    JsonLexer json_;
    Fault fault_;
    // Nodes with and without "focus": the first of each, to name it if the track says otherwise.
    struct FirstNode {
        bool found = false;
        std::size_t index = 0;
        Position at{};
        // Only the first call is kept; later nodes are ignored.
        void note(std::size_t k, Position where) {
            if (!found)
                *this = {true, k, where};
        }
    };
    FirstNode firstWithFocus_, firstWithoutFocus_;

    // ---- The track's fields: a fault is noted with its rank and reading goes on.

    void integer(const Value& v, int rank, const Where& where, std::int32_t& out, Fault& fault) {
        // Only a Number is parsed, and from_chars must use all of its digits: "1.5" stops at '.',
        // and "1e3" at 'e', so both are refused as not whole, while "3000000000" is out of range.
        if (v.kind != Kind::Number)
            return fault.offer(rank, v.at, where,
                               std::string("expected a whole number, found ") + KindName(v.kind));
        const std::string_view token = json_.token();
        const char* end = token.data() + token.size();
        const auto r = std::from_chars(token.data(), end, out);
        if (r.ec == std::errc::result_out_of_range)
            fault.offer(rank, v.at, where, std::string(token) + " does not fit 32 bits");
        else if (r.ec != std::errc() || r.ptr != end)
            fault.offer(rank, v.at, where, "expected a whole number, found " + std::string(token));
    }

    void real(const Value& v, int rank, const Where& where, float& out, Fault& fault) {
        // A string is taken only in the forms WriteNumber writes: "Infinity", "-Infinity", "NaN"
        // for kQuietNaN, or "NaN:0x" with hex bits.
        if (v.kind == Kind::String) {
            const std::string& text = json_.text();
            if (text == "Infinity" || text == "-Infinity") {
                out = text[0] == '-' ? -INFINITY : INFINITY;
                return;
            }
            std::uint32_t bits = kQuietNaN;
            const std::string_view prefix = "NaN:0x";
            if (text.compare(0, prefix.size(), prefix) == 0) {
                const char* begin = text.data() + prefix.size();
                const char* end = text.data() + text.size();
                const auto r = std::from_chars(begin, end, bits, 16);
                // An empty, non-hex or over-long digit run is refused, and so are bits that parse
                // but are not a NaN, such as those of an infinity.
                if (r.ec != std::errc() || r.ptr != end || begin == end ||
                    !std::isnan(std::bit_cast<float>(bits)))
                    return fault.offer(rank, v.at, where,
                                       "\"" + text + "\" is not the bits of a NaN");
            } else if (text != "NaN") {
                return fault.offer(rank, v.at, where,
                                   "expected a number, found the string \"" + text + "\"");
            }
            out = std::bit_cast<float>(bits);
            return;
        }
        if (v.kind != Kind::Number)
            return fault.offer(rank, v.at, where,
                               std::string("expected a number, found ") + KindName(v.kind));
        const std::string_view token = json_.token();
        const char* end = token.data() + token.size();
        // The float is parsed from its own digits, so "1e39" is reported as out of the float range
        // instead of becoming infinity.
        const auto r = std::from_chars(token.data(), end, out);
        if (r.ec == std::errc::result_out_of_range)
            fault.offer(rank, v.at, where, std::string(token) + " is out of the float range");
        else if (r.ec != std::errc() || r.ptr != end)
            fault.offer(rank, v.at, where, "expected a number, found " + std::string(token));
    }

    // An array of exactly count numbers; its length is checked before its items.
    bool reals(const Value& v, int depth, int rank, const Where& where, float* const* out,
               int count, Fault& fault) {
        const auto wrongLength = [&] {
            fault.offer(rank, v.at, where,
                        "expected an array of " + std::to_string(count) + " numbers");
        };
        // Anything other than an array is skipped whole, so reading goes on after it.
        if (v.kind != Kind::Array) {
            wrongLength();
            return json_.skipRest(v, depth);
        }
        // Item faults are collected separately, ranked by item index so the first bad item wins,
        // and they count only when the length is right.
        Fault items;
        int n = 0;
        bool more = json_.arrayStart();
        // Every item is read to keep the lexer in step, but only the first count are stored: five
        // numbers for "position" fill all three floats and then report the wrong length.
        for (; more; ++n) {
            Value item;
            if (!json_.begin(depth + 1, item))
                return false;
            if (n < count)
                real(item, n, where.withItem(n), *out[n], items);
            if (!json_.skipRest(item, depth + 1) || !json_.arrayNext(more))
                return false;
        }
        if (n != count)
            wrongLength();
        else
            fault.offer(rank, items);
        return true;
    }

    // The node's faults are collected in a local Fault ranked by NodeRank and offered to fault_ as
    // one kTrackNodeFault, so the first node with a fault wins, and within it the fault of lowest
    // rank.
    bool node(const Value& v, std::size_t index, CameraNode& n, std::vector<DofValues>& focus) {
        const Where where{nullptr, index};
        if (v.kind != Kind::Object) {
            fault_.offer(kTrackNodeFault, v.at, where,
                         std::string("expected an object, found ") + KindName(v.kind));
            // Depth 2 is a node inside the track's "nodes" array; its members are at depth 3.
            return json_.skipRest(v, 2);
        }
        Fault fault;
        bool seen[kNodeKeyCount] = {};
        // Where each field's values go: position and orientation are the first seven floats.
        const auto floats = NodeFloats(n);
        float* const* const position = floats.data();
        float* const* const orientation = floats.data() + 3;
        // The slot is indexed by key: fieldOfView (3), time (4) and speed (5) take floats 7, 8 and
        // 9, and the null slots belong to keys that take other branches.
        float* const single[] = {nullptr, nullptr, nullptr, floats[7], floats[8], floats[9]};
        bool more = json_.objectStart();
        while (more) {
            Value m;
            if (!json_.memberKey() || !json_.begin(3, m))
                return false;
            const int key = NodeKeyIndex(json_.key());
            bool ok = true;
            // An unknown or repeated key is skipped; on a repeat, the first value stays.
            if (key < 0 || seen[key]) {
                fault.offer(kNodeKeyFault, m.at, where,
                            key < 0 ? "unknown key \"" + json_.key() + "\""
                                    : "key \"" + json_.key() + "\" appears twice");
                ok = json_.skipRest(m, 3);
            } else {
                seen[key] = true;
                // Faults follow kNodeKeys order, not text order: "time", key 4, ranks 6, below the
                // 7 of "speed" even when speed comes first in the text.
                const int rank = kNodeFirstField + key;
                const Where field = where.withField(kNodeKeys[key].data());
                if (key == 0) {
                    integer(m, rank, field, n.number, fault);
                    // integer and real only look at the current token, so skipRest is still needed
                    // to move past the value, above all when it is an array or an object.
                    ok = json_.skipRest(m, 3);
                } else if (key == 1) {
                    ok = reals(m, 3, rank, field, position, 3, fault);
                } else if (key == 2) {
                    ok = reals(m, 3, rank, field, orientation, 4, fault);
                } else if (key == kFocusKey) {
                    DofValues values;
                    ok = reals(m, 3, rank, field, DofFloats(values).data(), 5, fault);
                    // Kept only while every node before had its own: else the track is refused.
                    if (focus.size() == index)
                        focus.push_back(values);
                    firstWithFocus_.note(index, m.at);
                } else {
                    real(m, rank, field, *single[key], fault);
                    ok = json_.skipRest(m, 3);
                }
            }
            if (!ok || !json_.objectNext(more))
                return false;
        }
        // Noted whatever the track says, because its "focus" key may come after "nodes";
        // trackObject decides at the end which of the two first nodes is the fault.
        if (!seen[kFocusKey])
            firstWithoutFocus_.note(index, v.at);
        // All missing keys share one rank, so only the first in kNodeKeys order could ever win;
        // the break spares building the rest.
        for (int key = 0; key < kRequiredNodeKeys; ++key)
            if (!seen[key]) {
                fault.offer(kNodeMissingKey, v.at, where,
                            "missing key \"" + std::string(kNodeKeys[key]) + "\"");
                break;
            }
        fault_.offer(kTrackNodeFault, fault);
        return true;
    }

    // {"evenSpeed": true, ...}: each known option at most once, true or false.
    bool motion(const Value& v, MotionOptions& options) {
        // Every motion fault has rank 0, so the first one in the text is the one reported.
        const Where where{"motion"};
        if (v.kind != Kind::Object) {
            fault_.offer(kTrackMotionFault, v.at, where,
                         std::string("expected an object, found ") + KindName(v.kind));
            return json_.skipRest(v, 1);
        }
        Fault fault;
        bool seen[std::size(kMotionKeys)] = {};
        bool more = json_.objectStart();
        while (more) {
            Value m;
            if (!json_.memberKey() || !json_.begin(2, m))
                return false;
            const auto known =
                std::find_if(std::begin(kMotionKeys), std::end(kMotionKeys),
                             [&](const MotionKey& k) { return k.key == json_.key(); });
            const std::size_t index = static_cast<std::size_t>(known - std::begin(kMotionKeys));
            if (known == std::end(kMotionKeys))
                fault.offer(0, m.at, where, "unknown option \"" + json_.key() + "\"");
            else if (seen[index])
                fault.offer(0, m.at, where, "option \"" + json_.key() + "\" appears twice");
            else if (m.kind != Kind::Bool)
                fault.offer(0, m.at, where,
                            "option \"" + json_.key() + "\": expected true or false, found " +
                                KindName(m.kind));
            else
                options.*(known->option) = m.truth;
            // A known key is marked even when its value is not a bool, so a second copy is
            // reported as a repeat.
            if (known != std::end(kMotionKeys))
                seen[index] = true;
            if (!json_.skipRest(m, 2) || !json_.objectNext(more))
                return false;
        }
        fault_.offer(kTrackMotionFault, fault);
        return true;
    }

    // append() provides the slot each node is read into, so a node's index is its place in
    // track.nodes and in the text.
    bool nodes(CameraTrack& track) {
        bool more = json_.arrayStart();
        for (std::size_t index = 0; more; ++index) {
            Value v;
            if (!json_.begin(2, v) || !node(v, index, track.nodes.append(), track.focus) ||
                !json_.arrayNext(more))
                return false;
        }
        return true;
    }

    bool trackObject(const Value& root, CameraTrack& track) {
        bool haveMode = false, haveMotion = false, haveFocus = false, haveNodes = false;
        bool more = json_.objectStart();
        while (more) {
            Value m;
            if (!json_.memberKey() || !json_.begin(1, m))
                return false;
            bool ok = true;
            // A key already seen falls through to the last branch and is reported as a repeat, and
            // its value is skipped, so the first value stays.
            if (json_.key() == "mode" && !haveMode) {
                haveMode = true;
                integer(m, kTrackModeFault, Where{"mode"}, track.mode, fault_);
                ok = json_.skipRest(m, 1);
            } else if (json_.key() == "motion" && !haveMotion) {
                haveMotion = true;
                ok = motion(m, track.motion);
            } else if (json_.key() == "focus" && !haveFocus) {
                haveFocus = true;
                // A value that is not a bool leaves focusOn as it was.
                if (m.kind == Kind::Bool)
                    track.focusOn = m.truth;
                else
                    fault_.offer(kTrackFocusFault, m.at, Where{"focus"},
                                 std::string("expected true or false, found ") + KindName(m.kind));
                ok = json_.skipRest(m, 1);
            } else if (json_.key() == "nodes" && !haveNodes) {
                haveNodes = true;
                if (m.kind == Kind::Array) {
                    ok = nodes(track);
                } else {
                    fault_.offer(kTrackNodesFault, m.at, Where{"nodes"}, "expected an array");
                    ok = json_.skipRest(m, 1);
                }
            } else {
                // Mode and nodes are required; motion and focus are optional and may be missing.
                const bool known = json_.key() == "mode" || json_.key() == "motion" ||
                                   json_.key() == "focus" || json_.key() == "nodes";
                fault_.offer(kTrackKeyFault, m.at, kTheTrack,
                             known ? "key \"" + json_.key() + "\" appears twice"
                                   : "unknown key \"" + json_.key() + "\"");
                ok = json_.skipRest(m, 1);
            }
            if (!ok || !json_.objectNext(more))
                return false;
        }
        // Focus values on every node or on none, as the track says.
        if (track.focusOn && firstWithoutFocus_.found)
            fault_.offer(kTrackNodeFault, firstWithoutFocus_.at,
                         Where{nullptr, firstWithoutFocus_.index},
                         "missing key \"focus\" (the track says \"focus\": true)");
        else if (!track.focusOn && firstWithFocus_.found)
            fault_.offer(kTrackNodeFault, firstWithFocus_.at, Where{nullptr, firstWithFocus_.index},
                         "key \"focus\" on a node of a track without \"focus\": true");
        // With focus off, the values gathered from nodes are dropped, so the track carries focus
        // only when it says so.
        if (!track.focusOn)
            track.focus.clear();
        // Only one missing key is named, "mode" before "nodes"; both have the same rank, so only
        // the first offer can win anyway.
        if (!haveMode)
            fault_.offer(kTrackMissingKey, root.at, kTheTrack, "missing key \"mode\"");
        else if (!haveNodes)
            fault_.offer(kTrackMissingKey, root.at, kTheTrack, "missing key \"nodes\"");
        return true;
    }

    // Depth 0 is the root value; after it, json_.end() is the last check, and a false from it is
    // an error of the lexer like any other.
    bool document(CameraTrack& track) {
        Value root;
        if (!json_.begin(0, root))
            return false;
        bool ok;
        if (root.kind == Kind::Object) {
            ok = trackObject(root, track);
        } else {
            // A root that is not an object ranks with the track's key faults, the lowest rank, so
            // nothing else found in it displaces it.
            fault_.offer(kTrackKeyFault, root.at, kTheTrack,
                         std::string("expected an object, found ") + KindName(root.kind));
            ok = json_.skipRest(root, 0);
        }
        if (!ok)
            return false;
        return json_.end();
    }
};

} // namespace

void WriteTrackJson(const CameraTrack& track, TextOutput& out) {
    // The pieces go around a node's eleven values (number, three position floats, four orientation
    // floats, fieldOfView, time, speed), so each node starts on its own line.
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
    std::string head = "{\"mode\": " + std::to_string(track.mode);
    if (track.motion.any()) {
        // The first option on opens the object and each one after it gets ", ": with evenSpeed and
        // easeInOut on, this gives , "motion": {"evenSpeed": true, "easeInOut": true}.
        const char* separator = ", \"motion\": {";
        for (const MotionKey& k : kMotionKeys)
            if (track.motion.*(k.option)) {
                head += separator;
                head += '"';
                head += k.key;
                head += "\": true";
                separator = ", ";
            }
        head += '}';
    }
    const bool focus = CarriesFocus(track);
    if (focus)
        head += ", \"focus\": true";
    out.append(head + ", \"nodes\": [");
    // Every node other than the first is written with a leading comma, so the first node's address
    // decides where none goes.
    const CameraNode* first = track.nodes.empty() ? nullptr : track.nodes[0];
    if (!focus) {
        // One character of room is added for that comma.
        WriteNodesText(track.nodes, 1 + NodeTextRoom(kNumberRoom), out,
                       [first](char* p, const CameraNode& node) {
                           if (&node != first)
                               *p++ = ',';
                           return WriteNodeText(p, node, kPieces, WriteNumber);
                       });
    } else {
        // These pieces close the node with "]}", so the node text before them is written without
        // its own closing piece.
        static constexpr TextPiece kFocusPieces[6] = {
            ", \"focus\": [", ", ", ", ", ", ", ", ", "]}"};
        WriteNodesText(track.nodes, 1 + NodeTextRoom(kNumberRoom) + FocusTextRoom(kNumberRoom), out,
                       [first, &track](char* p, const CameraNode& node, std::size_t k) {
                           if (&node != first)
                               *p++ = ',';
                           p = WriteNodeText(p, node, kPieces, WriteNumber, false);
                           return WriteFocusText(p, track.focus[k], kFocusPieces, WriteNumber);
                       });
    }
    // Each node starts on a new line, so a non-empty array closes on a line of its own, while an
    // empty track gives "nodes": []}.
    out.append(first ? "\n]}\n" : "]}\n");
}

bool ReadTrackJson(InputFile& in, CameraTrack& track, std::string& error, std::size_t blockSize) {
    // The reader sees UTF-8 only; Utf8Input removes a byte-order mark or converts UTF-16 while it
    // is read.
    Utf8Input text(in);
    const bool read = TrackReader(text, blockSize).read(track, error);
    // Text cut short by a conversion fault is that fault, once the reader has come to the cut;
    // a reader that stopped before it names its own.
    if (text.endReached() && !text.error().empty()) {
        error = text.error();
        return false;
    }
    return read;
}

} // namespace vantor::tool
