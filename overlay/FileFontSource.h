#pragma once
// Fonts read from files, for the native build (tests and benchmarks): each resource id is mapped
// to a path. The bytes are read once and kept for the life of the source.
#include "base/FileSystem.h"
#include "overlay/OverlayFonts.h"

#include <map>
#include <string>
#include <vector>

namespace vantor {

class FileFontSource final : public FontSource {
public:
    FileFontSource(FileSystem& files, std::map<int, std::string> paths);
    FontBytes font(int resource) override;

private:
    FileSystem& files_;
    std::map<int, std::string> paths_;
    std::map<int, std::vector<unsigned char>> loaded_;
};

} // namespace vantor
