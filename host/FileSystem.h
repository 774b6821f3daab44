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
};

// A file being written; its owner closes it.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    // Appends the bytes; false when not all of them could be written.
    virtual bool write(const void* data, std::size_t size) = 0;
};

// Bytes gathered in memory.
class MemoryOutputFile final : public OutputFile {
public:
    bool write(const void* data, std::size_t size) override {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
        return true;
    }
    std::vector<std::uint8_t> bytes;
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
    // replaceFile with the bytes that content writes, in pieces of its choice, so that a large
    // file need not be in memory whole; false too when content returns false. Here the pieces
    // are gathered and handed to replaceFile; the platforms' file systems write them as they come.
    virtual bool replaceFileWith(const char* path,
                                 const std::function<bool(OutputFile&)>& content) {
        MemoryOutputFile gathered;
        return content(gathered) && replaceFile(path, gathered.bytes.data(), gathered.bytes.size());
    }
    // Bare names of the folder's entries (files and folders, without "." and ".."), in the
    // order the system gives them; empty when the folder cannot be listed.
    virtual std::vector<std::string> listDirectory(const char* path) = 0;
};

} // namespace vantor
