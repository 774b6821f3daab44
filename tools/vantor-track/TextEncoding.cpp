/*
 * Serves a file as UTF-8 bytes through read. On the first call detect checks the leading bytes for
 * a byte-order mark. UTF-8 passes through with its mark dropped. UTF-16 in either byte order is
 * decoded unit by unit, surrogate pairs are combined, and each code point is re-encoded as UTF-8.
 * Bytes of a character that do not fit the caller's room wait in pending_ and come first on the
 * next call. The first UTF-16 fault is kept in error_ with its byte offset, and no code point is
 * decoded after it.
 */
#include "TextEncoding.h"

#include <algorithm>
#include <cstring>

namespace vantor::tool {

namespace {

// The 64 KiB raw buffer is allocated only for UTF-16 input.
constexpr std::size_t kRawBlock = std::size_t{1} << 16;

// The UTF-8 bytes of c (at most 4).
std::size_t EncodeUtf8(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

} // namespace

Utf8Input::Utf8Input(InputFile& in) : in_(in) {}

Utf8Input::~Utf8Input() = default;

// Bytes read past a mark are kept rather than lost. For UTF-8 they wait in pending_. For UTF-16
// the one byte after the two-byte mark starts raw_. Example: FF FE 41 gives little endian, 0x41 in
// raw_, and offset_ = 2.
void Utf8Input::detect() {
    std::uint8_t start[3];
    const std::size_t got = in_.read(start, sizeof start);
    std::size_t mark = 0;
    if (got == 3 && start[0] == 0xEF && start[1] == 0xBB && start[2] == 0xBF) {
        encoding_ = Encoding::Utf8;
        mark = 3;
    } else if (got >= 2 && start[0] == 0xFF && start[1] == 0xFE) {
        encoding_ = Encoding::Utf16LittleEndian;
        mark = 2;
    } else if (got >= 2 && start[0] == 0xFE && start[1] == 0xFF) {
        encoding_ = Encoding::Utf16BigEndian;
        mark = 2;
    } else {
        encoding_ = Encoding::Utf8;
    }
    if (encoding_ == Encoding::Utf8) {
        std::memcpy(pending_, start + mark, got - mark);
        pendingEnd_ = got - mark;
        return;
    }
    raw_.reset(new std::uint8_t[kRawBlock]);
    rawEnd_ = got - mark; // the byte after a UTF-16 mark starts the first unit
    std::memcpy(raw_.get(), start + mark, rawEnd_);
    offset_ = mark;
}

bool Utf8Input::nextUnit(std::uint16_t& unit) {
    // The buffer is refilled only when less than a whole unit remains. Any odd leftover byte is
    // moved to the front so that the next unit stays contiguous.
    if (rawEnd_ - rawBegin_ < 2 && !ended_) {
        std::memmove(raw_.get(), raw_.get() + rawBegin_, rawEnd_ - rawBegin_);
        rawEnd_ -= rawBegin_;
        rawBegin_ = 0;
        const std::size_t want = kRawBlock - rawEnd_;
        const std::size_t got = in_.read(raw_.get() + rawEnd_, want);
        rawEnd_ += got;
        ended_ = got < want; // a short read is the end of the file
    }
    // A single byte left at the end is reported once. offset_ then is that byte's offset, since
    // offset_ counts the bytes already decoded.
    if (rawEnd_ - rawBegin_ < 2) {
        if (rawEnd_ != rawBegin_ && error_.empty())
            error_ = "ends in the middle of a UTF-16 character (its last byte, at byte " +
                     std::to_string(offset_) + ", has no partner)";
        return false;
    }
    const std::uint8_t* p = raw_.get() + rawBegin_;
    // In little endian the low byte comes first, so 41 00 gives 0x0041.
    unit = encoding_ == Encoding::Utf16LittleEndian ? static_cast<std::uint16_t>(p[0] | p[1] << 8)
                                                    : static_cast<std::uint16_t>(p[0] << 8 | p[1]);
    rawBegin_ += 2;
    offset_ += 2;
    return true;
}

bool Utf8Input::nextCodePoint(char32_t& c) {
    std::uint16_t unit;
    if (!error_.empty() || !nextUnit(unit))
        return false;
    // offset_ is already past this unit, so at is the unit's own offset.
    const std::uint64_t at = offset_ - 2;
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        error_ = "is not valid UTF-16: a lone low surrogate at byte " + std::to_string(at);
        return false;
    }
    if (unit < 0xD800 || unit > 0xDBFF) {
        c = unit;
        return true;
    }
    std::uint16_t low;
    if (!nextUnit(low) || low < 0xDC00 || low > 0xDFFF) {
        // When nextUnit failed on an odd last byte, error_ already holds that fault, and the first
        // fault is kept.
        if (error_.empty())
            error_ = "is not valid UTF-16: a lone high surrogate at byte " + std::to_string(at);
        return false;
    }
    // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200, which is 0x1F600.
    c = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00);
    return true;
}

std::size_t Utf8Input::read(void* out, std::size_t size) {
    if (encoding_ == Encoding::Unknown)
        detect();
    auto* o = static_cast<char*>(out);
    std::size_t done = 0;
    while (done < size && pendingBegin_ < pendingEnd_)
        o[done++] = pending_[pendingBegin_++];
    if (encoding_ == Encoding::Utf8) {
        if (done < size)
            done += in_.read(o + done, size - done);
        // A call with room that returns nothing marks the end, and the mark stays set.
        endReached_ = endReached_ || (done == 0 && size > 0);
        return done;
    }

    char32_t c;
    while (done < size && nextCodePoint(c)) {
        char bytes[4];
        const std::size_t n = EncodeUtf8(c, bytes);
        // After a partial copy, done equals size, so the loop ends with the rest of the character
        // in pending_.
        const std::size_t fits = std::min(n, size - done);
        std::memcpy(o + done, bytes, fits);
        done += fits;
        // The rest of a character that does not fit comes first next time.
        std::memcpy(pending_, bytes + fits, n - fits);
        pendingBegin_ = 0;
        pendingEnd_ = n - fits;
    }
    endReached_ = endReached_ || (done == 0 && size > 0);
    return done;
}

} // namespace vantor::tool
