#pragma once
// A file system that hands every call to another: test doubles derive from it and override only
// the calls they watch or change, so a new FileSystem call is forwarded in one place.
#include "base/FileSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantor::test {

class ForwardingFileSystem : public FileSystem {
public:
    explicit ForwardingFileSystem(FileSystem& inner) : inner_(inner) {}

    std::unique_ptr<InputFile> openForReading(const char* path) override {
        return inner_.openForReading(path);
    }
    bool replaceFileWith(const char* path,
                         const std::function<bool(OutputFile&)>& content) override {
        return inner_.replaceFileWith(path, content);
    }
    std::vector<std::string> listDirectory(const char* path) override {
        return inner_.listDirectory(path);
    }
    bool exists(const char* path) override { return inner_.exists(path); }
    PathKind pathKind(const char* path) override { return inner_.pathKind(path); }
    bool sameFile(const char* a, const char* b) override { return inner_.sameFile(a, b); }

private:
    FileSystem& inner_;
};

} // namespace vantor::test
