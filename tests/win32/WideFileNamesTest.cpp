// File names through the wide file functions: names that other systems make, names typed in
// any language and a game folder named in any language, none of them through a code page.
#include "camera/FreeCamera.h"
#include "base/win32/Win32FileSystem.h"
#include "host/win32/Win32Platform.h"
#include "settings/SettingsFile.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/TempFolder.h"
#include "tracks/TrackFiles.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace vantor {
namespace {

// Writes bytes to a file named by its wide path, with the system's own functions.
bool WriteWide(const std::wstring& path, const std::string& bytes) {
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD wrote = 0;
    const bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) &&
                    wrote == bytes.size();
    CloseHandle(h);
    return ok;
}

// A track file of no nodes whose mode tells which file it is.
std::string TrackOfMode(std::int32_t mode) {
    test::Bytes b;
    test::Put32(b, 0);
    test::Put32(b, static_cast<std::uint32_t>(mode));
    return {b.begin(), b.end()};
}

std::string Utf8(const std::wstring& wide) {
    std::string out;
    EXPECT_TRUE(Utf8FromWide(wide, out));
    return out;
}

constexpr wchar_t kTracks[] = L"scripts\\Vantor\\Tracks\\";
constexpr std::int32_t kOutside = 99;

class WideFileNames : public ::testing::Test {
protected:
    test::TempFolder folder;
    Win32FileSystem fs;
    TrackManager tracks;
    TrackFileState files;
    FreeCamera camera;

    void SetUp() override {
        for (const wchar_t* dir : {L"scripts", L"scripts\\Vantor", L"scripts\\Vantor\\Tracks"})
            ASSERT_TRUE(CreateDirectoryW(dir, nullptr));
    }
};

// Names with full-width and other look-alikes of "\", "/", "." and ":". A conversion to the
// code page with best fit made "..＼outside.bin" into ..\outside.bin, a file outside the folder.
// Listed, each is its own file in the folder or, when the tool's guard refuses it, not listed.
TEST_F(WideFileNames, LookAlikesOfSeparatorsNeverLeadOutOfTheFolder) {
    ASSERT_TRUE(WriteWide(L"scripts\\Vantor\\outside.bin", TrackOfMode(kOutside)));
    const std::wstring names[] = {
        L"..\xFF3C"
        L"outside.bin", // full-width backslash
        L"..\xFF0F"
        L"outside.bin", // full-width solidus
        L"..\x2215"
        L"outside.bin", // division slash
        L"\xFF0E\xFF0E\xFF3C"
        L"outside.bin", // full-width full stops
        L"C\xFF1A"
        L"outside.bin", // full-width colon
        L"plain.bin",
    };
    for (std::size_t k = 0; k < std::size(names); ++k)
        ASSERT_TRUE(WriteWide(kTracks + names[k], TrackOfMode(static_cast<std::int32_t>(k)))) << k;

    OpenLoadTrackPopup(files, fs);
    std::vector<std::string> listed = files.trackFileNames;
    std::sort(listed.begin(), listed.end());
    // The names with a real ".." are not plain file names; the others are listed as they are.
    std::vector<std::string> expected = {Utf8(names[3]), Utf8(names[4]), "plain.bin"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);

    for (std::size_t k = 0; k < files.trackFileNames.size(); ++k) {
        SCOPED_TRACE(files.trackFileNames[k]);
        files.selectedFile = static_cast<std::int32_t>(k);
        ASSERT_EQ(LoadTrackFile(tracks, files, fs, camera), TrackLoadResult::Loaded);
        const auto own = std::find_if(std::begin(names), std::end(names), [&](const auto& n) {
            return Utf8(n) == files.trackFileNames[k];
        });
        EXPECT_EQ(tracks.currentTrackRef()->mode, own - std::begin(names));
    }
    // Named by hand rather than listed, the refused names still load nothing.
    for (const std::size_t k : {0, 1, 2}) {
        files.trackFileNames = {Utf8(names[k])};
        files.selectedFile = 0;
        EXPECT_EQ(LoadTrackFile(tracks, files, fs, camera), TrackLoadResult::Failed) << k;
    }
}

