/*
 * Implements FileSystem on POSIX for builds other than Windows: game-style backslash paths are
 * mapped under an optional root, reads and writes loop over the system calls, and a file is
 * replaced by writing an exclusively created temporary beside it, flushing it to disk and renaming
 * it over the target. PathKind comes from lstat, so the link rules of FileSystem hold for the last
 * part of a path.
 */
#include "base/NativeFileSystem.h"

#if !defined(_WIN32)

#include "base/TemporaryName.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor {

namespace {

// Reads go straight to the file: the caller's blocks are large, a buffer would only copy.
class PosixInputFile final : public InputFile {
public:
    PosixInputFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    // Each PosixInputFile owns its descriptor and closes it when destroyed.
    ~PosixInputFile() override { close(fd_); }
    std::uint64_t size() const override { return size_; }
    std::size_t read(void* out, std::size_t size) override {
        auto* p = static_cast<char*>(out);
        std::size_t done = 0;
        while (done < size) {
            // An interrupted call is retried; zero (end of file) or an error stops the loop, and
            // the bytes gathered so far are returned.
            const ssize_t got = ::read(fd_, p + done, size - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

private:
    int fd_;
    std::uint64_t size_;
};

class PosixOutputFile final : public OutputFile {
public:
    explicit PosixOutputFile(int fd) : fd_(fd) {}
    bool write(const void* data, std::size_t size) override {
        const auto* p = static_cast<const char*>(data);
        while (size > 0) {
            // A short write continues from where it stopped; an error other than an interruption
            // fails the whole write.
            const ssize_t wrote = ::write(fd_, p, size);
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0)
                return false;
            p += wrote;
            size -= static_cast<std::size_t>(wrote);
        }
        return true;
    }

private:
    int fd_;
};

// A file without write bits counts as read-only even for root, whom access() lets write
// anything.
PathKind KindOf(const std::string& target) {
    struct stat st {};
    // lstat looks at the last part itself, so a link is reported as Link rather than followed; a
    // missing entry or a missing folder on the way means Missing, any other failure Other.
    if (lstat(target.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? PathKind::Missing : PathKind::Other;
    if (S_ISLNK(st.st_mode))
        return PathKind::Link;
    if (S_ISDIR(st.st_mode))
        return PathKind::Folder;
    if (!S_ISREG(st.st_mode))
        return PathKind::Other;
    // Both the mode's write bits and access() must agree before a file counts as writable.
    const bool writable =
        (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && access(target.c_str(), W_OK) == 0;
    return writable ? PathKind::File : PathKind::ReadOnlyFile;
}

// Only a regular file may be replaced, or nothing: never a device, a link or a folder.
bool MayReplace(const std::string& target) {
    const PathKind kind = KindOf(target);
    return kind == PathKind::Missing || kind == PathKind::File;
}

} // namespace

NativeFileSystem::NativeFileSystem(std::string root) : root_(std::move(root)) {}

std::string NativeFileSystem::nativePath(const char* path) const {
    std::string p = path;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    // Backslashes become slashes; a relative path is joined under root_, while an absolute path or
    // an empty root leaves it as it is.
    if (!root_.empty() && (p.empty() || p[0] != '/'))
        p = root_ + "/" + p;
    return p;
}

std::unique_ptr<InputFile> NativeFileSystem::openForReading(const char* path) {
    const int fd = open(nativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    // fstat checks the descriptor that was actually opened, so the file read is the file checked.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) { // a folder opens here, not on Windows
        close(fd);
        return nullptr;
    }
    return std::make_unique<PosixInputFile>(fd, static_cast<std::uint64_t>(st.st_size));
}

bool NativeFileSystem::replaceFileWith(const char* path,
                                       const std::function<bool(OutputFile&)>& content) {
    const std::string target = nativePath(path);
    if (!MayReplace(target))
        return false;
    // Created exclusively, so nothing planted at the name (a link above all) is ever written.
    std::string temp;
    int fd = -1;
    // Only a name clash leads to another temporary name, up to kTemporaryNameAttempts; any other
    // open failure gives up at once.
    for (int attempt = 0; fd < 0 && attempt < kTemporaryNameAttempts; ++attempt) {
        temp = TemporaryNameBeside(target);
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    PosixOutputFile out(fd);
    bool ok = content(out);
    ok = ok && fsync(fd) == 0; // on disk before it replaces anything
    // close runs whether or not the earlier steps succeeded, so the descriptor is never left open.
    ok = close(fd) == 0 && ok;
    // The target is checked again just before the rename, since it may have changed while content
    // was written; rename then puts the new file in its place in one step.
    ok = ok && MayReplace(target) && std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok)
        unlink(temp.c_str());
    return ok;
}

std::vector<std::string> NativeFileSystem::listDirectory(const char* path) {
    std::vector<std::string> names;
    DIR* dir = opendir(nativePath(path).c_str());
    if (!dir)
        return names;
    // Names come in readdir's order; "." and ".." are skipped.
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
    // lstat counts a link even when it leads nowhere.
    return lstat(nativePath(path).c_str(), &st) == 0;
}

PathKind NativeFileSystem::pathKind(const char* path) {
    return KindOf(nativePath(path));
}

bool NativeFileSystem::sameFile(const char* a, const char* b) {
    struct stat sa {
    }, sb{};
    // Unlike pathKind, stat follows links; equal device and inode numbers mean one file, and
    // either stat failing gives false.
    return stat(nativePath(a).c_str(), &sa) == 0 && stat(nativePath(b).c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace vantor

#endif
