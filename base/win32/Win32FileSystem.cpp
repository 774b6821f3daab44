#include "base/win32/Win32FileSystem.h"

#include "base/TemporaryName.h"

#include <windows.h>

#include <algorithm>
#include <climits>

namespace vantor {

namespace {

class Win32InputFile final : public InputFile {
public:
    Win32InputFile(HANDLE h, std::uint64_t size) : handle_(h), size_(size) {}
    ~Win32InputFile() override { CloseHandle(handle_); }
    std::uint64_t size() const override { return size_; }
    std::size_t read(void* out, std::size_t size) override {
        auto* p = static_cast<char*>(out);
        std::size_t done = 0;
        while (done < size) {
            const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
            DWORD got = 0;
            if (!ReadFile(handle_, p + done, want, &got, nullptr) || got == 0)
                break;
            done += got;
        }
        return done;
    }

private:
    HANDLE handle_;
    std::uint64_t size_;
};

class Win32OutputFile final : public OutputFile {
public:
    explicit Win32OutputFile(HANDLE h) : handle_(h) {}
    bool write(const void* data, std::size_t size) override {
        const auto* p = static_cast<const char*>(data);
        while (size > 0) {
            const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
            DWORD wrote = 0;
            if (!WriteFile(handle_, p, want, &wrote, nullptr) || wrote != want)
                return false;
            p += wrote;
            size -= wrote;
        }
        return true;
    }

private:
    HANDLE handle_;
};

// Only a file on disk may be replaced, or nothing: never a device, a folder, a link or a
// read-only file.
bool MayReplace(const wchar_t* path) {
    const HANDLE h = CreateFileW(
        path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    BY_HANDLE_FILE_INFORMATION info{};
    constexpr DWORD kNotAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                                FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_READONLY;
    const bool file = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
                      (info.dwFileAttributes & kNotAFile) == 0;
    CloseHandle(h);
    return file;
}

} // namespace

bool WideFromUtf8(std::string_view text, std::wstring& out) {
    out.clear();
    if (text.empty())
        return true;
    if (text.find('\0') != std::string_view::npos || text.size() > INT_MAX)
        return false;
    const int bytes = static_cast<int>(text.size());
    const int units =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), bytes, nullptr, 0);
    if (units <= 0)
        return false;
    out.resize(static_cast<std::size_t>(units));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), bytes, out.data(), units);
    return true;
}

bool Utf8FromWide(std::wstring_view text, std::string& out) {
    out.clear();
    if (text.empty())
        return true;
    if (text.size() > INT_MAX / 4)
        return false;
    const int units = static_cast<int>(text.size());
    const int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), units,
                                          nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return false;
    out.resize(static_cast<std::size_t>(bytes));
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), units, out.data(), bytes,
                        nullptr, nullptr);
    return true;
}

std::unique_ptr<InputFile> Win32FileSystem::openForReading(const char* path) {
    std::wstring wide;
    if (!WideFromUtf8(path, wide))
        return nullptr;
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open.
    const HANDLE h =
        CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return nullptr;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h, &size)) {
        CloseHandle(h);
        return nullptr;
    }
    return std::make_unique<Win32InputFile>(h, static_cast<std::uint64_t>(size.QuadPart));
}

bool Win32FileSystem::replaceFileWith(const char* path,
                                      const std::function<bool(OutputFile&)>& content) {
    std::wstring target;
    if (!WideFromUtf8(path, target) || !MayReplace(target.c_str()))
        return false;
    // Created exclusively under a fresh name: a file left by an earlier crash, or anything planted
    // at a name, is neither written nor in the way.
    std::wstring temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; h == INVALID_HANDLE_VALUE && attempt < kTemporaryNameAttempts;
         ++attempt) {
        if (!WideFromUtf8(TemporaryNameBeside(path), temp))
            return false;
        h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    if (h == INVALID_HANDLE_VALUE)
        return false;
    Win32OutputFile out(h);
    bool ok = content(out);
    ok = ok && FlushFileBuffers(h); // on disk before it replaces anything
    ok = CloseHandle(h) && ok;
    ok = ok && MayReplace(target.c_str()) &&
         MoveFileExW(temp.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        DeleteFileW(temp.c_str());
    return ok;
}

std::vector<std::string> Win32FileSystem::listDirectory(const char* path) {
    std::vector<std::string> names;
    std::wstring pattern;
    if (!WideFromUtf8(path, pattern))
        return names;
    pattern += L"\\*";
    WIN32_FIND_DATAW entry{};
    const HANDLE find = FindFirstFileW(pattern.c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    std::string name;
    do {
        const std::wstring_view wide = entry.cFileName;
        if (wide != L"." && wide != L".." && Utf8FromWide(wide, name))
            names.push_back(name);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return names;
}

bool Win32FileSystem::exists(const char* path) {
    std::wstring wide;
    return WideFromUtf8(path, wide) && GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace vantor
