#pragma once
// Paths are formed as the game expects them, with backslashes. The native build (tests) opens
// them with the separators it understands.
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

} // namespace vantor
