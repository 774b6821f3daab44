#pragma once
#include "base/FileSystem.h"

#include <string>
#include <string_view>

namespace vantor {

// Files and folders through the Win32 wide (UTF-16) file functions. Paths and names are UTF-8
// inside the tool: a path that is not UTF-8 names no file, and a listed name that has no UTF-8
// form (a lone surrogate) is not listed. Nothing goes through a code page, so no character is
// ever replaced by a look-alike ("best fit"): a full-width backslash stays a letter of the name.
class Win32FileSystem final : public FileSystem {
public:
    std::unique_ptr<InputFile> openForReading(const char* path) override;
    bool replaceFileWith(const char* path,
                         const std::function<bool(OutputFile&)>& content) override;
    std::vector<std::string> listDirectory(const char* path) override;
    bool exists(const char* path) override;
    PathKind pathKind(const char* path) override;
    bool sameFile(const char* a, const char* b) override;
};

// UTF-8 as UTF-16 for the system's wide functions; false, with out empty, when text is not
// UTF-8 or holds a NUL.
bool WideFromUtf8(std::string_view text, std::wstring& out);

// UTF-16 from the system as UTF-8; false, with out empty, for text with a lone surrogate.
bool Utf8FromWide(std::wstring_view text, std::string& out);

} // namespace vantor
