#pragma once
// A JSON lexer over text that comes in blocks: values are begun one at a time, their scalars read
// whole (a string's value, a number's token checked against the grammar), containers walked
// item by item, and what does not matter skipped. The first syntax fault ends the reading and
// says where it is. It knows nothing of what the values mean.
#include "base/FileSystem.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vantor::tool {

struct Position {
    std::uint64_t line = 1, column = 1;
};

// "line L, column C: ".
std::string At(Position at);

// The JSON text, a block at a time, with the line and column of the next byte. The bytes of a
// token being kept stay in the buffer, which grows only for a token longer than a block.
class JsonSource {
public:
    JsonSource(InputFile& in, std::size_t blockSize)
        : in_(in), capacity_(std::max<std::size_t>(blockSize, 1)), buffer_(new char[capacity_]) {}

    // The next byte, or -1 at the end of the text.
    int peek() {
        if (pos_ == end_ && !fill())
            return -1;
        return static_cast<unsigned char>(buffer_[pos_]);
    }
    // Past the byte peek returned (never a line break: space() takes those).
    void next() { ++pos_; }
    void space() {
        for (;;) {
            const int c = peek();
            if (c == '\n') {
                ++line_;
                lineStart_ = base_ + pos_ + 1;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                return;
            }
            ++pos_;
        }
    }
    Position position() const { return {line_, base_ + pos_ - lineStart_ + 1}; }

    // Past the bytes up to the next quote, backslash or control character that are already in
    // the buffer, appended to out.
    void takePlain(std::string& out) {
        const char* begin = buffer_.get() + pos_;
        const char* end = buffer_.get() + end_;
        const char* p = begin;
        while (p != end && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20)
            ++p;
        out.append(begin, p);
        pos_ += static_cast<std::size_t>(p - begin);
    }

    // Past the digits already in the buffer; how many.
    std::size_t takeDigits() {
        const std::size_t from = pos_;
        while (pos_ != end_ && buffer_[pos_] >= '0' && buffer_[pos_] <= '9')
            ++pos_;
        return pos_ - from;
    }

    void keep() { kept_ = pos_; }
    std::string_view kept() const { return {buffer_.get() + kept_, pos_ - kept_}; }
    void release() { kept_ = kNone; }

private:
    static constexpr std::size_t kNone = SIZE_MAX;

    // The next block, after the bytes still needed; false at the end of the text.
    bool fill();

    InputFile& in_;
    std::size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0, end_ = 0;
    std::size_t kept_ = kNone;
    std::uint64_t base_ = 0; // offset in the text of buffer_[0]
    std::uint64_t line_ = 1, lineStart_ = 0;
    bool atEnd_ = false;
};

enum class Kind { Null, Bool, Number, String, Array, Object };

// The kind as a fault names it ("a number", "an array", ...).
const char* KindName(Kind k);

// A value just begun: a scalar has been read whole (a number's token or a string's value in the
// lexer's text), an array or object only up to its opening bracket.
struct Value {
    Kind kind = Kind::Null;
    Position at;
    bool truth = false; // a Bool's value
};

class JsonLexer {
public:
    JsonLexer(InputFile& in, std::size_t blockSize) : src_(in, blockSize) {}

    // Begins the next value, nested depth deep; a string's value goes to text(), a number's token
    // to token().
    bool begin(int depth, Value& v);
    // The rest of a value whose content does not matter.
    bool skipRest(const Value& v, int depth);

    // After an opening bracket: whether an item (a member) comes before the closing one.
    bool objectStart() { return containerStart('}'); }
    bool arrayStart() { return containerStart(']'); }
    // After an item: a comma (more to come) or the closing bracket.
    bool objectNext(bool& more) { return containerNext('}', more); }
    bool arrayNext(bool& more) { return containerNext(']', more); }
    // The next member's key into key(), up to its value.
    bool memberKey();
    // After the document's value: nothing but space.
    bool end();

    const std::string& text() const { return text_; }
    // The last number's token, until the text is read further.
    std::string_view token() const { return token_; }
    const std::string& key() const { return key_; }
    // The syntax fault that ended the reading.
    const std::string& error() const { return error_; }

private:
    static constexpr int kMaxDepth = 32;

    bool fail(const std::string& what) { return failAt(src_.position(), what); }
    bool failAt(Position at, const std::string& what);
    bool containerStart(char close) {
        src_.space();
        const bool more = src_.peek() != close;
        if (!more)
            src_.next();
        return more;
    }
    bool containerNext(char close, bool& more) {
        src_.space();
        const int c = src_.peek();
        if (c != ',' && c != close)
            return fail(std::string("expected ',' or '") + close + "'");
        src_.next();
        more = c == ',';
        return true;
    }
    bool literal(std::string_view word, Position at);
    bool string(std::string& out);
    bool digits();
    bool number();
    bool numberToken();

    JsonSource src_;
    std::string text_;       // the last string's value
    std::string_view token_; // the last number's token, until the text is read further
    std::string key_;
    std::string error_;
};

} // namespace vantor::tool
