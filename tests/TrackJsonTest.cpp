// Reading a track from JSON text that arrives in blocks: where the blocks end changes nothing,
// and of several faults the one reported is the one a reader of the whole text would name
// first (syntax anywhere, then the track's keys, its mode, its nodes in order).
#include "tools/vantor-track/TrackJson.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/TrackJsonText.h"
#include "tracks/TrackFileFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace vantor::tool {
namespace {

// Tests a reader that builds a camera track from JSON text, which it takes from an in-memory file
// in blocks of a chosen size. A helper reads the text and, only when reading succeeds, encodes the
// track to its file bytes, so two reads are compared by those bytes rather than field by field.
// The tests check several things: the block size never changes the track or the error text; every
// float's bits survive writing the track out as text and reading it back; motion options and focus
// values are written only when on; and of several faults, the error names the one met first in a
// fixed reading order, prefixed by the line and column of the offending value.
struct Result {
    // What ReadTrackJson returned; when false, bytes stays empty and error holds the message.
    bool ok;
    std::string error;
    std::vector<std::uint8_t> bytes; // the track file it gives
};

// Reads json in blocks of blockSize bytes, the reader's own size unless a test forces smaller
// ones; a failed read leaves bytes empty, so it never compares equal to a good track's bytes.
Result Read(const std::string& json, std::size_t blockSize = kJsonBlockSize) {
    test::MemoryInputFile in(json);
    CameraTrack track;
    Result r;
    r.ok = ReadTrackJson(in, track, r.error, blockSize);
    if (r.ok)
        r.bytes = EncodeTrack(track);
    return r;
}

// The six keys every node needs, all valid, 105 characters long; tests splice it inside braces and
// add or repeat keys after it to make faults.
const std::string kNode = "\"number\": 1, \"position\": [1, 2, 3], \"orientation\": [0, 0, 0, 1], "
                          "\"fieldOfView\": 45, \"time\": 5, \"speed\": 1";

TEST(TrackJson, WhereTheBlocksEndChangesNothing) {
    // Line breaks of both kinds, escapes in keys, a number far longer than the small blocks,
    // special values as strings, signed zero.
    const std::string good =
        "{\r\n\t\"mo\\u0064e\": 2,\n \"nodes\": [\n"
        "  {\"number\": -7, \"position\": [0.1000000000000000000000000000000000000000000000000001, "
        "-0, 1e-45],\n   \"orientation\": [\"NaN:0xFFC00001\", \"Infinity\", \"-Infinity\", "
        "\"NaN\"], \"fieldOfView\": 45.5, \"time\": 1E+2, \"speed\": 3.4028235e38},\n"
        "  {" +
        kNode + "}\n]}\n";
    CameraTrack track;
    test::MemoryInputFile in(good);
    std::string error;
    // The first read uses the default block size and serves as the reference the block loop
    // compares against.
    ASSERT_TRUE(ReadTrackJson(in, track, error));
    ASSERT_EQ(track.nodes.size(), 2u);
    EXPECT_EQ(track.mode, 2);
    EXPECT_EQ(track.nodes[0]->number, -7);
    // The long decimal rounds to the same float as 0.1f; its digits run across many one-byte
    // blocks and must still make one number.
    EXPECT_EQ(track.nodes[0]->position.x, 0.1f);
    // "-0" must keep its sign bit, which equality with 0 could not show.
    EXPECT_TRUE(std::signbit(track.nodes[0]->position.y));
    // NaN never equals itself, so the payload carried in the string is checked through its bits.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(track.nodes[0]->orientation.x), 0xFFC00001u);
    // An uppercase exponent with a sign: 1E+2 reads as 100.
    EXPECT_EQ(track.nodes[0]->time, 100.0f);
    const std::vector<std::uint8_t> bytes = EncodeTrack(track);

    // A fault on the fourth line, after line breaks that fall in later blocks.
    const std::string bad = "{\"mode\": 0,\n\"nodes\": [\n {" + kNode + "},\n  {" + kNode +
                            ", \"extra\": [1, {\"deep\": true}]}]}";
    // Column 120 is where the value of "extra" begins on the fourth line: 3 characters of indent
    // and brace, 105 of kNode, then ", " and "extra": with its space take it to 119, so the '['
    // sits at 120.
    const std::string expected = "line 4, column 120: nodes[1]: unknown key \"extra\"";
    // Sizes of 1 and 2 split the "\r\n" pair, the escape and every key across blocks; larger sizes
    // move the splits elsewhere.
    for (const std::size_t block : {1, 2, 3, 7, 16, 100}) {
        SCOPED_TRACE(block);
        const Result r = Read(good, block);
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.bytes, bytes);
        // The error text, including its line and column, must not depend on where the blocks end.
        EXPECT_EQ(Read(bad, block).error, expected);
    }
}

