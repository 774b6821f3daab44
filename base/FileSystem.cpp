#include "base/FileSystem.h"

namespace vantor {

bool ReadWholeFile(FileSystem& fs, const char* path, std::string& text) {
    const std::unique_ptr<InputFile> in = fs.openForReading(path);
    if (!in)
        return false;
    char chunk[4096];
    while (const std::size_t got = in->read(chunk, sizeof chunk))
        text.append(chunk, got);
    return true;
}

} // namespace vantor
