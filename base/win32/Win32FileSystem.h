#pragma once
#include "base/FileSystem.h"

namespace vantor {

// Files and folders through the Win32 narrow (code page) file functions.
class Win32FileSystem final : public FileSystem {
public:
    std::unique_ptr<InputFile> openForReading(const char* path) override;
    bool replaceFileWith(const char* path,
                         const std::function<bool(OutputFile&)>& content) override;
    std::vector<std::string> listDirectory(const char* path) override;
    bool exists(const char* path) override;
};

} // namespace vantor
