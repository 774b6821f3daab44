#pragma once
// Text files as editors on Windows save them: UTF-8 with or without a byte-order mark, or UTF-16
// with one (what Windows PowerShell 5.1's ">" writes). Readers of the track tool see UTF-8 only.
#include "base/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vantor::tool {

// The text of `in` as UTF-8 without a byte-order mark: a UTF-8 mark at the start is dropped, and
// text that starts with a UTF-16 mark (either byte order) is converted as it is read. Text
// without a mark is passed on unchanged.
class Utf8Input final : public InputFile {
public:
    explicit Utf8Input(InputFile& in);
    ~Utf8Input() override;

    std::size_t read(void* out, std::size_t size) override;
    // The file's size, not the converted text's (which is known only once it is read).
    std::uint64_t size() const override { return in_.size(); }

    // Why the UTF-16 text could not be converted (a lone surrogate, an odd last byte), with the
    // byte offset in the file; empty while it could. The converted text ends there.
    const std::string& error() const { return error_; }
    // Whether a read found nothing more to give: the reader took the text to its end (where an
    // error cut it short, if there is one). Only then is the error the reader's first fault;
    // otherwise the reader stopped earlier, and how far ahead of it this converted depends on
    // the size of its reads.
    bool endReached() const { return endReached_; }

private:
    enum class Encoding { Unknown, Utf8, Utf16LittleEndian, Utf16BigEndian };

    void detect();
    bool nextUnit(std::uint16_t& unit); // false at the end of the file
    bool nextCodePoint(char32_t& c);    // false at the end, or on an error

    InputFile& in_;
    Encoding encoding_ = Encoding::Unknown;
    // Bytes due before anything else is read: what detect() read beyond a mark, or the rest of a
    // converted character that did not fit the caller's buffer.
    char pending_[4] = {};
    std::size_t pendingBegin_ = 0, pendingEnd_ = 0;
    std::unique_ptr<std::uint8_t[]> raw_; // UTF-16 bytes read but not yet converted
    std::size_t rawBegin_ = 0, rawEnd_ = 0;
    std::uint64_t offset_ = 0; // in the file, of the next UTF-16 unit
    bool ended_ = false;
    bool endReached_ = false;
    std::string error_;
};

} // namespace vantor::tool
