#pragma once
// Text written in blocks of 1 MiB: callers format straight into the block.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string_view>

namespace vantor::tool {

class TextOutput {
public:
    explicit TextOutput(std::FILE* file);
    TextOutput(const TextOutput&) = delete;
    TextOutput& operator=(const TextOutput&) = delete;

    // Room for at least size characters (size is at most a block) at the returned place; the
    // caller writes there and hands the end of what it wrote to commit.
    char* reserve(std::size_t size) {
        if (static_cast<std::size_t>(end_ - cursor_) < size)
            flush();
        return cursor_;
    }
    void commit(char* end) { cursor_ = end; }
    void append(std::string_view text);

    // Writes what is left; false when any write failed.
    bool finish();

private:
    void flush();

    std::FILE* file_;
    std::unique_ptr<char[]> block_;
    char* cursor_;
    char* end_;
    bool failed_ = false;
};

} // namespace vantor::tool
