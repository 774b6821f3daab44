/*
 * Reads JSON values from a buffered JsonSource. begin picks a value's kind from its first byte.
 * Strings are decoded into text_ or key_. A number's token stays in the source buffer and token()
 * views it there. skipRest walks any container it does not need. Each reading method returns false
 * on the first fault and stores "line L, column C: " plus a message in error_, and callers stop
 * reading there.
 */
#include "JsonLexer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vantor::tool {

namespace {

int HexDigit(int c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool JsonSource::fill() {
    if (atEnd_)
        return false;
    // fill drops the bytes before pos_, or before kept_ while a number is being kept, so that
    // token stays contiguous. It shifts base_ by the same amount so that base_ + pos_ still names
    // the same offset in the text and position() stays right. Example: pos_ = end_ = 100 and kept_
    // = 90 move 10 bytes to the front, so base_ grows by 90, pos_ = end_ = 10 and kept_ = 0.
    const std::size_t from = kept_ == kNone ? pos_ : kept_;
    std::memmove(buffer_.get(), buffer_.get() + from, end_ - from);
    base_ += from;
    pos_ -= from;
    end_ -= from;
    if (kept_ != kNone)
        kept_ = 0;
    // This happens only when the kept bytes start at offset 0 and fill the whole buffer, so read
    // would otherwise get no room. Doubling makes room.
    if (end_ == capacity_) { // a kept token fills the block
        std::unique_ptr<char[]> larger(new char[2 * capacity_]);
        std::memcpy(larger.get(), buffer_.get(), end_);
        buffer_ = std::move(larger);
        capacity_ *= 2;
    }
    const std::size_t got = in_.read(buffer_.get() + end_, capacity_ - end_);
    end_ += got;
    // A zero-byte read is taken as the end. Every later fill returns false without reading again.
    atEnd_ = got == 0;
    return got > 0;
}

const char* KindName(Kind k) {
    switch (k) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return "true or false";
    case Kind::Number:
        return "a number";
    case Kind::String:
        return "a string";
    case Kind::Array:
        return "an array";
    case Kind::Object:
        return "an object";
    }
    return "?";
}

std::string At(Position at) {
    return "line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ": ";
}

bool JsonLexer::failAt(Position at, const std::string& what) {
    error_ = At(at) + what;
    return false;
}

bool JsonLexer::begin(int depth, Value& v) {
    src_.space();
    // Depth is checked after the leading space, so the fault points at the value that is too deep.
    if (depth > kMaxDepth)
        return fail("nested too deeply");
    v.at = src_.position();
    switch (src_.peek()) {
    case '{':
        v.kind = Kind::Object;
        src_.next();
        return true;
    case '[':
        v.kind = Kind::Array;
        src_.next();
        return true;
    case '"':
        v.kind = Kind::String;
        return string(text_);
    case 't':
        v.kind = Kind::Bool;
        v.truth = true;
        return literal("true", v.at);
    case 'f':
        v.kind = Kind::Bool;
        v.truth = false;
        return literal("false", v.at);
    case 'n':
        v.kind = Kind::Null;
        return literal("null", v.at);
    // Any other first byte is taken to begin a number, so a stray byte fails in numberToken with
    // "expected a value".
    default:
        v.kind = Kind::Number;
        return number();
    }
}

// begin has already read a scalar whole, so only containers need work here. Each level passes
// depth + 1, so kMaxDepth also bounds how deep skipping recurses.
bool JsonLexer::skipRest(const Value& v, int depth) {
    bool more = false;
    if (v.kind == Kind::Array) {
        more = arrayStart();
        while (more) {
            Value item;
            if (!begin(depth + 1, item) || !skipRest(item, depth + 1) || !arrayNext(more))
                return false;
        }
    } else if (v.kind == Kind::Object) {
        more = objectStart();
        while (more) {
            Value member;
            if (!memberKey() || !begin(depth + 1, member) || !skipRest(member, depth + 1) ||
                !objectNext(more))
                return false;
        }
    }
    return true;
}

bool JsonLexer::memberKey() {
    src_.space();
    if (src_.peek() != '"')
        return fail("expected a key in double quotes");
    if (!string(key_))
        return false;
    src_.space();
    if (src_.peek() != ':')
        return fail("expected ':' after the key");
    src_.next();
    return true;
}

bool JsonLexer::end() {
    src_.space();
    // peek below 0 means the text has ended.
    return src_.peek() < 0 || fail("unexpected text after the JSON value");
}

bool JsonLexer::literal(std::string_view word, Position at) {
    for (const char c : word) {
        // The byte from peek lies in 0..255, so the literal's character is compared as unsigned.
        // The end of the text (-1) never matches, so "tru" at the end fails.
        if (src_.peek() != static_cast<unsigned char>(c))
            return failAt(at, "expected a value");
        src_.next();
    }
    return true;
}

// The caller must have peeked the opening quote. takePlain copies runs of plain bytes already in
// the buffer. The byte-by-byte path handles a run cut off by the end of the block (peek refills
// it), as well as quotes, control bytes and escapes.
bool JsonLexer::string(std::string& out) {
    out.clear();
    src_.next(); // "
    for (;;) {
        src_.takePlain(out);
        const int c = src_.peek();
        if (c < 0)
            return fail("unterminated string");
        if (c == '"') {
            src_.next();
            return true;
        }
        // c comes from peek, so it is never negative here. UTF-8 bytes of 0x80 and above pass this
        // check and are kept as they are.
        if (c < 0x20)
            return fail("control character in a string");
        src_.next();
        if (c != '\\') {
            out += static_cast<char>(c);
            continue;
        }
        const int e = src_.peek();
        if (e < 0)
            return fail("unterminated string");
        src_.next();
        switch (e) {
        case '"':
        case '\\':
        case '/':
            out += static_cast<char>(e);
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            unsigned code = 0;
            for (int k = 0; k < 4; ++k) {
                const int d = HexDigit(src_.peek());
                if (d < 0)
                    return fail("bad \\u escape");
                code = code * 16 + static_cast<unsigned>(d);
                src_.next();
            }
            // Keys and special values are ASCII; anything else only has to survive.
            if (code < 0x80) {
                out += static_cast<char>(code);
            } else if (code < 0x800) {
                out += static_cast<char>(0xC0 | (code >> 6));
                out += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | (code >> 12));
                out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
            }
            break;
        }
        default:
            return fail("bad escape in a string");
        }
    }
}

