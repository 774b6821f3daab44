/*
 * On builds other than Windows, this FileSystem works over stdio and POSIX calls. Paths with
 * backslashes are turned to slashes, and relative ones are put under the root. Reading opens only
 * regular files and wraps them in a stdio reader. Replacing a file writes a synced temporary file
 * and renames it over the target.
 */
#include "host/NativeFileSystem.h"

#if !defined(_WIN32)

#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor {

namespace {

class StdioInputFile final : public InputFile {
public:
    explicit StdioInputFile(std::FILE* f) : file_(f) {}
    // The reader owns the FILE it was given and closes it.
    ~StdioInputFile() override { std::fclose(file_); }
    std::size_t read(void* out, std::size_t size) override {
        return std::fread(out, 1, size, file_);
    }

private:
    std::FILE* file_;
};

} // namespace

NativeFileSystem::NativeFileSystem(std::string root) : root_(std::move(root)) {}

std::string NativeFileSystem::nativePath(const char* path) const {
    std::string p = path;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    // For example, root "/data" and "tracks\a.txt" give "/data/tracks/a.txt". An absolute path, or
    // an empty root, is left as is.
    if (!root_.empty() && (p.empty() || p[0] != '/'))
        p = root_ + "/" + p;
    return p;
}

std::unique_ptr<InputFile> NativeFileSystem::openForReading(const char* path) {
    std::FILE* f = std::fopen(nativePath(path).c_str(), "rb");
    if (!f)
        return nullptr;
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) { // a folder opens here, not on Windows
        std::fclose(f);
        return nullptr;
    }
    return std::make_unique<StdioInputFile>(f);
}

bool NativeFileSystem::replaceFile(const char* path, const void* data, std::size_t size) {
    const std::string target = nativePath(path);
    // As on Windows, a read-only file is not replaced.
    if (access(target.c_str(), F_OK) == 0 && access(target.c_str(), W_OK) != 0)
        return false;
    // A failed write leaves only the temporary file, which is then deleted, and the old target
    // stays whole.
    const std::string temp = target + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    // Each later call still runs after a failure, so the file is always closed.
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    ok = std::fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok; // on disk before it replaces anything
    ok = std::fclose(f) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok)
        unlink(temp.c_str());
    return ok;
}

std::vector<std::string> NativeFileSystem::listDirectory(const char* path) {
    std::vector<std::string> names;
    DIR* dir = opendir(nativePath(path).c_str());
    if (!dir)
        return names;
    // The "." and ".." entries are left out.
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    return names;
}

bool NativeFileSystem::exists(const char* path) {
    struct stat st {};
    return lstat(nativePath(path).c_str(), &st) == 0;
}

} // namespace vantor

#endif
