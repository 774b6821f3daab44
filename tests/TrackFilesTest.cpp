#include "tracks/TrackFiles.h"
#include "camera/FreeCamera.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingFileSystem.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/TempFolder.h"
#include "tracks/TrackFileFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace vantor {
namespace {

using test::Bytes;
using test::Put32;
using test::PutF;

// A file as the format describes it, built by hand. Records hold number k + 1 and position
// (k, 10 + k, 20 + k).
Bytes FileBytes(std::int32_t count, std::int32_t mode, int records, std::uint32_t padding = 0) {
    Bytes b;
    Put32(b, static_cast<std::uint32_t>(count));
    Put32(b, static_cast<std::uint32_t>(mode));
    for (int k = 0; k < records; ++k) {
        Put32(b, static_cast<std::uint32_t>(k + 1));
        for (float f : {float(k), 10.0f + k, 20.0f + k, 0.0f, 0.0f, 0.0f, 1.0f, 45.0f, 2.5f, 0.75f})
            PutF(b, f);
        Put32(b, padding);
    }
    return b;
}

class TrackFiles : public ::testing::Test {
protected:
    test::TempFolder folder;
    FileSystem& fs = folder.fileSystem();
    TrackManager tracks;
    TrackFileState files;
    FreeCamera camera;

