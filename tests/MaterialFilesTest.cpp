/*
 * Tests saving the editor's selected material as a .bin file in a temporary folder. The fixture
 * writes one host material record, links it as the only listed material and selects it; each test
 * then saves and checks the written bytes, replacement on a second save, the bound on an
 * unterminated name, refusal of names that are not plain Windows file names, and how the editor's
 * saveFailed flag is set and cleared. SetUp gives every test an empty materials folder.
 */
#include "materials/MaterialFiles.h"
#include "tests/support/HostMaterials.h"
#include "tests/support/HostMemoryFixture.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace vantor {
namespace {

using test::Bytes;
using test::Put32;
using test::PutF;

// Every file in the test folder, by its path inside it.
std::vector<std::string> FilesUnder(const std::filesystem::path& root) {
    std::vector<std::string> files;
    // Recursive, so a stray file in any subfolder counts; directories are skipped so the empty
    // materials folder itself never appears.
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (!e.is_directory())
            files.push_back(std::filesystem::relative(e.path(), root).generic_string());
    return files;
}

class MaterialFiles : public test::HostMemoryTest {
protected:
    static constexpr HostAddr kRecord = test::kMaterialsBase;
    static constexpr std::uint32_t kKey = 0xCAFE0B17;
    test::TempFolder folder;
    MaterialEditorState editor;

    void SetUp() override {
        // The base setup runs first because pick writes the record into host memory.
        HostMemoryTest::SetUp();
        std::filesystem::create_directories(folder.at("scripts\\Vantor\\Materials"));
    }
    // One listed material, picked in the editor.
    void pick(const std::string& name) {
        test::PutHostMaterial(kRecord, kKey, name, 0.5f);
        const HostAddr only[] = {kRecord};
        test::LinkHostMaterials(only);
        editor.selectMaterial(kRecord);
    }
    bool save() { return SaveSelectedMaterial(editor, folder.fileSystem()); }
    Bytes file(const std::string& name) const {
        return folder.readBytes("scripts\\Vantor\\Materials\\" + name + ".bin");
    }
};

TEST_F(MaterialFiles, FileHoldsHeadFixedWordsKeyNameBytesAndParameters) {
    pick("MAGSILVER");
    // Bytes after the NUL are saved as they stand.
    char* name = static_cast<char*>(HostPtr(kRecord + offsetof(CarMaterial, name)));
    // Filling bytes 20 to 63 of the name field with letters shows that the whole 64-byte field is
    // copied, not only the text up to its NUL.
    for (int k = 20; k < 64; ++k)
        name[k] = static_cast<char>('a' + k % 26);
    ASSERT_TRUE(save());
    EXPECT_FALSE(editor.saveFailed);

    // The expected layout is 8 head bytes, then five 32-bit words (20 bytes) to offset 28, the 64
    // name bytes to 92, and 38 floats (152 bytes) to 244.
    Bytes expected = {0x00, 0x52, 0x13, 0x00, 0xEC, 0x00, 0x00, 0x00};
    for (std::uint32_t w : {0u, 3u, 3u, kKey, 3u})
        Put32(expected, w);
    expected.insert(expected.end(), name, name + 64);
    for (int k = 0; k < 38; ++k)
        PutF(expected, 0.5f + static_cast<float>(k));
    ASSERT_EQ(expected.size(), 244u);
    EXPECT_EQ(file("MAGSILVER"), expected);
}

TEST_F(MaterialFiles, SavingAgainReplacesTheFileWithTheEditsAndLeavesNothingElse) {
    pick("BODYPAINT");
    ASSERT_TRUE(save());
    HostWrite(kRecord + offsetof(CarMaterial, VinylLuminanceMaxLevel), 123.25f);
    ASSERT_TRUE(save());
    const Bytes bytes = file("BODYPAINT");
    ASSERT_EQ(bytes.size(), 244u);
    float last;
    // Offset 240 holds the last of the 38 floats, which the edit of VinylLuminanceMaxLevel must
    // change.
    std::memcpy(&last, bytes.data() + 240, 4);
    EXPECT_EQ(last, 123.25f);
    EXPECT_EQ(FilesUnder(folder.path()),
              std::vector<std::string>{"scripts/Vantor/Materials/BODYPAINT.bin"});
}

TEST_F(MaterialFiles, ANameWithoutTerminatorIsBoundedByItsField) {
    const std::string full(64, 'N');
    pick(full);
    // The byte after a 64-'N' name is not zero, so any read past the field would pick up parameter
    // bytes.
    ASSERT_EQ(HostRead<float>(kRecord + 84), 0.5f); // the field is followed by non-zero bytes
    ASSERT_TRUE(save());
    const Bytes bytes = file(full);
    ASSERT_EQ(bytes.size(), 244u);
    // File bytes 28 to 91 are the name field.
    EXPECT_EQ(std::string(bytes.begin() + 28, bytes.begin() + 92), full);
}

TEST_F(MaterialFiles, NamesThatAreNotPlainFileNamesWriteNothing) {
    const std::string names[] = {"",    "..\\UP", "..",     "a/b",    "a\\b",  "C:PAINT",
                                 "CON", "lpt1.x", "PAINT.", "PAINT ", "TAB\tX"};
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        // Cleared before each name, so every failure is seen on its own.
        editor.saveFailed = false;
        pick(n);
        EXPECT_FALSE(save());
        EXPECT_TRUE(editor.saveFailed);
        EXPECT_TRUE(FilesUnder(folder.path()).empty());
    }
}

TEST_F(MaterialFiles, AFailedSaveIsShownUntilAGoodSaveOrAnotherPick) {
    std::filesystem::remove(folder.at("scripts\\Vantor\\Materials"));
    pick("WHEELPAINT");
    EXPECT_FALSE(save()); // no folder: nothing written
    EXPECT_TRUE(editor.saveFailed);
    EXPECT_TRUE(FilesUnder(folder.path()).empty());
    // Picking again clears the shown failure, but the folder is still missing, so the next save
    // fails again.
    editor.selectMaterial(kRecord);
    EXPECT_FALSE(editor.saveFailed);

    EXPECT_FALSE(save());
    std::filesystem::create_directories(folder.at("scripts\\Vantor\\Materials"));
    EXPECT_TRUE(save());
    EXPECT_FALSE(editor.saveFailed);
}

TEST_F(MaterialFiles, NothingSelectedWritesNothing) {
    test::PutHostMaterial(kRecord, kKey, "PAINT", 0.0f);
    // The record exists but was never selected.
    EXPECT_FALSE(save());
    EXPECT_TRUE(FilesUnder(folder.path()).empty());
}

} // namespace
} // namespace vantor
