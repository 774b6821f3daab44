/*
 * Creates a uniquely named folder under the system temp directory, points a platform file system
 * at it, and deletes the folder on destruction. On Windows the file system resolves relative paths
 * against the current directory, so the constructor switches into the folder and the destructor
 * switches back. Elsewhere the file system is given the folder as its root. The read and write
 * helpers map game paths, with either kind of slash, onto the folder.
 */
#include "tests/support/TempFolder.h"

#include <fstream>
#include <iterator>
#include <random>

#ifdef _WIN32
#include "base/win32/Win32FileSystem.h"
using PlatformFileSystem = vantor::Win32FileSystem;
#else
#include "base/NativeFileSystem.h"
using PlatformFileSystem = vantor::NativeFileSystem;
#endif

namespace vantor::test {

TempFolder::TempFolder() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    // create_directory returns false when the name already exists, so the loop draws new random
    // numbers until it creates a folder of its own.
    do {
        root_ = base / ("vantor-test-" + std::to_string(rd()));
    } while (!std::filesystem::create_directory(root_));
#ifdef _WIN32
    // The Win32 file functions take the game's relative paths from the current folder.
    previousCurrent_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    fs_ = std::make_unique<PlatformFileSystem>();
#else
    fs_ = std::make_unique<PlatformFileSystem>(root_.string());
#endif
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // previousCurrent_ is only set on Windows. Restoring it first lets the folder be removed,
    // since Windows does not remove a folder that is a process's current directory. Errors in both
    // calls are ignored through ec.
    if (!previousCurrent_.empty())
        std::filesystem::current_path(previousCurrent_, ec);
    std::filesystem::remove_all(root_, ec);
}

std::filesystem::path TempFolder::at(const std::string& gamePath) const {
    std::filesystem::path p = root_;
    std::string part;
    // Each backslash or slash ends a path component, so "a\b/c" maps to root/a/b/c.
    for (char c : gamePath) {
        if (c == '\\' || c == '/') {
            p /= part;
            part.clear();
        } else {
            part += c;
        }
    }
    return p / part;
}

std::string TempFolder::hostPath(const std::string& name) const {
    return root_.string() + "\\" + name;
}

void TempFolder::writeBytes(const std::string& gamePath,
                            const std::vector<std::uint8_t>& bytes) const {
    // The bytes pass through writeText unchanged.
    writeText(gamePath, std::string(bytes.begin(), bytes.end()));
}

void TempFolder::writeText(const std::string& gamePath, const std::string& text) const {
    const auto p = at(gamePath);
    // Missing parent folders are created. The file is truncated and written in binary, so line
    // endings are kept exactly as given.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::vector<std::uint8_t> TempFolder::readBytes(const std::string& gamePath) const {
    const std::string text = readText(gamePath);
    return {text.begin(), text.end()};
}

std::string TempFolder::readText(const std::string& gamePath) const {
    // A missing file gives an empty string, because the failed stream yields no characters.
    std::ifstream in(at(gamePath), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool TempFolder::exists(const std::string& gamePath) const {
    return std::filesystem::exists(at(gamePath));
}

FileSystem& SystemFileSystem() {
    // One instance for the whole process, created on first use.
    static PlatformFileSystem fs;
    return fs;
}

} // namespace vantor::test
