/*
 * Checks that a typed or game-supplied name stays a plain file name inside one folder, and joins
 * folder, name and suffix into a bounded buffer, refusing anything that would not fit.
 */
#include "base/FileNames.h"

#include <algorithm>

namespace vantor {

namespace {

// Windows opens a device, wherever the folder, for these names with or without an extension,
// and ignores spaces after them.
bool IsDeviceName(std::string_view name) {
    // Only the part before the first dot counts, with trailing spaces dropped: "com1 .txt" gives
    // "com1 ", then "com1", then "COM1", a device.
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    // Only three- and four-character stems can be device names, so the four-byte buffer always
    // suffices.
    if (stem.size() != 3 && stem.size() != 4)
        return false;
    char upper[4] = {};
    for (std::size_t k = 0; k < stem.size(); ++k)
        upper[k] =
            stem[k] >= 'a' && stem[k] <= 'z' ? static_cast<char>(stem[k] - 'a' + 'A') : stem[k];
    const std::string_view s(upper, stem.size());
    if (s.size() == 3)
        return s == "CON" || s == "PRN" || s == "AUX" || s == "NUL";
    return (s.substr(0, 3) == "COM" || s.substr(0, 3) == "LPT") && s[3] >= '1' && s[3] <= '9';
}

} // namespace

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name.back() == '.' || name.back() == ' ')
        return false;
    // Any "..", not just a whole path part, is refused, so "a..b" fails too.
    if (name.find("..") != std::string_view::npos)
        return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '/' || c == ':' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return !IsDeviceName(name);
}

bool FormFilePath(char* out, std::size_t capacity, std::string_view folder, std::string_view name,
                  std::string_view suffix) {
    // The length leaves out the terminator, hence >=: folder "Tracks", name "a", suffix ".bin"
    // give 6 + 1 + 1 + 4 = 12 characters and need a capacity of at least 13.
    const std::size_t length = folder.size() + 1 + name.size() + suffix.size();
    if (capacity == 0 || length >= capacity)
        return false;
    char* p = std::copy(folder.begin(), folder.end(), out);
    *p++ = '\\';
    p = std::copy(name.begin(), name.end(), p);
    p = std::copy(suffix.begin(), suffix.end(), p);
    *p = '\0';
    return true;
}

} // namespace vantor