    void SetUp() override {
        std::filesystem::create_directories(folder.at("scripts\\Vantor\\Tracks"));
    }
    std::string trackFile(const std::string& name) const {
        return std::string("scripts\\Vantor\\Tracks\\") + name;
    }
    // Saves the current track under a name as the Save popup does, pressing Save again when it
    // asks before overwriting a file.
    void saveAs(const char* name) {
        std::snprintf(files.saveFileName, sizeof files.saveFileName, "%s", name);
        SaveTrackClicked(tracks, files, fs);
        if (files.fileStatusMessage == kMessageFileExists)
            SaveTrackClicked(tracks, files, fs);
    }
    bool load(const std::string& entry) {
        files.trackFileNames = {entry};
        files.selectedFile = 0;
        return IsLoaded(LoadTrackFile(tracks, files, fs, camera));
    }
    void addNode(std::int32_t number, float x) {
        CameraNode& n = tracks.currentTrackRef()->nodes.append();
        n.number = number;
        n.position = {x, 10.0f + x, 20.0f + x};
        n.orientation = {0, 0, 0, 1};
        n.fieldOfView = 45.0f;
        n.time = 2.5f;
        n.speed = 0.75f;
        n.startTime = 99.0f; // not part of the file
    }
};

TEST_F(TrackFiles, SaveWritesTheFormatFieldByFieldAndRenamesTheTrack) {
    tracks.currentTrackRef()->mode = 1;
    addNode(1, 0.0f);
    addNode(2, 1.0f);
    tracks.currentTrackRef()->elapsed = 3.0f;
    saveAs("demo");
    EXPECT_EQ(files.fileStatusMessage, nullptr);
    EXPECT_FALSE(files.savePopupOpen);
    EXPECT_EQ(folder.readBytes(trackFile("demo.bin")), FileBytes(2, 1, 2));
    EXPECT_FALSE(std::filesystem::exists(folder.at(trackFile("demo.bin.tmp"))));
    EXPECT_EQ(tracks.currentTrackRef()->name, "demo");

    OpenSaveTrackPopup(files, tracks);
    EXPECT_STREQ(files.saveFileName, "demo");
    EXPECT_TRUE(files.savePopupOpen);
}

TEST_F(TrackFiles, ATrackWithoutNodesSavesAsEightBytesAndLoadsBackEmpty) {
    saveAs("empty");
    EXPECT_EQ(folder.readBytes(trackFile("empty.bin")), FileBytes(0, -1, 0));
    ASSERT_TRUE(load("empty.bin"));
    EXPECT_TRUE(tracks.currentTrackRef()->nodes.empty());
    EXPECT_EQ(tracks.currentTrackRef()->mode, -1);
}

// Longer than one block of writing and of reading (about 1 MiB, 21845 records).
TEST_F(TrackFiles, ATrackOfManyBlocksIsSavedAndLoadedWhole) {
    constexpr int kNodes = 50000;
    for (int k = 0; k < kNodes; ++k)
        addNode(k + 1, static_cast<float>(k));
    saveAs("long");
    ASSERT_EQ(files.fileStatusMessage, nullptr);
    EXPECT_TRUE(folder.readBytes(trackFile("long.bin")) == FileBytes(kNodes, -1, kNodes));

    ASSERT_TRUE(load("long.bin"));
    const CameraTrack& t = *tracks.currentTrackRef();
    ASSERT_EQ(t.nodes.size(), static_cast<std::size_t>(kNodes));
    for (int k : {0, 21844, 21845, 43690, kNodes - 1}) {
        EXPECT_EQ(t.nodes[k]->number, k + 1);
        EXPECT_EQ(t.nodes[k]->position.z, 20.0f + k);
    }
}

TEST_F(TrackFiles, ALoadAddsANewCurrentTrackNamedWithTheExtension) {
    addNode(7, 0.0f);
    addNode(9, 1.0f);
    tracks.currentTrackRef()->mode = 2;
    saveAs("demo");
    tracks.selectedNode = 1;
    ASSERT_TRUE(load("demo.bin"));
    ASSERT_TRUE(load("demo.bin")); // twice: two tracks of the same name
    ASSERT_EQ(tracks.tracks.size(), 3u);
    EXPECT_EQ(tracks.currentTrack, 2);
    EXPECT_EQ(tracks.selectedNode, 1);
    EXPECT_EQ(tracks.trackNameCounter, 1);
    const CameraTrack& t = *tracks.currentTrackRef();
    EXPECT_EQ(t.name, "demo.bin");
    EXPECT_EQ(tracks.tracks[1]->name, "demo.bin");
    EXPECT_EQ(t.owner, &tracks);
    EXPECT_EQ(t.mode, 2);
    EXPECT_EQ(t.nodeCounter, 0);
    ASSERT_EQ(t.nodes.size(), 2u);
    EXPECT_EQ(t.nodes[1]->number, 9);
    EXPECT_EQ(t.nodes[1]->position.y, 11.0f);
    EXPECT_EQ(t.nodes[1]->time, 2.5f);
    EXPECT_EQ(t.nodes[1]->speed, 0.75f);
    EXPECT_EQ(t.nodes[1]->startTime, 0.0f);

    // SAVE then proposes the name with its extension, which saves as demo.bin.bin.
    OpenSaveTrackPopup(files, tracks);
    SaveTrackClicked(tracks, files, fs);
    EXPECT_TRUE(std::filesystem::exists(folder.at(trackFile("demo.bin.bin"))));
}

TEST_F(TrackFiles, OddAndDamagedFilesLoadWithoutReadingPastTheirEnd) {
    using enum TrackLoadResult;
    struct Case {
        const char* what;
        Bytes bytes;
        TrackLoadResult result;
        std::int32_t mode;
        std::size_t nodes;
    };
    Bytes halfRecord = FileBytes(5, 1, 3);
    halfRecord.resize(halfRecord.size() - 20);
    const Case cases[] = {
        {"count 0", FileBytes(0, 2, 0), Loaded, 2, 0},
        {"negative count, records present", FileBytes(-3, 1, 2), Loaded, 1, 0},
        {"fewer records than the count: the whole ones stay", halfRecord, EndsEarly, 1, 2},
        {"a count far beyond the size", FileBytes(0x7FFFFFFF, 0, 1), EndsEarly, 0, 1},
        {"bytes after the records are ignored", FileBytes(1, 0, 2), Loaded, 0, 1},
        {"a mode no camera has is kept", FileBytes(1, 9, 1), Loaded, 9, 1},
        {"nonzero padding is ignored", FileBytes(2, 0, 2, 0xDEADBEEF), Loaded, 0, 2},
        {"no whole header", Bytes{1, 0, 0, 0, 0, 0}, Failed, 0, 0},
        {"an empty file", Bytes{}, Failed, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.writeBytes(trackFile("t.bin"), c.bytes);
        const std::size_t before = tracks.tracks.size();
        files.trackFileNames = {"t.bin"};
        files.selectedFile = 0;
        ASSERT_EQ(LoadTrackFile(tracks, files, fs, camera), c.result);
        if (!IsLoaded(c.result)) {
            EXPECT_EQ(tracks.tracks.size(), before);
            continue;
        }
        const CameraTrack& t = *tracks.currentTrackRef();
        EXPECT_EQ(t.mode, c.mode);
        ASSERT_EQ(t.nodes.size(), c.nodes);
        if (c.nodes > 1) {
            EXPECT_EQ(t.nodes[1]->position.z, 21.0f);
        }
    }
}

// A file whose size implies more nodes than a load takes is refused before a byte of it is read,
// however few its count promises. The files are sparse: their size costs no disk.
TEST_F(TrackFiles, AFileTooLargeToLoadIsRefusedUnread) {
    constexpr std::uint64_t kAtCap = kTrackHeaderSize + kTrackNodeSize * kMaxLoadedTrackNodes;
    struct Case {
        const char* what;
        std::int32_t count;
        std::uint64_t size;
        TrackLoadResult result;
    };
    const Case cases[] = {
        {"the most nodes a load takes", 0, kAtCap, TrackLoadResult::Loaded},
        {"and part of one more record", 0, kAtCap + kTrackNodeSize - 1, TrackLoadResult::Loaded},
        {"one node more", 0, kAtCap + kTrackNodeSize, TrackLoadResult::TooLarge},
        {"1 GiB, count 2", 2, std::uint64_t{1} << 30, TrackLoadResult::TooLarge},
        {"1 GiB, the largest count", 0x7FFFFFFF, std::uint64_t{1} << 30, TrackLoadResult::TooLarge},
    };
    test::CountingFileSystem counted(fs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.writeBytes(trackFile("big.bin"), FileBytes(c.count, 0, 0));
        std::filesystem::resize_file(folder.at(trackFile("big.bin")), c.size);
        const std::size_t before = tracks.tracks.size();
        counted.bytesRead = 0;
        files.trackFileNames = {"big.bin"};
        files.selectedFile = 0;
        files.loadPopupOpen = true;
        LoadTrackClicked(tracks, files, counted, camera);
        if (c.result == TrackLoadResult::TooLarge) {
            EXPECT_EQ(files.fileStatusMessage, kMessageTooLarge);
            EXPECT_TRUE(files.loadPopupOpen);
            EXPECT_EQ(tracks.tracks.size(), before);
            EXPECT_EQ(counted.bytesRead, 0u);
        } else {
            EXPECT_EQ(files.fileStatusMessage, nullptr);
            EXPECT_FALSE(files.loadPopupOpen);
            EXPECT_EQ(tracks.tracks.size(), before + 1);
            // The header, and a look past it for the entries that may follow the records.
            EXPECT_LE(counted.bytesRead, kTrackHeaderSize + kTrackEntryHeaderSize);
        }
    }
}

// A file that ends before its count is reached loads the records it holds whole, and the Load
// popup stays open to say the file ends early; a whole file closes it.
TEST_F(TrackFiles, TheLoadPopupSaysWhenAFileEndsEarly) {
    struct Case {
        Bytes bytes;
        const char* message;
        bool popupOpen;
        std::size_t nodes;
    };
    const Case cases[] = {{FileBytes(3, 0, 3), nullptr, false, 3},
                          {FileBytes(5, 0, 3), kMessageFileEndsEarly, true, 3},
                          {FileBytes(1, 0, 0), kMessageFileEndsEarly, true, 0}};
    for (const Case& c : cases) {
        folder.writeBytes(trackFile("t.bin"), c.bytes);
        files.trackFileNames = {"t.bin"};
        files.selectedFile = 0;
        files.loadPopupOpen = true;
        const std::size_t before = tracks.tracks.size();
        LoadTrackClicked(tracks, files, fs, camera);
        EXPECT_EQ(files.fileStatusMessage, c.message);
        EXPECT_EQ(files.loadPopupOpen, c.popupOpen);
        ASSERT_EQ(tracks.tracks.size(), before + 1);
        EXPECT_EQ(tracks.currentTrackRef()->nodes.size(), c.nodes);
    }
}

// Memory that runs out anywhere in a load leaves no track behind and says the file cannot be
// loaded, rather than ending the frame with nothing said.
TEST_F(TrackFiles, ALoadThatRunsOutOfMemoryAddsNothingAndSaysSo) {
    folder.writeBytes(trackFile("t.bin"), FileBytes(40, 1, 40));
    files.trackFileNames = {"t.bin"};
    bool failedOnce = false;
    for (std::uint64_t allowed = 0;; ++allowed) {
        ASSERT_LT(allowed, 1000u) << "the load never completed";
        files.selectedFile = 0;
        files.loadPopupOpen = true;
        const std::size_t before = tracks.tracks.size();
        {
            test::FailingAllocations failing(allowed);
            LoadTrackClicked(tracks, files, fs, camera);
        }
        if (files.fileStatusMessage == nullptr) {
            ASSERT_EQ(tracks.tracks.size(), before + 1);
            EXPECT_EQ(tracks.currentTrackRef()->nodes.size(), 40u);
            break;
        }
        failedOnce = true;
        EXPECT_EQ(files.fileStatusMessage, kMessageUnableToLoad) << allowed;
        EXPECT_TRUE(files.loadPopupOpen);
        EXPECT_EQ(tracks.tracks.size(), before) << allowed;
    }
    EXPECT_TRUE(failedOnce);
}

TEST_F(TrackFiles, TheReaderTellsAnExactFileFromADamagedOne) {
    struct Case {
        Bytes bytes;
        bool exact;
        std::int32_t count, read;
    };
    Bytes cut = FileBytes(5, 0, 2);
    const Case cases[] = {{FileBytes(2, 0, 2), true, 2, 2},
                          {cut, false, 5, 2},
                          {FileBytes(1, 0, 2), false, 1, 1},
                          {FileBytes(-1, 0, 0), false, -1, 0}};
    for (const Case& c : cases) {
        folder.writeBytes("t.bin", c.bytes);
        CameraTrack t;
        const auto in = fs.openForReading("t.bin");
        ASSERT_NE(in, nullptr);
        const TrackReadReport r = DecodeTrack(*in, t);
        EXPECT_EQ(r.exact(), c.exact) << c.count;
        EXPECT_EQ(r.count, c.count);
        EXPECT_EQ(r.nodesRead, c.read);
        EXPECT_EQ(t.nodes.size(), static_cast<std::size_t>(c.read));
    }
}

TEST_F(TrackFiles, SavingOverAFileReplacesItWholeOrNotAtAll) {
    for (int k = 0; k < 5; ++k)
        addNode(k + 1, static_cast<float>(k));
    saveAs("demo");
    const Bytes five = folder.readBytes(trackFile("demo.bin"));

    // A shorter track leaves no tail of the longer one behind, and no temporary file.
    while (tracks.currentTrackRef()->nodes.size() > 1)
        tracks.currentTrackRef()->nodes.erase(1);
    saveAs("demo");
    EXPECT_EQ(folder.readBytes(trackFile("demo.bin")).size(), 8u + 48u);
    EXPECT_EQ(fs.listDirectory("scripts\\Vantor\\Tracks"), std::vector<std::string>{"demo.bin"});

    // A read-only file is not replaced: it stays as it was, and so does the track's name.
    folder.writeBytes(trackFile("keep.bin"), five);
    namespace sfs = std::filesystem;
    const auto readOnly = sfs::perms::owner_read | sfs::perms::group_read | sfs::perms::others_read;
    sfs::permissions(folder.at(trackFile("keep.bin")), readOnly);
    tracks.currentTrackRef()->name = "before";
    saveAs("keep");
    sfs::permissions(folder.at(trackFile("keep.bin")), sfs::perms::owner_write,
                     sfs::perm_options::add);
    EXPECT_EQ(files.fileStatusMessage, kMessageUnableToSave);
    EXPECT_EQ(folder.readBytes(trackFile("keep.bin")), five);
    EXPECT_EQ(tracks.currentTrackRef()->name, "before");
}

TEST_F(TrackFiles, NamesThatAreNotPlainFileNamesOrDoNotFitAreRefused) {
    struct Case {
        const char* name;
        bool saves;
    };
    const Case cases[] = {
        {"ok", true},
        {"..\\escape", false},
        {"sub/dir", false},
        {"stream:name", false},
        {"con", false}, // a device, not a file
        {"a-name-of-sixty-three-characters-fits-the-save-path-buffer-123", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tracks.currentTrackRef()->name = "before";
        std::snprintf(files.saveFileName, sizeof files.saveFileName, "%s", c.name);
        EXPECT_EQ(SaveCurrentTrack(tracks, files, fs), c.saves);
        EXPECT_EQ(tracks.currentTrackRef()->name, c.saves ? c.name : "before");
    }
    EXPECT_FALSE(std::filesystem::exists(folder.at("scripts\\Vantor\\escape.bin")));

    // A field without its terminator is read no further than its 64 characters.
    std::memset(files.saveFileName, 'x', sizeof files.saveFileName);
    ASSERT_TRUE(SaveCurrentTrack(tracks, files, fs));
    EXPECT_EQ(tracks.currentTrackRef()->name, std::string(64, 'x'));

    // A listed name too long for the path buffer is not cut to another file's name.
    const std::string longName(78, 'n'); // 22 + 78 = 100 characters: one too many
    folder.writeBytes(trackFile(longName), FileBytes(0, 0, 0));
    folder.writeBytes(trackFile(longName.substr(0, 77)), FileBytes(0, 0, 0));
    EXPECT_FALSE(load(longName));
    EXPECT_TRUE(load(longName.substr(0, 77)));

    // Its name, longer than the Save field, is shortened where the user sees it, never inside a
    // character.
    OpenSaveTrackPopup(files, tracks);
    EXPECT_EQ(std::string(files.saveFileName), std::string(63, 'n'));
    tracks.currentTrackRef()->name = std::string(62, 'n') + "\xC3\xA9.bin"; // é across the end
    OpenSaveTrackPopup(files, tracks);
    EXPECT_EQ(std::string(files.saveFileName), std::string(62, 'n'));
}

TEST_F(TrackFiles, TheListingShowsEveryEntryAndAFolderCannotBeLoaded) {
    folder.writeBytes(trackFile("a.bin"), FileBytes(0, 0, 0));
    folder.writeBytes(trackFile("notes.txt"), {});
    std::filesystem::create_directories(folder.at(trackFile("sub")));
    // What a save interrupted between its write and its rename leaves behind is not offered.
    folder.writeBytes(trackFile(".vantor-0123456789abcdef.tmp"), FileBytes(0, 0, 0));
    folder.writeBytes(trackFile(".vantor-notes.tmp"), {}); // not a name a save makes
    files.selectedFile = 2;
    OpenLoadTrackPopup(files, fs);
    EXPECT_TRUE(files.loadPopupOpen);
    EXPECT_EQ(files.selectedFile, -1);
    std::vector<std::string> names = files.trackFileNames;
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".vantor-notes.tmp", "a.bin", "notes.txt", "sub"}));

