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
    // existing file is either replaced whole or left as it was. Only a regular file that is not
    // read-only is replaced (never a device, a link or a folder); the new file is created
    // exclusively under a fresh name and removed when a later step fails. False when any step
    // fails or path is not to be replaced.
    virtual bool replaceFile(const char* path, const void* data, std::size_t size) = 0;
    // Bare names of the folder's entries (files and folders, without "." and ".."), in the
    // order the system gives them; empty when the folder cannot be listed.
    virtual std::vector<std::string> listDirectory(const char* path) = 0;
};

} // namespace vantor
