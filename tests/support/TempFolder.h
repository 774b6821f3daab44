#pragma once
// A fresh folder for one test, removed afterwards, and a file system whose relative paths (the
// game's, with backslashes) land inside it.
#include "host/FileSystem.h"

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

    void writeBytes(const std::string& gamePath, const std::vector<std::uint8_t>& bytes) const;
    std::vector<std::uint8_t> readBytes(const std::string& gamePath) const;

private:
    std::filesystem::path root_;
    std::filesystem::path previousCurrent_;
    std::unique_ptr<FileSystem> fs_;
};

} // namespace vantor::test
