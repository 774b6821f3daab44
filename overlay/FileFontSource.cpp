/*
 * Serves font bytes by resource id, read from files. The first request for an id reads its file
 * and caches the result, even an empty one, so each file is read at most once. The returned
 * pointer and size stay valid while the source lives.
 */
#include "overlay/FileFontSource.h"

#include <utility>

namespace vantor {

namespace {
constexpr std::size_t kMaxFontFileSize = std::size_t{16} << 20; // far more than a face needs
} // namespace

FileFontSource::FileFontSource(FileSystem& files, std::map<int, std::string> paths)
    : files_(files), paths_(std::move(paths)) {}

FontBytes FileFontSource::font(int resource) {
    auto found = loaded_.find(resource);
    if (found == loaded_.end()) {
        std::vector<unsigned char> bytes;
        const auto path = paths_.find(resource);
        std::string text;
        // An unmapped id, a failed read or a file over 16 MiB leaves the bytes empty; that empty
        // result is cached, so the read is not retried.
        if (path != paths_.end() && ReadWholeFile(files_, path->second.c_str(), text,
                                                  kMaxFontFileSize) == WholeFileRead::Read)
            bytes.assign(text.begin(), text.end());
        found = loaded_.emplace(resource, std::move(bytes)).first;
    }
    return {found->second.data(), found->second.size()};
}

} // namespace vantor
