#pragma once
// The file system of a POSIX host: for tests, benchmarks and the native track tool.
#include "base/FileSystem.h"

#if !defined(_WIN32)

namespace vantor {

class NativeFileSystem final : public FileSystem {
public:
    // Relative paths are taken under root when it is not empty; '\' separates folders as '/'.
    explicit NativeFileSystem(std::string root = {});

    std::unique_ptr<InputFile> openForReading(const char* path) override;
    bool replaceFileWith(const char* path,
                         const std::function<bool(OutputFile&)>& content) override;
    std::vector<std::string> listDirectory(const char* path) override;
    bool exists(const char* path) override;
    PathKind pathKind(const char* path) override;
    bool sameFile(const char* a, const char* b) override;

    std::string nativePath(const char* path) const;

private:
    std::string root_;
};

} // namespace vantor

#endif
