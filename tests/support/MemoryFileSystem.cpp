/*
 * Serves reads, writes and folder queries from the files map, which holds whole contents keyed by
 * backslash-separated path. A write is buffered in a string and replaces the map entry only when
 * the content callback succeeds. Folders are never stored: one exists while some stored path lies
 * below it, and listings come from scanning the sorted map.
 */
#include "tests/support/MemoryFileSystem.h"

#include <algorithm>
#include <cstring>

namespace vantor::test {

namespace {

class MemoryOutputFile final : public OutputFile {
public:
    bool write(const void* data, std::size_t size) override {
        bytes.append(static_cast<const char*>(data), size);
        return true;
    }
    std::string bytes;
};

// The name of the entry of folder that path lies in, or empty when path is not inside folder.
std::string_view EntryIn(std::string_view path, std::string_view folder) {
    // At least one character must follow the separator: for folder "a", the path "a\\b" gives "b",
    // while "a", "a\\" and "ab" give empty.
    if (path.size() <= folder.size() + 1 || path.substr(0, folder.size()) != folder ||
        path[folder.size()] != '\\')
        return {};
    const std::string_view rest = path.substr(folder.size() + 1);
    // Only the first component is kept: "a\\b\\c" in folder "a" gives "b", so a deeper file names
    // its subfolder.
    return rest.substr(0, rest.find('\\'));
}

} // namespace

std::size_t MemoryInputFile::read(void* out, std::size_t size) {
    const std::size_t n = std::min(size, bytes_.size());
    std::memcpy(out, bytes_.data(), n);
    bytes_.remove_prefix(n);
    return n;
}

std::unique_ptr<InputFile> MemoryFileSystem::openForReading(const char* path) {
    const auto found = files.find(std::string_view(path));
    if (found == files.end())
        return nullptr;
    return std::make_unique<MemoryInputFile>(found->second);
}

bool MemoryFileSystem::replaceFileWith(const char* path,
                                       const std::function<bool(OutputFile&)>& content) {
    MemoryOutputFile out;
    // A failed content callback leaves any earlier file at path untouched.
    if (!content(out))
        return false;
    files[path] = std::move(out.bytes);
    return true;
}

std::vector<std::string> MemoryFileSystem::listDirectory(const char* path) {
    std::vector<std::string> names;
    for (const auto& [file, bytes] : files) {
        const std::string_view name = EntryIn(file, path);
        // Sorted keys put the files under one subfolder next to each other, so comparing with the
        // last name added drops their repeats.
        if (!name.empty() && (names.empty() || names.back() != name))
            names.emplace_back(name);
    }
    return names;
}

bool MemoryFileSystem::exists(const char* path) {
    return std::any_of(files.begin(), files.end(), [path](const auto& file) {
        // True for a stored file at exactly path, or for a folder that some stored file lies
        // below.
        return file.first == path || !EntryIn(file.first, path).empty();
    });
}

PathKind MemoryFileSystem::pathKind(const char* path) {
    if (files.count(std::string_view(path)))
        return PathKind::File;
    return exists(path) ? PathKind::Folder : PathKind::Missing;
}

// Paths are names here: one file has one.
bool MemoryFileSystem::sameFile(const char* a, const char* b) {
    // Equal names count as one file only when that file is stored; a folder path or a missing path
    // gives false.
    return std::string_view(a) == b && files.count(std::string_view(a)) != 0;
}

} // namespace vantor::test
