/*
 * Collects report lines in memory and puts them on disk only when write is called; every add
 * variant ends in add(key, value), which joins key and value with one space.
 */
#include "standin/Report.h"

#include "standin/scenario/HostValue.h"

#include <cstdio>

namespace vantor::standin {

void Report::add(const std::string& key, const std::string& value) {
    lines_.push_back(key + " " + value);
}

void Report::addText(const std::string& key, const std::string& text) {
    std::string escaped;
    // Escaping the backslash as well lets a literal backslash followed by n be told apart from an
    // escaped newline, and each value stays on one line.
    for (char c : text) {
        if (c == '\n')
            escaped += "\\n";
        else if (c == '\\')
            escaped += "\\\\";
        else
            escaped += c;
    }
    add(key, escaped);
}

void Report::addHex(const std::string& key, std::uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", value);
    add(key, std::string(buffer));
}

void Report::addBytes(const std::string& key, const std::uint8_t* bytes, std::size_t size) {
    add(key, HexBytes(bytes, size));
}

bool Report::write(const std::string& path) const {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    for (const std::string& line : lines_)
        std::fprintf(f, "%s\n", line.c_str());
    return std::fclose(f) == 0;
}

} // namespace vantor::standin
