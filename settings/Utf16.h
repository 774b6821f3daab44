#pragma once
// UTF-16 text as other programs write the settings file (a text editor's "Unicode"), to and from
// the UTF-8 the tool reads and writes inside.
#include <string>
#include <string_view>

namespace vantor {

enum class Utf16Order { None, LittleEndian, BigEndian };

// The byte order a UTF-16 byte-order mark at the start of bytes gives; None without one.
Utf16Order Utf16OrderOf(std::string_view bytes);

// UTF-16 bytes (no mark) in that order as UTF-8. A surrogate without its pair becomes U+FFFD; an
// odd last byte is dropped.
std::string Utf16ToUtf8(std::string_view bytes, Utf16Order order);

// UTF-8 text as UTF-16 bytes in that order (no mark). A byte that does not belong to a UTF-8
// sequence becomes U+FFFD.
std::string Utf8ToUtf16(std::string_view text, Utf16Order order);

} // namespace vantor