// Every float survives the text: NaN payloads, signed zeros, subnormals, infinities.
TEST(TrackJson, ARoundTripOfAHundredThousandNodesOfRandomBitsIsExact) {
    CameraTrack track;
    track.mode = 1;
    // A fixed seed draws the same bits on every run.
    std::mt19937 random(14);
    for (int k = 0; k < 100000; ++k) {
        CameraNode& n = track.nodes.append();
        // Every 32-bit draw is kept, negative numbers included.
        n.number = static_cast<std::int32_t>(random());
        float* const fields[] = {
            &n.position.x,    &n.position.y,    &n.position.z,  &n.orientation.x, &n.orientation.y,
            &n.orientation.z, &n.orientation.w, &n.fieldOfView, &n.time,          &n.speed};
        // Uniformly random bit patterns include NaNs with payloads, both zeros, subnormals and
        // infinities among ordinary values.
        for (float* f : fields)
            *f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    }
    // Encoded bytes compare bits, so a lost NaN payload or zero sign would show up as a mismatch.
    const std::vector<std::uint8_t> bytes = EncodeTrack(track);

    const std::string json = test::TrackJsonText(track);
    ASSERT_FALSE(json.empty());

    // Default block size: the text of a hundred thousand nodes spans many blocks.
    const Result back = Read(json);
    ASSERT_TRUE(back.ok) << back.error;
    // With EXPECT_TRUE, a mismatch reports only false instead of printing two large vectors.
    EXPECT_TRUE(back.bytes == bytes);
}

