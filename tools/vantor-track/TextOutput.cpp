#include "TextOutput.h"

#include <algorithm>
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
    while (!text.empty()) {
        const std::size_t size = std::min(text.size(), kBlockSize);
        char* p = reserve(size);
        std::memcpy(p, text.data(), size);
        commit(p + size);
        text.remove_prefix(size);
    }
}

bool TextOutput::finish() {
    flush();
    return std::fflush(file_) == 0 && !failed_;
}

} // namespace vantor::tool
