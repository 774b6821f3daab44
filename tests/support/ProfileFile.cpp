#include "tests/support/ProfileFile.h"

#include "settings/Text.h"

#include <mutex>
#include <string>

namespace vantor::test {

using namespace text;

namespace {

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

bool WriteProfileStringToFile(FileSystem& fs, std::string_view section, std::string_view key,
                              std::string_view value, const char* path) {
    // Two threads may save settings at once (the window's and the rendering thread).
    static std::mutex fileLock;
    const std::lock_guard<std::mutex> hold(fileLock);

    std::string text;
    ReadWholeFile(fs, path, text, std::size_t{1} << 20); // a missing file is created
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
    return fs.replaceFile(path, text.data(), text.size());
}

} // namespace vantor::test