    files.trackFileNames = {"sub"};
    files.selectedFile = 0;
    LoadTrackClicked(tracks, files, fs, camera);
    EXPECT_EQ(files.fileStatusMessage, kMessageUnableToLoad);
    EXPECT_TRUE(files.loadPopupOpen);
    EXPECT_EQ(tracks.tracks.size(), 1u);

    files.selectedFile = 5; // outside the list
    EXPECT_EQ(LoadTrackFile(tracks, files, fs, camera), TrackLoadResult::Failed);

    std::filesystem::remove_all(folder.at("scripts"));
    RefreshTrackFileList(files, fs);
    EXPECT_TRUE(files.trackFileNames.empty());
}

#ifndef _WIN32
// A name that leads out of the folder is neither listed nor loaded, whatever the folder holds:
// here a file whose name is ..\outside.bin, which this system allows.
TEST_F(TrackFiles, ANameThatLeadsOutOfTheFolderIsNeitherListedNorLoaded) {
    { std::ofstream(folder.at(trackFile("")) / "..\\outside.bin") << "12345678"; }
    folder.writeBytes(trackFile("inside.bin"), FileBytes(0, 0, 0));
    folder.writeBytes("scripts\\Vantor\\outside.bin", FileBytes(2, 0, 2));
    OpenLoadTrackPopup(files, fs);
    EXPECT_EQ(files.trackFileNames, std::vector<std::string>{"inside.bin"});

    files.trackFileNames = {"..\\outside.bin"};
    files.selectedFile = 0;
    EXPECT_EQ(LoadTrackFile(tracks, files, fs, camera), TrackLoadResult::Failed);
    EXPECT_EQ(tracks.tracks.size(), 1u);
}
#endif

