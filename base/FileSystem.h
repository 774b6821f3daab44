#pragma once
// File access by path and the listing of one folder. Paths are formed as the game expects them,
// relative to the process's current folder with backslashes; each implementation maps them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantor {

// A file open for reading; closed when destroyed.
class InputFile {
public:
    virtual ~InputFile() = default;
    // Reads up to size bytes; fewer only at the end of the file or on a read error.
    virtual std::size_t read(void* out, std::size_t size) = 0;
    // The file's size in bytes when it was opened: a reader can refuse a file before reading it.
    virtual std::uint64_t size() const = 0;
};

// A file being written; its owner closes it.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    // Appends the bytes; false when not all of them could be written.
    virtual bool write(const void* data, std::size_t size) = 0;
};

// What lies at a path, the path's last part taken as it is (a link there is not followed).
enum class PathKind {
    Missing,
    File,         // a regular file that may be written
    ReadOnlyFile, // a regular file that is read-only
    Folder,
    Link,  // a symbolic link or another reparse point, wherever it leads
    Other, // a device, a pipe, or something that cannot be looked at
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // A regular file opened for reading, or null (missing, a folder, not readable).
    virtual std::unique_ptr<InputFile> openForReading(const char* path) = 0;
    // Writes what content writes (in pieces of its choice, so a large file need not be in memory
    // whole) to a new file beside path, and only then puts it in path's place: an existing file
    // is either replaced whole or left as it was. Only a regular file that is not read-only is
    // replaced (PathKind::File; never a device, a link or a folder); the new file is created
    // exclusively under a fresh name and removed when a later step fails. False when content
    // returns false, when any step fails or when path is not to be replaced.
    virtual bool replaceFileWith(const char* path,
                                 const std::function<bool(OutputFile&)>& content) = 0;
    // The same for bytes in memory.
    bool replaceFile(const char* path, const void* data, std::size_t size) {
        return replaceFileWith(path, [&](OutputFile& out) { return out.write(data, size); });
    }
    // Bare names of the folder's entries (files and folders, without "." and ".."), in the
    // order the system gives them; empty when the folder cannot be listed.
    virtual std::vector<std::string> listDirectory(const char* path) = 0;
    // Whether anything (a file, a folder, ...) is at path.
    virtual bool exists(const char* path) = 0;
    virtual PathKind pathKind(const char* path) = 0;
    // Whether the two paths lead to one file, also through links, other spellings or hard
    // links; false when either leads nowhere.
    virtual bool sameFile(const char* a, const char* b) = 0;
};

enum class WholeFileRead { Read, NotOpened, TooLarge };

// Appends the whole file at path to text when it holds at most maxSize bytes; a larger file
// (also one that grows past it while it is read) adds nothing.
WholeFileRead ReadWholeFile(FileSystem& fs, const char* path, std::string& text,
                            std::size_t maxSize);

} // namespace vantor
