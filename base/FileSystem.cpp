/*
 * Reads a whole file into a string under a size limit, refusing both a file already too large and
 * one that grows past the limit while it is read.
 */
#include "base/FileSystem.h"

namespace vantor {

WholeFileRead ReadWholeFile(FileSystem& fs, const char* path, std::string& text,
                            std::size_t maxSize) {
    const std::unique_ptr<InputFile> in = fs.openForReading(path);
    if (!in)
        return WholeFileRead::NotOpened;
    if (in->size() > maxSize)
        return WholeFileRead::TooLarge;
    const std::size_t start = text.size();
    char chunk[4096];
    while (const std::size_t got = in->read(chunk, sizeof chunk)) {
        // Counting from start also bounds growth after opening; on overrun text is cut back to
        // what it held before the call.
        if (text.size() - start + got > maxSize) {
            text.resize(start);
            return WholeFileRead::TooLarge;
        }
        text.append(chunk, got);
    }
    return WholeFileRead::Read;
}

} // namespace vantor