// The options that are on are written after the mode; none at all when every one is off, so a
// track without them reads and writes as it always has.
TEST(TrackJson, TheMotionOptionsThatAreOnTravelWithTheTrack) {
    struct Case {
        // Text spliced in right after the mode.
        std::string motion; // as read
        // What the writer must put between the mode and the nodes; empty when every option is off.
        std::string written;
        MotionOptions options;
    };
    // A missing key, an empty object and options that are all false each read as all off and are
    // written as nothing. The writer drops false options and puts shortestRotation before
    // easeInOut whatever order the text had.
    const Case cases[] = {
        {"", "", {}},
        {", \"motion\": {}", "", {}},
        {", \"motion\": {\"shortestRotation\": false, \"easeInOut\": false}", "", {}},
        {", \"motion\": {\"evenSpeed\": true}",
         ", \"motion\": {\"evenSpeed\": true}",
         {.evenSpeed = true}},
        {", \"motion\": {\"easeInOut\": true, \"evenSpeed\": false, \"shortestRotation\": true}",
         ", \"motion\": {\"shortestRotation\": true, \"easeInOut\": true}",
         {.shortestRotation = true, .easeInOut = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motion);
        const std::string json = "{\"mode\": 0" + c.motion + ", \"nodes\": [{" + kNode + "}]}";
        test::MemoryInputFile in(json);
        CameraTrack track;
        std::string error;
        ASSERT_TRUE(ReadTrackJson(in, track, error)) << error;
        EXPECT_EQ(track.motion, c.options);
        const std::string written = test::TrackJsonText(track);
        // The two 11s add up to the 22 characters of {"mode": 0 (10) and , "nodes": [ (12), so the
        // substring spans exactly the expected head.
        EXPECT_EQ(written.substr(0, 11 + c.written.size() + 11),
                  "{\"mode\": 0" + c.written + ", \"nodes\": [");
        // Reading the written text gives the track's own bytes back, options included.
        EXPECT_EQ(Read(written).bytes, EncodeTrack(track));
    }
}

// A track's focus values: "focus": true after the mode (and the options), and five values on
// every node, which come back as the same bits; on every node or on none, as the track says.
TEST(TrackJson, FocusValuesTravelWithEveryNode) {
    CameraTrack track;
    track.mode = 1;
    track.motion.easeInOut = true;
    for (int k = 0; k < 2; ++k) {
        CameraNode& n = track.nodes.append();
        n.number = k + 1;
        n.orientation = {0, 0, 0, 1};
    }
    track.focusOn = true;
    // One row of five per node. The second row holds a NaN with a payload, negative infinity, a
    // subnormal, negative zero and a large finite value.
    track.focus = {{0.5f, 1.5f, 2.5f, 3.5f, 4.5f},
                   {std::bit_cast<float>(0x7FC00001u), -INFINITY, 1e-45f, -0.0f, 3e38f}};
    const std::string written = test::TrackJsonText(track);
    const std::string head =
        "{\"mode\": 1, \"motion\": {\"easeInOut\": true}, \"focus\": true, \"nodes\": [";
    // The head shows the order: mode, motion options, the focus switch, then the nodes.
    EXPECT_EQ(written.substr(0, head.size()), head);
    // A node's five values come last, after its speed.
    EXPECT_NE(written.find("\"speed\": 1, \"focus\": [0.5, 1.5, 2.5, 3.5, 4.5]}"),
              std::string::npos)
        << written;
    // NaN and infinity become strings the reader accepts back; the others stay plain numbers, and
    // negative zero keeps its sign.
    EXPECT_NE(written.find("\"focus\": [\"NaN:0x7FC00001\", \"-Infinity\", 1e-45, -0, 3e+38]}"),
              std::string::npos)
        << written;
    const Result back = Read(written);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.bytes, EncodeTrack(track));

    // Without nodes the track still says it carries them.
    const Result empty = Read("{\"mode\": -1, \"focus\": true, \"nodes\": []}");
    ASSERT_TRUE(empty.ok) << empty.error;
    // Only the size of the encoding is checked for the empty track.
    EXPECT_EQ(empty.bytes.size(), 8u + 8u);

    // Appended after kNode so that it becomes a node's last key.
    const std::string focus = ", \"focus\": [1, 2, 3, 4, 5]";
    const struct {
        const char* what;
        std::string json;
        // Compared by its tail, with ": " added in front, so the line and column are left out.
        std::string error; // after the line and column
    } faults[] = {
        {"a node's values on a track without them",
         "{\"mode\": 0, \"nodes\": [{" + kNode + "}, {" + kNode + focus + "}]}",
         "nodes[1]: key \"focus\" on a node of a track without \"focus\": true"},
        {"a node without them on a track with them",
         "{\"mode\": 0, \"focus\": true, \"nodes\": [{" + kNode + focus + "}, {" + kNode + "}]}",
         "nodes[1]: missing key \"focus\" (the track says \"focus\": true)"},
        {"the track's switch not true or false", "{\"mode\": 0, \"focus\": 1, \"nodes\": []}",
         "focus: expected true or false, found a number"},
        {"four values",
         "{\"mode\": 0, \"focus\": true, \"nodes\": [{" + kNode + ", \"focus\": [1, 2, 3, 4]}]}",
         "nodes[0].focus: expected an array of 5 numbers"},
        {"the switch twice", "{\"mode\": 0, \"focus\": true, \"focus\": true, \"nodes\": []}",
         "the track: key \"focus\" appears twice"},
    };
    for (const auto& c : faults) {
        SCOPED_TRACE(c.what);
        const Result r = Read(c.json);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.ends_with(": " + c.error)) << r.error;
    }
}

