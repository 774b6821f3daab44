// The entries after a track file's node records, which carry the motion options: files with and
// without them load and save back byte for byte, a reader that stops at the node count still
// reads a new file's nodes, and damaged entries leave the nodes and turn the options off.
#include "camera/FreeCamera.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/MemoryFileSystem.h"
#include "tracks/TrackFileFormat.h"
#include "tracks/TrackFiles.h"
#include "tracks/TrackFocus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vantor {
namespace {

using test::Bytes;
using test::Put32;
using test::PutF;

// A plain track file by hand: node k has number k + 1 and position (k, 10 + k, 20 + k).
Bytes PlainFile(std::int32_t count, std::int32_t mode, int records) {
    Bytes b;
    Put32(b, static_cast<std::uint32_t>(count));
    Put32(b, static_cast<std::uint32_t>(mode));
    for (int k = 0; k < records; ++k) {
        Put32(b, static_cast<std::uint32_t>(k + 1));
        for (float f : {float(k), 10.0f + k, 20.0f + k, 0.0f, 0.0f, 0.6f, 0.8f, 45.0f, 2.5f, 0.75f})
            PutF(b, f);
        Put32(b, 0);
    }
    return b;
}

// An entry: a tag of four characters, a length and that many payload bytes (or `payload`
// bytes whatever the length says).
Bytes Entry(const char (&tag)[5], std::uint32_t length, const Bytes& payload) {
    Bytes b(tag, tag + 4);
    Put32(b, length);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

Bytes Word(std::uint32_t v) {
    Bytes b;
    Put32(b, v);
    return b;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string Text(const Bytes& b) {
    return {b.begin(), b.end()};
}

// A reader that follows the plain format and nothing more: the count, the mode, then count
// records, whatever comes after them.
struct StrictNode {
    std::int32_t number;
    float values[10];
};
std::vector<StrictNode> StrictRead(const std::string& file) {
    const auto word = [&](std::size_t at) {
        std::uint32_t v;
        std::memcpy(&v, file.data() + at, 4);
        return v;
    };
    std::vector<StrictNode> nodes(word(0));
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const std::size_t at = 8 + 48 * k;
        nodes[k].number = static_cast<std::int32_t>(word(at));
        std::memcpy(nodes[k].values, file.data() + at + 4, 40);
    }
    return nodes;
}

class TrackFileEntries : public ::testing::Test {
protected:
    test::MemoryFileSystem fs;
    TrackManager tracks;
    TrackFileState files;
    FreeCamera camera;

    std::string& file(const std::string& name) {
        return fs.files[std::string(kTracksFolder) + "\\" + name];
    }
    CameraTrack* load(const std::string& name) {
        files.trackFileNames = {name};
        files.selectedFile = 0;
        return LoadTrackFile(tracks, files, fs, camera) == TrackLoadResult::Loaded
                   ? tracks.currentTrackRef()
                   : nullptr;
    }
    bool save(const char* name) {
        std::snprintf(files.saveFileName, sizeof files.saveFileName, "%s", name);
        return SaveCurrentTrack(tracks, files, fs);
    }
};

// Reads the file and checks what its entries gave: the state, the focus values (node k's are
// k + 0.5 ... k + 4.5 when given), the motion options, whether it saves back byte for byte and the
// fault; a reader of the plain format finds the same nodes.
void ExpectEntriesRead(const Bytes& file, TrackEntriesRead::State state, bool focus,
                       const MotionOptions& motion, bool exact, const char* fault) {
    const std::string bytes = Text(file);
    test::MemoryInputFile in(bytes);
    CameraTrack t;
    const TrackReadReport r = DecodeTrack(in, t);
    EXPECT_EQ(r.nodesRead, r.count);
    EXPECT_EQ(t.nodes.size(), static_cast<std::size_t>(r.count));
    EXPECT_EQ(r.entries.state, state);
    EXPECT_EQ(CarriesFocus(t), focus);
    EXPECT_EQ(t.focusOn, focus);
    EXPECT_EQ(t.motion, motion);
    EXPECT_EQ(t.motionUnreadable, state == TrackEntriesRead::State::Unreadable);
    EXPECT_EQ(r.exact(), exact);
    if (fault) {
        EXPECT_STREQ(r.entries.fault, fault);
    }
    if (focus && r.count == 2) {
        EXPECT_EQ(t.focus[0].targetDistance, 0.5f);
        EXPECT_EQ(t.focus[1].maxIntensity, 5.5f);
    }
    if (r.count > 0) {
        ASSERT_EQ(StrictRead(bytes).size(), 2u);
        EXPECT_EQ(StrictRead(bytes)[1].values[2], t.nodes[1]->position.z);
    }
}

TEST_F(TrackFileEntries, EntriesGiveTheOptionsAndADamagedOneLeavesThemOff) {
    using State = TrackEntriesRead::State;
    struct Case {
        const char* what;
        Bytes file;
        State state;
        MotionOptions motion;
        bool exact;
        const char* fault = nullptr;
    };
    const Bytes two = PlainFile(2, 1, 2);
    const Bytes motion7 = Entry("MOTN", 4, Word(7));
    const Case cases[] = {
        {"the plain format", two, State::None, {}, true},
        {"even speed", two + Entry("MOTN", 4, Word(2)), State::Read, {.evenSpeed = true}, true},
        {"every option", two + motion7, State::Read, {true, true, true}, true},
        {"an entry of an unknown tag is skipped",
         two + Entry("F0CS", 3, {1, 2, 3}) + motion7,
         State::Read,
         {true, true, true},
         false},
        {"options given, none on", two + Entry("MOTN", 4, Word(0)), State::Read, {}, false},
        {"no records, options",
         PlainFile(0, -1, 0) + Entry("MOTN", 4, Word(1)),
         State::Read,
         {.shortestRotation = true},
         true},
        {"a tag of other characters",
         two + Entry("motn", 4, Word(7)),
         State::Unreadable,
         {},
         false,
         "an entry's tag is not four letters or digits"},
        {"a stray byte",
         two + Bytes{'x'},
         State::Unreadable,
         {},
         false,
         "the file ends inside an entry's tag and length"},
        {"a length past the end",
         two + motion7 + Entry("F0CS", 100, {1, 2, 3}),
         State::Unreadable,
         {},
         false,
         "an entry runs past the end of the file"},
        {"options cut short",
         two + Entry("MOTN", 4, {2, 0}),
         State::Unreadable,
         {},
         false,
         "an entry runs past the end of the file"},
        {"options of another size",
         two + Entry("MOTN", 8, Word(2) + Word(0)),
         State::Unreadable,
         {},
         false,
         "the motion options are not 4 bytes long"},
        {"an option not known here",
         two + Entry("MOTN", 4, Word(8 | 2)),
         State::Unreadable,
         {},
         false,
         "the motion options hold an option not known here"},
        {"options twice",
         two + motion7 + motion7,
         State::Unreadable,
         {},
         false,
         "the motion options are given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectEntriesRead(c.file, c.state, false, c.motion, c.exact, c.fault);
    }
}

// A count that covers the entries' bytes reads them as records, as any reader of the plain
// format does: here the file ends inside the third record.
TEST_F(TrackFileEntries, ACountCoveringTheEntriesReadsThemAsRecords) {
    const std::string bytes = Text(PlainFile(3, 0, 2) + Entry("MOTN", 4, Word(2)));
    test::MemoryInputFile in(bytes);
    CameraTrack t;
    const TrackReadReport r = DecodeTrack(in, t);
    EXPECT_EQ(r.nodesRead, 2);
    EXPECT_EQ(r.entries.state, TrackEntriesRead::State::None);
    EXPECT_FALSE(t.motion.any());
    EXPECT_FALSE(t.motionUnreadable);
}

TEST_F(TrackFileEntries, FilesWithAndWithoutOptionsSaveBackByteForByte) {
    const MotionOptions sets[] = {{},
                                  {.shortestRotation = true},
                                  {.evenSpeed = true},
                                  {.easeInOut = true},
                                  {.evenSpeed = true, .easeInOut = true},
                                  {true, true, true}};
    for (const MotionOptions& motion : sets) {
        const std::uint32_t bits = (motion.shortestRotation ? 1u : 0u) |
                                   (motion.evenSpeed ? 2u : 0u) | (motion.easeInOut ? 4u : 0u);
        SCOPED_TRACE(bits);
        const Bytes expected = PlainFile(2, 1, 2) + (bits ? Entry("MOTN", 4, Word(bits)) : Bytes{});
        file("in.bin") = Text(expected);
        CameraTrack* t = load("in.bin");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->motion, motion);
        ASSERT_TRUE(save("out"));
        EXPECT_EQ(file("out.bin"), Text(expected));
        // Every option off: today's bytes, which a reader of the plain format reads whole.
        if (!bits) {
            EXPECT_EQ(file("out.bin").size(), 8u + 2 * 48u);
        }
        EXPECT_EQ(StrictRead(file("out.bin")).size(), 2u);
    }
}

TEST_F(TrackFileEntries, ALoadedTrackWithDamagedOptionsSaysSoUntilItIsSaved) {
    file("damaged.bin") = Text(PlainFile(2, 0, 2) + Entry("MOTN", 2, {7, 0}));
    CameraTrack* t = load("damaged.bin");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->nodes.size(), 2u);
    EXPECT_TRUE(t->motionUnreadable);
    EXPECT_FALSE(t->motion.any());

    t->motion.evenSpeed = true;
    ASSERT_TRUE(save("mended"));
    EXPECT_FALSE(t->motionUnreadable);
    EXPECT_EQ(file("mended.bin"), Text(PlainFile(2, 0, 2) + Entry("MOTN", 4, Word(2))));
}

// The focus entry: five floats a node (here node k's are k + 0.5, k + 1.5, ... k + 4.5).
Bytes FocusPayload(int nodes) {
    Bytes b;
    for (int k = 0; k < nodes; ++k)
        for (int v = 0; v < 5; ++v)
            PutF(b, static_cast<float>(k + v) + 0.5f);
    return b;
}

TEST_F(TrackFileEntries, AFocusEntryGivesEachNodeItsValuesAndADamagedOneLeavesThemOff) {
    using State = TrackEntriesRead::State;
    struct Case {
        const char* what;
        Bytes file;
        State state;
        bool focus;
        MotionOptions motion;
        bool exact;
        const char* fault = nullptr;
    };
    const Bytes two = PlainFile(2, 1, 2);
    const Bytes focus = Entry("FOCS", 40, FocusPayload(2));
    const Bytes motion2 = Entry("MOTN", 4, Word(2));
    const Case cases[] = {
        {"focus values", two + focus, State::Read, true, {}, true},
        {"options, then focus values",
         two + motion2 + focus,
         State::Read,
         true,
         {.evenSpeed = true},
         true},
        {"focus values, then options",
         two + focus + motion2,
         State::Read,
         true,
         {.evenSpeed = true},
         false},
        {"no records", PlainFile(0, -1, 0) + Entry("FOCS", 0, {}), State::Read, true, {}, true},
        {"a node's values short",
         two + motion2 + Entry("FOCS", 20, FocusPayload(1)),
         State::Unreadable,
         false,
         {},
         false,
         "the focus values are not 20 bytes for each node"},
        {"cut short by the end of the file",
         two + Entry("FOCS", 40, FocusPayload(1)),
         State::Unreadable,
         false,
         {},
         false,
         "an entry runs past the end of the file"},
        {"given twice",
         two + focus + focus,
         State::Unreadable,
         false,
         {},
         false,
         "the focus values are given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectEntriesRead(c.file, c.state, c.focus, c.motion, c.exact, c.fault);
    }
}

// Values that are not numbers keep their bits through a load and a save, and a reader of the
// plain format reads the nodes of the saved file.
TEST_F(TrackFileEntries, FilesWithFocusValuesSaveBackByteForByte) {
    Bytes odd;
    for (const std::uint32_t bits :
         {0x7FC00001u, 0xFF800000u, 0x80000000u, 0x3F800000u, 0x00000001u, 1u, 2u, 3u, 4u, 5u}) {
        Put32(odd, bits);
    }
    const Bytes files[] = {
        PlainFile(2, 0, 2) + Entry("FOCS", 40, FocusPayload(2)),
        PlainFile(2, 2, 2) + Entry("MOTN", 4, Word(5)) + Entry("FOCS", 40, odd),
        PlainFile(0, -1, 0) + Entry("FOCS", 0, {}),
        PlainFile(3, 1, 3) + Entry("FOCS", 60, FocusPayload(3)),
    };
    for (const Bytes& expected : files) {
        file("in.bin") = Text(expected);
        CameraTrack* t = load("in.bin");
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(CarriesFocus(*t));
        ASSERT_TRUE(save("out"));
        EXPECT_EQ(file("out.bin"), Text(expected));
        const std::vector<StrictNode> strict = StrictRead(file("out.bin"));
        ASSERT_EQ(strict.size(), t->nodes.size());
        for (std::size_t k = 0; k < strict.size(); ++k)
            EXPECT_EQ(strict[k].number, t->nodes[k]->number);
    }

    // Switched off, the track is saved in the plain format's bytes again.
    SetTrackFocus(*tracks.currentTrackRef(), false, {});
    ASSERT_TRUE(save("plain"));
    EXPECT_EQ(file("plain.bin"), Text(PlainFile(3, 1, 3)));
}

} // namespace
} // namespace vantor