TEST_F(TrackFiles, TheStatusMessageIsSharedByBothPopupsUntilAButtonIsClicked) {
    files.saveFileName[0] = '\0';
    SaveTrackClicked(tracks, files, fs);
    EXPECT_EQ(files.fileStatusMessage, kMessageEnterFileName);

    std::filesystem::remove_all(folder.at("scripts")); // no folder: the save cannot be written
    files.savePopupOpen = true;
    saveAs("demo");
    EXPECT_EQ(files.fileStatusMessage, kMessageUnableToSave);
    EXPECT_TRUE(files.savePopupOpen);

    OpenLoadTrackPopup(files, fs);
    EXPECT_EQ(files.fileStatusMessage, kMessageUnableToSave);
    LoadTrackClicked(tracks, files, fs, camera);
    EXPECT_EQ(files.fileStatusMessage, kMessageChooseFile);
}

// A shared file may hold any bits. They are kept as they are, signalling NaNs and payloads
// included, and the track does not play.
TEST_F(TrackFiles, ATrackOfValuesThatAreNotFiniteIsKeptAsLoadedAndDoesNotPlay) {
    Bytes b = FileBytes(3, 0, 3);
    const std::uint32_t spoilt[][2] = {
        {8 + 4, 0x7F800001},       // position x: a signalling NaN
        {8 + 48 + 28, 0xFF800000}, // orientation w: minus infinity
        {8 + 96 + 36, 0xFFC01234}, // time: a quiet NaN with a payload
    };
    for (const auto& [offset, bits] : spoilt)
        std::memcpy(b.data() + offset, &bits, 4);
    folder.writeBytes(trackFile("odd.bin"), b);

    ASSERT_TRUE(load("odd.bin"));
    Shared<bool> cameraEnabled = false, gameSpeedOverride = false;
    tracks.play(camera, {cameraEnabled, gameSpeedOverride});
    EXPECT_FALSE(tracks.playing);
    EXPECT_FALSE(cameraEnabled);
    saveAs("again");
    EXPECT_EQ(folder.readBytes(trackFile("again.bin")), b);
}

TEST_F(TrackFiles, LoadingWhileATrackPlaysStopsItFirst) {
    addNode(1, 0.0f);
    addNode(2, 1.0f);
    saveAs("demo");
    Shared<bool> cameraEnabled = false, gameSpeedOverride = false;
    const PlaybackFlags flags{cameraEnabled, gameSpeedOverride};
    tracks.play(camera, flags);
    ASSERT_TRUE(tracks.playing);
    ASSERT_TRUE(load("demo.bin"));
    EXPECT_FALSE(tracks.playing);
    EXPECT_FALSE(tracks.advancePlayback(1.0f, camera, flags).has_value());
}

} // namespace
} // namespace vantor