TEST(TrackJson, OfSeveralFaultsTheFirstInReadingOrderIsReported) {
    struct Case {
        const char* what;
        std::string json;
        std::string error;
    };
    // The order being checked: syntax anywhere first, then the track's keys, the mode, the motion
    // options, and the nodes by index. Within a node, missing keys come before bad values and
    // fields go in the node's own order. Within an array, length comes before items. Column 23 in
    // the missing-key case is the '{' that opens node 0.
    const Case cases[] = {
        {"syntax anywhere before any other fault", "{\"mode\": 1.5, \"nodes\": [1 2]}",
         "line 1, column 27: expected ',' or ']'"},
        {"a syntax fault inside a value of the wrong kind", "{\"mode\": 0, \"nodes\": {\"a\": [}}",
         "line 1, column 29: expected a value"},
        {"an unknown key of the track after a bad node",
         "{\"mode\": 0, \"nodes\": [{\"number\": \"x\"}], \"extra\": 1}",
         "line 1, column 50: the track: unknown key \"extra\""},
        {"the mode before the nodes, whatever their order",
         "{\"nodes\": [{\"number\": 1.5}], \"mode\": \"a\"}",
         "line 1, column 38: mode: expected a whole number, found a string"},
        {"a missing key before a bad value",
         "{\"mode\": 0, \"nodes\": [{\"number\": \"x\", \"position\": [1, 2, 3], \"orientation\": "
         "[0, 0, 0, 1], \"fieldOfView\": 1, \"time\": 1}]}",
         "line 1, column 23: nodes[0]: missing key \"speed\""},
        {"the fields in their own order, not the text's",
         "{\"mode\": 0, \"nodes\": [{\"speed\": \"x\", \"position\": [1, 2, 3], \"orientation\": "
         "[0, 0, 0, 1], \"fieldOfView\": 1, \"time\": 1, \"number\": 1.5}]}",
         "line 1, column 129: nodes[0].number: expected a whole number, found 1.5"},
        {"the first faulty node",
         "{\"mode\": 0, \"nodes\": [{" + kNode + "}, {" + kNode +
             ", \"speed\": 2}, {\"number\": true}]}",
         "line 1, column 249: nodes[1]: key \"speed\" appears twice"},
        {"an array's length before its items",
         "{\"mode\": 0, \"nodes\": [{\"number\": 1, \"position\": [\"x\", 1, 2, 3], "
         "\"orientation\": [0, 0, 0, 1], \"fieldOfView\": 45, \"time\": 5, \"speed\": 1}]}",
         "line 1, column 49: nodes[0].position: expected an array of 3 numbers"},
        {"the motion options after the mode, before the nodes",
         "{\"nodes\": [{\"number\": 1.5}], \"motion\": {\"even\": true}, \"mode\": 1}",
         "line 1, column 49: motion: unknown option \"even\""},
        {"the motion options not an object", "{\"mode\": 0, \"motion\": [], \"nodes\": []}",
         "line 1, column 23: motion: expected an object, found an array"},
        {"an option neither true nor false",
         "{\"mode\": 0, \"motion\": {\"easeInOut\": 1}, \"nodes\": []}",
         "line 1, column 37: motion: option \"easeInOut\": expected true or false, found a number"},
        {"an option twice",
         "{\"mode\": 0, \"motion\": {\"evenSpeed\": true, \"evenSpeed\": false}, \"nodes\": []}",
         "line 1, column 56: motion: option \"evenSpeed\" appears twice"},
        {"the motion options twice", "{\"mode\": 0, \"motion\": {}, \"motion\": {}, \"nodes\": []}",
         "line 1, column 37: the track: key \"motion\" appears twice"},
        {"the first faulty item of the first faulty field",
         "{\"mode\": 0, \"nodes\": [{\"number\": 1, \"position\": [1, \"x\", 2], \"orientation\": "
         "[0, 0, \"y\", 1], \"fieldOfView\": 45, \"time\": 5, \"speed\": 1}]}",
         "line 1, column 53: nodes[0].position[1]: expected a number, found the string \"x\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = Read(c.json);
        EXPECT_FALSE(r.ok);
        // The whole message is compared, so the line and column of the reported fault are checked
        // too.
        EXPECT_EQ(r.error, c.error);
    }
}

} // namespace
} // namespace vantor::tool
