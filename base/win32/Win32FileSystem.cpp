/*
 * Implements the file system over the Win32 wide-character calls: each method converts its UTF-8
 * path with WideFromUtf8 and fails, or reports Missing, when it does not convert. Reading goes
 * through Win32InputFile, which owns its handle. Replacing writes through Win32OutputFile into a
 * temporary file created exclusively beside the target, then flushes it, closes it and renames it
 * over the target. KindOf classifies a path from both a directory listing and a handle on the
 * entry itself, and MayReplace uses it to guard the replacement.
 */
#include "base/win32/Win32FileSystem.h"

#include "base/TemporaryName.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <string>

namespace vantor {

namespace {

// Owns the handle it is given and closes it when destroyed; size is the file's length taken at
// open.
class Win32InputFile final : public InputFile {
public:
    Win32InputFile(HANDLE h, std::uint64_t size) : handle_(h), size_(size) {}
    ~Win32InputFile() override { CloseHandle(handle_); }
    std::uint64_t size() const override { return size_; }
    // Reads in chunks of at most 2^30 bytes, since ReadFile counts in a DWORD, until size bytes
    // arrive, the file ends (got is 0) or a read fails; a return below size shows a short read.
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

// Does not close its handle: replaceFileWith closes it itself between flushing and renaming.
class Win32OutputFile final : public OutputFile {
public:
    explicit Win32OutputFile(HANDLE h) : handle_(h) {}
    bool write(const void* data, std::size_t size) override {
        const auto* p = static_cast<const char*>(data);
        while (size > 0) {
            const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
            DWORD wrote = 0;
            // A partial write counts as failure, so true means every byte was handed to the
            // system.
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

// A handle for looking at what is at path, not for reading it; folders open too.
HANDLE OpenToLookAt(const wchar_t* path, DWORD flags) {
    // Access 0 asks for no read or write rights, and full sharing keeps this handle from blocking
    // other opens of the file.
    return CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

// The path the system reached the handle's file by, with every link on the way resolved.
std::wstring FinalPath(HANDLE h) {
    std::wstring path(MAX_PATH, L'\0');
    // Example: a 300-character final path first returns 301, the terminator counted, from the
    // MAX_PATH buffer; the buffer grows to 301 and the second call returns 300, which fits.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD n = GetFinalPathNameByHandleW(h, path.data(), static_cast<DWORD>(path.size()),
                                                  FILE_NAME_NORMALIZED);
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(n); // n counts the terminator when the buffer was too small
    }
    return {};
}

// Wine shows a Unix symbolic link to a file as the file it leads to, with no reparse point; what
// gives it away is that the file reached is not the entry `name` of the folder the path names.
bool ReachedThroughLink(HANDLE h, const std::wstring& path, const wchar_t* name) {
    wchar_t full[MAX_PATH * 4];
    wchar_t* last = nullptr;
    // Example: for C:\a\b.txt, last points at b.txt and folder becomes C:\a\. A path too long for
    // the buffer, one with no folder part, or any failure below answers false, so doubtful cases
    // count as no link.
    const DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH * 4, full, &last);
    if (n == 0 || n >= MAX_PATH * 4 || !last || last == full)
        return false;
    std::wstring folder(full, static_cast<std::size_t>(last - full)); // with its last separator
    const HANDLE folderHandle = OpenToLookAt(folder.c_str(), 0);
    if (folderHandle == INVALID_HANDLE_VALUE)
        return false;
    std::wstring expected = FinalPath(folderHandle);
    CloseHandle(folderHandle);
    const std::wstring reached = FinalPath(h);
    if (expected.empty() || reached.empty())
        return false;
    if (expected.back() != L'\\')
        expected += L'\\';
    expected += name;
    // The folder's final path plus the listed name is where a plain entry would lead; TRUE makes
    // the comparison ignore case.
    return CompareStringOrdinal(reached.c_str(), -1, expected.c_str(), -1, TRUE) != CSTR_EQUAL;
}

// Missing only when both the listing and the open report not found; any other failure to open,
// such as denied access, gives Other.
PathKind KindOf(const std::wstring& wide) {
    WIN32_FIND_DATAW entry{};
    const HANDLE find = FindFirstFileW(wide.c_str(), &entry);
    // Taken at once, before the next call sets the last error anew.
    const DWORD findError = find == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (find != INVALID_HANDLE_VALUE)
        FindClose(find);
    // With FILE_FLAG_OPEN_REPARSE_POINT the handle is the link itself, not its target, so its
    // attributes show the reparse point.
    const HANDLE h = OpenToLookAt(wide.c_str(), FILE_FLAG_OPEN_REPARSE_POINT);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        const auto notFound = [](DWORD e) {
            return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
        };
        // Under wine a link that leads nowhere is an entry that neither opens nor lists.
        return notFound(error) && notFound(findError) ? PathKind::Missing : PathKind::Other;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    PathKind kind = PathKind::Other;
    if (GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info)) {
        // The listing shows what the handle may not: wine marks a link to a folder only there.
        const DWORD attributes =
            info.dwFileAttributes | (find != INVALID_HANDLE_VALUE ? entry.dwFileAttributes : 0);
        // Order matters: a link to a folder carries both the reparse and folder bits and must come
        // out as Link, and only a plain disk file gets the ReachedThroughLink check.
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
            kind = PathKind::Link;
        else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            kind = PathKind::Folder;
        else if (attributes & FILE_ATTRIBUTE_DEVICE)
            kind = PathKind::Other;
        else if (find != INVALID_HANDLE_VALUE && ReachedThroughLink(h, wide, entry.cFileName))
            kind = PathKind::Link;
        else
            kind = attributes & FILE_ATTRIBUTE_READONLY ? PathKind::ReadOnlyFile : PathKind::File;
    }
    CloseHandle(h);
    return kind;
}

// Only a file on disk may be replaced, or nothing: never a device, a folder, a link or a
// read-only file.
bool MayReplace(const std::wstring& path) {
    const PathKind kind = KindOf(path);
    return kind == PathKind::Missing || kind == PathKind::File;
}

} // namespace

bool WideFromUtf8(std::string_view text, std::wstring& out) {
    out.clear();
    if (text.empty())
        return true;
    // A NUL would end the path early once it is passed on as a C string, and the conversion counts
    // in int.
    if (text.find('\0') != std::string_view::npos || text.size() > INT_MAX)
        return false;
    const int bytes = static_cast<int>(text.size());
    // The first call only measures; passing the length keeps the terminator out of out, and
    // MB_ERR_INVALID_CHARS makes invalid UTF-8 fail instead of becoming replacement characters.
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
    // Each UTF-16 unit gives at most three bytes, so this bound keeps the byte count within int.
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
    // Null when the path does not convert, the file does not open or its size cannot be read;
    // FILE_SHARE_READ admits other readers but not writers.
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
    if (!WideFromUtf8(path, target) || !MayReplace(target))
        return false;
    // Created exclusively under a fresh name: a file left by an earlier crash, or anything planted
    // at a name, is neither written nor in the way.
    std::wstring temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    // Up to kTemporaryNameAttempts names are tried; only a name already taken leads to another
    // try, and any other error ends the replacement at once.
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
    // CloseHandle runs whatever the earlier steps gave, so the handle is released on every path,
    // and the file is closed before it is moved.
    ok = CloseHandle(h) && ok;
    // Asked again because the target may have become a folder, link or read-only file while the
    // content was written; MOVEFILE_WRITE_THROUGH returns only once the move is on disk.
    ok = ok && MayReplace(target) &&
         MoveFileExW(temp.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    // No temporary file is left beside the target after a failure.
    if (!ok)
        DeleteFileW(temp.c_str());
    return ok;
}

std::vector<std::string> Win32FileSystem::listDirectory(const char* path) {
    // Names come in the system's order, without "." and ".."; a folder that cannot be listed gives
    // an empty list.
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
    // True for anything whose attributes can be read, folders and links included.
    std::wstring wide;
    return WideFromUtf8(path, wide) && GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

PathKind Win32FileSystem::pathKind(const char* path) {
    std::wstring wide;
    return WideFromUtf8(path, wide) ? KindOf(wide) : PathKind::Missing;
}

bool Win32FileSystem::sameFile(const char* a, const char* b) {
    BY_HANDLE_FILE_INFORMATION info[2]{};
    const char* paths[2] = {a, b};
    // Opened with flags 0, a link is followed, so a link and its target count as the same file;
    // either path failing to convert or open gives false.
    for (int k = 0; k < 2; ++k) {
        std::wstring wide;
        if (!WideFromUtf8(paths[k], wide))
            return false;
        const HANDLE h = OpenToLookAt(wide.c_str(), 0);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        const bool read = GetFileInformationByHandle(h, &info[k]);
        CloseHandle(h);
        if (!read)
            return false;
    }
    // The volume serial number and the 64-bit file index together identify the file.
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh &&
           info[0].nFileIndexLow == info[1].nFileIndexLow;
}

} // namespace vantor