// takeDigits stops at the buffer's end. peek then refills and the loop goes on, so a run of digits
// split across blocks is read whole.
bool JsonLexer::digits() {
    bool any = false;
    while (IsDigit(src_.peek())) {
        src_.takeDigits();
        any = true;
    }
    return any;
}

bool JsonLexer::number() {
    // keep holds the token's bytes in the buffer across fills. token_ is set even on a fault, and
    // release lets the next fill discard the bytes, which is why token() lasts only until the text
    // is read further.
    src_.keep();
    const bool ok = numberToken();
    token_ = src_.kept();
    src_.release();
    return ok;
}

bool JsonLexer::numberToken() {
    bool sign = false;
    if (src_.peek() == '-') {
        src_.next();
        sign = true;
    }
    // A leading 0 stands alone. In "01" the token is "0", and the "1" is left for the caller's
    // next step to reject.
    if (src_.peek() == '0')
        src_.next();
    else if (!digits())
        return fail(sign ? "expected a digit" : "expected a value");
    if (src_.peek() == '.') {
        src_.next();
        if (!digits())
            return fail("expected a digit after '.'");
    }
    if (src_.peek() == 'e' || src_.peek() == 'E') {
        src_.next();
        if (src_.peek() == '+' || src_.peek() == '-')
            src_.next();
        if (!digits())
            return fail("expected a digit in the exponent");
    }
    return true;
}

} // namespace vantor::tool
