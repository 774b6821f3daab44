#pragma once
// Text gathered and written in blocks of 1 MiB.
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
