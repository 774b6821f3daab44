#include "settings/SettingsWriter.h"

#include "settings/IniDocument.h"
#include "settings/Text.h"
#include "settings/Utf16.h"

#include <mutex>
#include <string>
#include <vector>

namespace vantor {

using namespace text;

namespace {

// One line of the file: where it lies, and what the reader makes of it.
struct Line {
    std::size_t begin = 0, end = 0; // the line's text, without its line ending
    std::size_t next = 0;           // where the next line begins
    std::string_view content;       // what the reader takes (a view into the text)
    bool header = false;
    std::string_view name; // a header's section name, or a key line's key
};

std::vector<Line> Lines(std::string_view text) {
    std::vector<Line> lines;
    for (std::size_t begin = 0; begin < text.size();) {
        Line line;
        line.begin = begin;
        const std::size_t feed = text.find('\n', begin);
        line.next = feed == std::string_view::npos ? text.size() : feed + 1;
        line.end = feed == std::string_view::npos ? text.size() : feed;
        if (line.end > begin && text[line.end - 1] == '\r')
            --line.end;
        line.content = IniLineContent(text.substr(begin, line.end - begin));
        const std::string_view c = line.content;
        line.header = c.size() >= 2 && c.front() == '[' && c.back() == ']';
        line.name = line.header ? Trim(c.substr(1, c.size() - 2)) : Trim(c.substr(0, c.find('=')));
        lines.push_back(line);
        begin = line.next;
    }
    return lines;
}

// The section the reader's lookup serves `section` from: of the names the file gives sections,
// the first in byte order that matches without regard to case. Key lines before any header
// belong to the section without a name.
const std::string_view* ReadersSection(const std::vector<Line>& lines, std::string_view section) {
    const std::string_view* found = nullptr;
    bool inHeaderless = true;
    static constexpr std::string_view kHeaderless;
    for (const Line& line : lines) {
        std::string_view name;
        if (line.header) {
            name = line.name;
            inHeaderless = false;
        } else if (inHeaderless && !line.content.empty()) {
            name = kHeaderless;
        } else {
            continue;
        }
        if (EqualsIgnoringCase(name, section) && (!found || name < *found))
            found = line.header ? &line.name : &kHeaderless;
    }
    return found;
}

} // namespace

std::string SetSettingsKey(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view value) {
    const std::string_view newline = text.find("\r\n") != std::string_view::npos ? "\r\n"
                                     : text.find('\n') != std::string_view::npos ? "\n"
                                                                                 : "\r\n";
    const std::string entry = std::string(key) + "=" + std::string(value);
    const std::vector<Line> lines = Lines(text);
    std::string out(text);

    if (const std::string_view* name = ReadersSection(lines, section)) {
        bool inside = name->empty(); // lines before the first header are the nameless section
        bool seenOnce = false;       // the first stretch of the section has been passed
        const Line* last = nullptr;  // the last header or key line of its first stretch
        for (const Line& line : lines) {
            if (line.header) {
                if (inside)
                    seenOnce = true;
                inside = line.name == *name;
                if (inside && !seenOnce)
                    last = &line;
                continue;
            }
            if (!inside || line.content.empty())
                continue;
            if (line.name == key) {
                // The key and its value give way to the new ones; the rest of the line stays.
                const std::size_t from =
                    static_cast<std::size_t>(line.content.data() - text.data());
                return out.replace(from, line.content.size(), entry);
            }
            if (!seenOnce)
                last = &line;
        }
        // Not there: added where the section's first stretch ends.
        const std::size_t at = last ? last->next : 0;
        std::string added = entry;
        added.append(newline);
        if (at == text.size() && !text.empty() && text.back() != '\n') // a last line left open
            added.insert(0, newline);
        return out.insert(at, added);
    }

    if (!out.empty() && out.back() != '\n')
        out += newline;
    if (!out.empty())
        out += newline;
    out.append("[").append(section).append("]").append(newline);
    return out.append(entry).append(newline);
}

bool WriteSettingsKey(FileSystem& fs, const char* path, std::string_view section,
                      std::string_view key, std::string_view value) {
    // The window's thread (a hotkey) and the rendering thread (the Camera tab) both write.
    static std::mutex writing;
    const std::lock_guard hold(writing);

    std::string bytes;
    switch (ReadWholeFile(fs, path, bytes, kMaxSettingsFileSize)) {
    case WholeFileRead::Read:
        break;
    case WholeFileRead::NotOpened:
        if (fs.exists(path))
            return false; // there but unreadable (locked, no rights): never replaced unseen
        break;            // none yet: it is made
    case WholeFileRead::TooLarge:
        return false; // no settings file the tool reads: not the tool's to rewrite
    }
    const Utf16Order order = Utf16OrderOf(bytes);
    bool wasUtf16 = false;
    const std::string text = SetSettingsKey(SettingsText(bytes, wasUtf16), section, key, value);
    if (order == Utf16Order::None)
        return fs.replaceFile(path, text.data(), text.size());
    const std::string mark = order == Utf16Order::LittleEndian ? "\xFF\xFE" : "\xFE\xFF";
    const std::string encoded = mark + Utf8ToUtf16(text, order);
    return fs.replaceFile(path, encoded.data(), encoded.size());
}

} // namespace vantor
