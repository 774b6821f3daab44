/*
 * Gathers appended text in one 1 MiB block and writes it to the FILE a block at a time; finish
 * must come last, to write what is left and report whether any write failed.
 */
#include "TextOutput.h"

#include <cstring>

namespace vantor::tool {

namespace {
constexpr std::size_t kBlockSize = std::size_t{1} << 20;
}

TextOutput::TextOutput(std::FILE* file)
    : file_(file), block_(new char[kBlockSize]), cursor_(block_.get()),
      end_(block_.get() + kBlockSize) {}

void TextOutput::flush() {
    const auto size = static_cast<std::size_t>(cursor_ - block_.get());
    if (size > 0 && std::fwrite(block_.get(), 1, size, file_) != size)
        failed_ = true;
    cursor_ = block_.get();
}

void TextOutput::append(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(end_ - cursor_)) {
        flush();
        // The block is flushed first so bytes keep their order; text this long could not fit even
        // an empty block.
        if (text.size() >= kBlockSize) { // written as it is, without a copy
            if (std::fwrite(text.data(), 1, text.size(), file_) != text.size())
                failed_ = true;
            return;
        }
    }
    std::memcpy(cursor_, text.data(), text.size());
    cursor_ += text.size();
}

bool TextOutput::finish() {
    flush();
    return std::fflush(file_) == 0 && !failed_;
}

} // namespace vantor::tool
