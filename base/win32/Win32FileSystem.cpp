#include "base/win32/Win32FileSystem.h"

#include "base/TemporaryName.h"

#include <windows.h>

#include <algorithm>

namespace vantor {

namespace {

class Win32InputFile final : public InputFile {
public:
    explicit Win32InputFile(HANDLE h) : handle_(h) {}
    ~Win32InputFile() override { CloseHandle(handle_); }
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
bool MayReplace(const char* path) {
    const HANDLE h = CreateFileA(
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

// The code page the narrow file functions use.
UINT FileCodePage() {
    return AreFileApisANSI() ? CP_ACP : CP_OEMCP;
}

} // namespace

std::unique_ptr<InputFile> Win32FileSystem::openForReading(const char* path) {
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open.
    const HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return nullptr;
    return std::make_unique<Win32InputFile>(h);
}

bool Win32FileSystem::replaceFileWith(const char* path,
                                      const std::function<bool(OutputFile&)>& content) {
    if (!MayReplace(path))
        return false;
    // Created exclusively under a fresh name: a file left by an earlier crash, or anything planted
    // at a name, is neither written nor in the way.
    std::string temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; h == INVALID_HANDLE_VALUE && attempt < kTemporaryNameAttempts;
         ++attempt) {
        temp = TemporaryNameBeside(path);
        h = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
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
    ok = ok && MayReplace(path) &&
         MoveFileExA(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        DeleteFileA(temp.c_str());
    return ok;
}

std::vector<std::string> Win32FileSystem::listDirectory(const char* path) {
    std::vector<std::string> names;
    const UINT codePage = FileCodePage();
    const std::string pattern = std::string(path) + "\\*";
    const int wideLength = MultiByteToWideChar(codePage, 0, pattern.c_str(), -1, nullptr, 0);
    if (wideLength <= 0)
        return names;
    std::wstring widePattern(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(codePage, 0, pattern.c_str(), -1, widePattern.data(), wideLength);

    WIN32_FIND_DATAW entry{};
    const HANDLE find = FindFirstFileW(widePattern.c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        const wchar_t* name = entry.cFileName;
        if (lstrcmpW(name, L".") == 0 || lstrcmpW(name, L"..") == 0)
            continue;
        const int length = WideCharToMultiByte(codePage, 0, name, -1, nullptr, 0, nullptr, nullptr);
        if (length <= 1)
            continue;
        std::string narrow(static_cast<std::size_t>(length), '\0');
        WideCharToMultiByte(codePage, 0, name, -1, narrow.data(), length, nullptr, nullptr);
        narrow.resize(static_cast<std::size_t>(length - 1)); // drop the terminator
        names.push_back(std::move(narrow));
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return names;
}

bool Win32FileSystem::exists(const char* path) {
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

} // namespace vantor
