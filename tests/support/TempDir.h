#pragma once
// A fresh folder for one test's files, removed with everything in it at the end of the test.
#include "host/FilePath.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace vantor::test {

class TempDir {
public:
    TempDir() {
        std::random_device random;
        dir_ = std::filesystem::temp_directory_path() /
               ("vantor-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(dir_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // name inside the folder, joined with a backslash as the game's paths are.
    std::string hostPath(const std::string& name) const { return dir_.string() + "\\" + name; }
    std::filesystem::path path(const std::string& name) const { return dir_ / name; }

    void write(const std::string& name, const std::string& text) const {
        std::FILE* f = std::fopen(path(name).string().c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    std::string read(const std::string& name) const {
        std::string text;
        ReadWholeFile(path(name).string(), text);
        return text;
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

private:
    std::filesystem::path dir_;
};

} // namespace vantor::test
