#include "tests/support/TempFolder.h"

#include <fstream>
#include <random>

#ifdef _WIN32
#include "host/win32/Win32FileSystem.h"
#else
#include "host/NativeFileSystem.h"
#endif

namespace vantor::test {

TempFolder::TempFolder() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    do {
        root_ = base / ("vantor-test-" + std::to_string(rd()));
    } while (!std::filesystem::create_directory(root_));
#ifdef _WIN32
    // The Win32 file functions take the game's relative paths from the current folder.
    previousCurrent_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    fs_ = std::make_unique<Win32FileSystem>();
#else
    fs_ = std::make_unique<NativeFileSystem>(root_.string());
#endif
}

TempFolder::~TempFolder() {
    std::error_code ec;
    if (!previousCurrent_.empty())
        std::filesystem::current_path(previousCurrent_, ec);
    std::filesystem::remove_all(root_, ec);
}

std::filesystem::path TempFolder::at(const std::string& gamePath) const {
    std::filesystem::path p = root_;
    std::string part;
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

void TempFolder::writeBytes(const std::string& gamePath,
                            const std::vector<std::uint8_t>& bytes) const {
    const auto p = at(gamePath);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> TempFolder::readBytes(const std::string& gamePath) const {
    std::ifstream in(at(gamePath), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace vantor::test
