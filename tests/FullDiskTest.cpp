// Saves on a disk that is full: each says it failed, the old file stays whole and nothing is left
// beside it. The tests need a small file system of their own to fill: tools/full-disk.sh mounts
// one and names a folder on it in VANTOR_FULL_DISK (a Windows path for the Windows build).
#include "settings/SettingsWriter.h"
#include "tests/support/TempFolder.h"
#include "tracks/TrackFileFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vantor {
namespace {

class FullDisk : public ::testing::Test {
protected:
    std::string folder;
    FileSystem& fs = test::SystemFileSystem();

    void SetUp() override {
        const char* dir = std::getenv("VANTOR_FULL_DISK");
        if (!dir || !*dir)
            GTEST_SKIP() << "no small file system to fill (tools/full-disk.sh gives one)";
        folder = dir;
    }
    void TearDown() override { // the next test starts on an empty disk
        if (!folder.empty())
            for (const std::string& name : fs.listDirectory(folder.c_str()))
                std::remove(cPath(name.c_str()).c_str());
    }
    // The tool's form of a path, with a backslash, and the C library's.
    std::string path(const char* name) const { return folder + "\\" + name; }
    std::string cPath(const char* name) const {
#ifdef _WIN32
        return path(name);
#else
        return folder + "/" + name;
#endif
    }
    std::string read(const char* name) const {
        std::string text;
        EXPECT_EQ(ReadWholeFile(fs, path(name).c_str(), text, std::size_t{1} << 20),
                  WholeFileRead::Read);
        return text;
    }
    // Writes a file through the C library, as another program would.
    bool put(const char* name, const std::string& bytes) const {
        std::FILE* f = std::fopen(cPath(name).c_str(), "wb");
        if (!f)
            return false;
        const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        return std::fclose(f) == 0 && whole;
    }
    // Fills what is left of the disk; false if it never filled.
    bool fill() const {
        std::FILE* f = std::fopen(cPath("filler").c_str(), "wb");
        if (!f)
            return false;
        std::setvbuf(f, nullptr, _IONBF, 0); // each write reaches the disk, or fails
        const std::string block(4096, 'x');
        bool full = false;
        for (int k = 0; k < 1 << 12 && !full; ++k) // 16 MiB: far more than the disk holds
            full = std::fwrite(block.data(), 1, block.size(), f) != block.size();
        for (int k = 0; k < 4096 && full; ++k) // what is left of the last block, if anything
            if (std::fputc('x', f) == EOF)
                break;
        std::fclose(f);
        return full;
    }
    // Names in the folder other than the ones given.
    std::vector<std::string> strays(std::vector<std::string> known) const {
        known.push_back("filler");
        std::vector<std::string> found;
        for (const std::string& name : fs.listDirectory(folder.c_str()))
            if (std::find(known.begin(), known.end(), name) == known.end())
                found.push_back(name);
        return found;
    }
};

TEST_F(FullDisk, ASettingsWriteLeavesTheFileWholeAndSaysItFailed) {
    std::string settings = "[GENERAL]\r\nUseMouseToRotate=1\r\n[HOTKEYS]\r\n";
    for (int k = 0; k < 40; ++k)
        settings += "; the player's own notes on the keys, line " + std::to_string(k) + "\r\n";
    settings += "ToggleUI=Insert\r\nPlayTrack=F6\r\nStopTrack=F7\r\n";
    ASSERT_TRUE(put("Vantor.ini", settings));
    ASSERT_TRUE(fill());

    EXPECT_FALSE(
        WriteSettingsKey(fs, path("Vantor.ini").c_str(), "GENERAL", "UseMouseToRotate", " 0"));
    EXPECT_EQ(read("Vantor.ini"), settings);
    EXPECT_EQ(strays({"Vantor.ini"}), std::vector<std::string>{});

    // With room again, the same write goes through: it was the disk.
    std::remove(cPath("filler").c_str());
    EXPECT_TRUE(
        WriteSettingsKey(fs, path("Vantor.ini").c_str(), "GENERAL", "UseMouseToRotate", " 0"));
    EXPECT_NE(read("Vantor.ini").find("UseMouseToRotate= 0\r\n"), std::string::npos);
}

TEST_F(FullDisk, ATrackSaveLeavesTheOldFileWhole) {
    CameraTrack old, longer;
    for (int k = 0; k < 3; ++k)
        old.nodes.append().number = k + 1;
    for (int k = 0; k < 5000; ++k)
        longer.nodes.append().number = k + 1;
    const std::vector<std::uint8_t> bytes = EncodeTrack(old);
    ASSERT_TRUE(put("demo.bin", std::string(bytes.begin(), bytes.end())));
    ASSERT_TRUE(fill());

    EXPECT_FALSE(fs.replaceFileWith(path("demo.bin").c_str(),
                                    [&](OutputFile& out) { return WriteTrack(longer, out); }));
    const std::string now = read("demo.bin");
    EXPECT_EQ(std::vector<std::uint8_t>(now.begin(), now.end()), bytes);
    EXPECT_EQ(strays({"demo.bin"}), std::vector<std::string>{});
}

} // namespace
} // namespace vantor
