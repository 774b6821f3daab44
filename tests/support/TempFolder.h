#pragma once
// A fresh folder for one test, removed with everything in it afterwards, and a file system
// whose relative paths (the game's, with backslashes) land inside it.
#include "base/FileSystem.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vantor::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return root_; }
    FileSystem& fileSystem() { return *fs_; }
    // Where a game-relative path ("scripts\Vantor\...") lies in this folder.
    std::filesystem::path at(const std::string& gamePath) const;
    // The whole path of name in this folder, joined with a backslash as the game's paths are.
    std::string hostPath(const std::string& name) const;

    // Folders on the way are created.
    void writeBytes(const std::string& gamePath, const std::vector<std::uint8_t>& bytes) const;
    void writeText(const std::string& gamePath, const std::string& text) const;
    std::vector<std::uint8_t> readBytes(const std::string& gamePath) const;
    std::string readText(const std::string& gamePath) const;
    bool exists(const std::string& gamePath) const;

private:
    std::filesystem::path root_;
    std::filesystem::path previousCurrent_;
    std::unique_ptr<FileSystem> fs_;
};

// The platform's file system for whole paths, outside any test folder.
FileSystem& SystemFileSystem();

} // namespace vantor::test
