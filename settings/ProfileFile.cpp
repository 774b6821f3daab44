#include "settings/ProfileFile.h"

#include "host/FilePath.h"
#include "settings/Text.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

namespace vantor {

using namespace text;

namespace {

// Written beside the file and then moved over it, so a failed write leaves the old file.
bool ReplaceFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written) {
        std::remove(temporary.c_str());
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
        std::remove(temporary.c_str());
    return !error;
}

// Where the key's line is, or where a new key of the section goes.
struct KeyPlace {
    bool sectionFound = false;
    bool keyFound = false;
    std::size_t lineBegin = 0, lineEnd = 0; // the key's line, without its line ending
    std::size_t insertAt = 0;               // after the section's header or last key line
};

KeyPlace FindKey(std::string_view text, std::string_view section, std::string_view key) {
    KeyPlace place;
    bool inSection = false;
    std::size_t begin = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        begin = 3;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        end = end == std::string_view::npos ? text.size() : end;
        const std::size_t textEnd = end > begin && text[end - 1] == '\r' ? end - 1 : end;
        const std::string_view line = Trim(text.substr(begin, textEnd - begin));
        if (!line.empty() && line.front() == '[') {
            if (inSection)
                break; // only the first matching section counts
            const std::string_view name = Trim(line.substr(1, line.find(']') - 1));
            if (EqualsIgnoringCase(name, section)) {
                inSection = place.sectionFound = true;
                place.insertAt = next;
            }
        } else if (inSection && !line.empty() && line.front() != ';') {
            // Comments do not move the insertion point: one above the next section stays there.
            place.insertAt = next;
            if (EqualsIgnoringCase(Trim(line.substr(0, line.find('='))), key)) {
                place.keyFound = true;
                place.lineBegin = begin;
                place.lineEnd = textEnd;
                break;
            }
        }
        begin = next;
    }
    return place;
}

} // namespace

bool WriteProfileStringToFile(std::string_view section, std::string_view key,
                              std::string_view value, std::string_view path) {
    // Two threads may save settings at once (the window's and the rendering thread).
    static std::mutex fileLock;
    const std::lock_guard<std::mutex> hold(fileLock);

    const std::string file = NativeFilePath(path);
    std::string text;
    ReadWholeFile(file, text); // a missing file is created
    const std::string newline = text.find("\r\n") != std::string::npos ? "\r\n"
                                : text.find('\n') != std::string::npos ? "\n"
                                                                       : "\r\n";
    const std::string entry = std::string(key) + "=" + std::string(value);

    const KeyPlace place = FindKey(text, section, key);
    if (place.keyFound) {
        text.replace(place.lineBegin, place.lineEnd - place.lineBegin, entry);
    } else if (place.sectionFound) {
        const bool lineOpen = place.insertAt == text.size() && !text.empty() && text.back() != '\n';
        std::string added = lineOpen ? newline : std::string();
        added.append(entry).append(newline);
        text.insert(place.insertAt, added);
    } else {
        if (!text.empty() && text.back() != '\n')
            text += newline;
        if (!text.empty())
            text += newline;
        text.append("[").append(section).append("]").append(newline);
        text.append(entry).append(newline);
    }
    return ReplaceFile(file, text);
}

} // namespace vantor
