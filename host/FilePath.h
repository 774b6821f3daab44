#pragma once
// Paths are formed as the game expects them, with backslashes. The native build (tests) opens
// them with the separators it understands.
#include <cstdio>
#include <string>
#include <string_view>

namespace vantor {

inline std::string NativeFilePath(std::string_view hostPath) {
    std::string path(hostPath);
#ifndef _WIN32
    for (char& c : path)
        if (c == '\\')
            c = '/';
#endif
    return path;
}

// Appends the whole file to text; false when it cannot be opened.
inline bool ReadWholeFile(const std::string& nativePath, std::string& text) {
    std::FILE* file = std::fopen(nativePath.c_str(), "rb");
    if (!file)
        return false;
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    std::fclose(file);
    return true;
}

} // namespace vantor
