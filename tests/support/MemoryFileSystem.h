#pragma once
// Files held in memory, for tests and fuzz targets: one file read from bytes the caller keeps,
// and a file system of whole files by the paths the tool forms.
#include "base/FileSystem.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace vantor::test {

class MemoryInputFile final : public InputFile {
public:
    explicit MemoryInputFile(std::string_view bytes) : bytes_(bytes), size_(bytes.size()) {}
    std::size_t read(void* out, std::size_t size) override;
    std::uint64_t size() const override { return size_; }

private:
    std::string_view bytes_; // what is left to read
    std::uint64_t size_;
};

class MemoryFileSystem final : public FileSystem {
public:
    // Contents by path; a folder exists while a file lies in it.
    std::map<std::string, std::string, std::less<>> files;

    std::unique_ptr<InputFile> openForReading(const char* path) override;
    bool replaceFileWith(const char* path,
                         const std::function<bool(OutputFile&)>& content) override;
    std::vector<std::string> listDirectory(const char* path) override;
    bool exists(const char* path) override;
    PathKind pathKind(const char* path) override;
    bool sameFile(const char* a, const char* b) override;
};

} // namespace vantor::test