// A name typed in any language is the file's name on disk, listed and loaded back as typed.
TEST_F(WideFileNames, TypedNamesAreSavedAsTyped) {
    const std::wstring typed[] = {L"\xE9t\xE9", L"\x41F\x440\x438\x432\x435\x442", L"\x6F14\x793A",
                                  L"\xD83C\xDFC1"};
    for (const std::wstring& name : typed) {
        const std::string utf8 = Utf8(name);
        SCOPED_TRACE(utf8);
        std::snprintf(files.saveFileName, sizeof files.saveFileName, "%s", utf8.c_str());
        ASSERT_TRUE(SaveCurrentTrack(tracks, files, fs));
        EXPECT_NE(GetFileAttributesW((kTracks + name + L".bin").c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_TRUE(fs.exists(("scripts\\Vantor\\Tracks\\" + utf8 + ".bin").c_str()));
    }
    OpenLoadTrackPopup(files, fs);
    EXPECT_EQ(files.trackFileNames.size(), std::size(typed));
    for (std::size_t k = 0; k < files.trackFileNames.size(); ++k) {
        files.selectedFile = static_cast<std::int32_t>(k);
        EXPECT_EQ(LoadTrackFile(tracks, files, fs, camera), TrackLoadResult::Loaded)
            << files.trackFileNames[k];
    }
    // Bytes that are not UTF-8 name no file.
    std::snprintf(files.saveFileName, sizeof files.saveFileName, "caf\xE9");
    EXPECT_FALSE(SaveCurrentTrack(tracks, files, fs));
}

// The game installed under a folder named in a language the system code page lacks: the
// library's folder is found, its settings are read (also as UTF-16) and written, and the
// overlay's folders are made.
TEST_F(WideFileNames, AGameFolderNamedInAnyLanguage) {
    const std::wstring game = L"\x418\x433\x440\x430 \x6E38\x620F";
    ASSERT_TRUE(CreateDirectoryW(game.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((game + L"\\scripts").c_str(), nullptr));
    const std::string library =
        Utf8(folder.path().wstring() + L"\\" + game + L"\\scripts\\Vantor.asi");
    const std::wstring ini = game + L"\\scripts\\Vantor.ini";
    for (const bool utf16 : {false, true}) {
        SCOPED_TRACE(utf16 ? "UTF-16" : "UTF-8");
        const std::string text = "[HOTKEYS]\r\nToggleUI=F5\r\n";
        std::string bytes = text;
        if (utf16) {
            bytes = "\xFF\xFE";
            for (const char c : text)
                bytes += std::string{c, '\0'};
        }
        ASSERT_TRUE(WriteWide(ini, bytes));
        const IniDocument doc(fs, kSettingsFileName, library);
        ToolSettings settings;
        ReadSettings(doc, settings);
        EXPECT_EQ(settings.hotkey(HotkeyAction::ToggleUI), 0x74u);
    }

    Win32Platform platform;
    const std::string folderPath = Utf8(game + L"\\scripts\\Vantor");
    platform.createDirectory(folderPath.c_str());
    const DWORD attributes = GetFileAttributesW((game + L"\\scripts\\Vantor").c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
}

// The library's own path comes from the wide function, in UTF-8.
TEST(WidePaths, TheLibraryPathIsTheModulesWideNameInUtf8) {
    wchar_t name[MAX_PATH];
    const DWORD got = GetModuleFileNameW(nullptr, name, MAX_PATH);
    ASSERT_GT(got, 0u);
    std::string expected;
    ASSERT_TRUE(Utf8FromWide({name, got}, expected));
    EXPECT_EQ(Win32Platform().libraryPath(), expected); // this program holds the tool's code
}

TEST(WidePaths, ConversionsRefuseWhatHasNoFormInTheOther) {
    std::wstring wide;
    EXPECT_TRUE(WideFromUtf8("caf\xC3\xA9", wide));
    EXPECT_EQ(wide, L"caf\xE9");
    EXPECT_FALSE(WideFromUtf8("caf\xE9", wide)); // a code page byte
    EXPECT_TRUE(wide.empty());
    EXPECT_FALSE(WideFromUtf8(std::string("a\0b", 3), wide)); // would end the path early
    std::string utf8;
    EXPECT_TRUE(Utf8FromWide(L"\xD83C\xDFC1", utf8));
    EXPECT_EQ(utf8, "\xF0\x9F\x8F\x81");
    EXPECT_FALSE(Utf8FromWide(L"a\xD83C", utf8)); // a lone surrogate
    EXPECT_TRUE(utf8.empty());
}

} // namespace
} // namespace vantor
