#pragma once
// File access by path and the listing of one folder. Paths are formed as the game expects them,
// relative to the process's current folder with backslashes; each implementation maps them.
#include <cstddef>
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
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // A regular file opened for reading, or null (missing, a folder, not readable).
    virtual std::unique_ptr<InputFile> openForReading(const char* path) = 0;
    // Writes the bytes to a new file beside path and only then puts it in path's place, so an
    // existing file is either replaced whole or left as it was. False when any step fails.
    virtual bool replaceFile(const char* path, const void* data, std::size_t size) = 0;
    // Bare names of the folder's entries (files and folders, without "." and ".."), in the
    // order the system gives them; empty when the folder cannot be listed.
    virtual std::vector<std::string> listDirectory(const char* path) = 0;
    // Whether anything (a file, a folder, ...) is at path.
    virtual bool exists(const char* path) = 0;
};

// Appends the whole file at path to text; false when it cannot be opened.
bool ReadWholeFile(FileSystem& fs, const char* path, std::string& text);

} // namespace vantor
