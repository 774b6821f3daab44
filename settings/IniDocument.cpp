/*
 * Reads the settings file into an IniDocument and answers lookups on it. The constructor forms the
 * path, reads at most kMaxSettingsFileSize bytes, converts UTF-16 to UTF-8 and hands the text to
 * ParseIni, which fills sections and keyLines line by line. Lookups match section names without
 * regard to case and keys exactly; ReadInteger and ReadFloat turn the stored strings into numbers,
 * falling back to the caller's default.
 */
#include "settings/IniDocument.h"

#include "settings/Text.h"
#include "settings/Utf16.h"

#include <cstdio>
#include <cstdlib>

namespace vantor {

using namespace text;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

std::string_view IniLineContent(std::string_view line) {
    if (const auto semicolon = line.find(';'); semicolon != std::string_view::npos)
        line = line.substr(0, semicolon);
    if (const auto slashes = line.rfind(" //"); slashes != std::string_view::npos)
        line = line.substr(0, slashes);
    // Marks are stripped only at the very start, before trimming, and repeatedly, so a line that
    // starts with two marks still parses.
    while (line.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        line.remove_prefix(kByteOrderMark.size());
    return Trim(line);
}

namespace {

// Letters count from 10 so hex digits work; 99 is above either base used here, so a non-digit
// always ends the number.
int DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = ToLower(c);
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    return 99;
}

} // namespace

std::string FormSettingsPath(std::string_view fileName, std::string_view libraryPath) {
    if (!fileName.empty()) {
        // A name holding a colon is taken as a full path, unchanged.
        if (fileName.find(':') != std::string_view::npos)
            return std::string(fileName);
        const auto slash = libraryPath.rfind('\\');
        const auto folder = slash == std::string_view::npos ? 0 : slash + 1;
        // Example: "x.ini" with "C:\Games\tool.dll" gives "C:\Games\x.ini"; without a backslash in
        // the library path, the name stands alone.
        return std::string(libraryPath.substr(0, folder)) + std::string(fileName);
    }
    // Everything from the last dot is replaced: "C:\Games\tool.dll" gives "C:\Games\tool.ini"; a
    // path with no dot just gains ".ini".
    return std::string(libraryPath.substr(0, libraryPath.rfind('.'))) + ".ini";
}

const char* ToString(SettingsFileStatus status) {
    switch (status) {
    case SettingsFileStatus::Read:
        return "read";
    case SettingsFileStatus::ReadFromUtf16:
        return "read from UTF-16";
    case SettingsFileStatus::Missing:
        return "not found or not readable: every setting takes its default";
    case SettingsFileStatus::TooLarge:
        return "larger than 1 MiB, not read: every setting takes its default";
    }
    return "?";
}

std::string SettingsText(std::string_view bytes, bool& wasUtf16) {
    const Utf16Order order = Utf16OrderOf(bytes);
    wasUtf16 = order != Utf16Order::None;
    // The first two bytes are the byte-order mark and are not converted.
    return wasUtf16 ? Utf16ToUtf8(bytes.substr(2), order) : std::string(bytes);
}

IniDocument::IniDocument(FileSystem& fs, std::string_view fileName, std::string_view libraryPath)
    : path(FormSettingsPath(fileName, libraryPath)) {
    std::string bytes;
    // Each early return leaves sections empty, with status saying why.
    switch (ReadWholeFile(fs, path.c_str(), bytes, kMaxSettingsFileSize)) {
    case WholeFileRead::NotOpened:
        status = SettingsFileStatus::Missing;
        return;
    case WholeFileRead::TooLarge:
        status = SettingsFileStatus::TooLarge;
        return;
    case WholeFileRead::Read:
        break;
    }
    bool wasUtf16 = false;
    ParseIni(*this, SettingsText(bytes, wasUtf16));
    status = wasUtf16 ? SettingsFileStatus::ReadFromUtf16 : SettingsFileStatus::Read;
}

void ParseIni(IniDocument& doc, std::string_view text) {
    IniDocument::Section* section = nullptr; // key lines before any header go to ""
    std::string_view sectionName;
    // number counts every line, blank and comment lines included, so keyLines give the file's own
    // line numbers.
    for (int number = 1; !text.empty(); ++number) {
        const auto end = text.find('\n');
        const std::string_view line = IniLineContent(text.substr(0, end));
        // A last line with no newline takes the rest of the text, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty())
            continue;
        // Any content in brackets is a header with a trimmed name, so "[ Video ]" opens "Video",
        // and a header seen again reopens the same section.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            const auto at =
                doc.sections.try_emplace(std::string(Trim(line.substr(1, line.size() - 2)))).first;
            section = &at->second;
            // A view into the map's key stays valid because map nodes do not move when other
            // sections are added.
            sectionName = at->first;
            continue;
        }
        // The "" section is made only when such a line exists.
        if (!section)
            section = &doc.sections[std::string()];
        const auto equals = line.find('=');
        const std::string_view key = Trim(line.substr(0, equals));
        // A line with no '=' is a key with an empty value.
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : Trim(line.substr(equals + 1));
        section->emplace(std::string(key), std::string(value)); // the first occurrence stays
        // Recorded even when the key repeats, so a later duplicate can still be reported by its
        // line.
        doc.keyLines.push_back({std::string(sectionName), std::string(key), number});
    }
}

const std::string* LookupIniValue(const IniDocument& doc, std::string_view section,
                                  std::string_view key) {
    // Sections are in byte order, so of "Video" and "video" only "Video" is searched, and a key
    // missing there gives null even if "video" has it.
    for (const auto& [name, keys] : doc.sections) {
        if (!EqualsIgnoringCase(name, section))
            continue;
        const auto found = keys.find(key);
        return found == keys.end() ? nullptr : &found->second;
    }
    return nullptr;
}

bool ParseInteger(std::string_view text, std::int32_t& out) {
    const bool hex = text.size() >= 2 && text[0] == '0' && ToLower(text[1]) == 'x';
    const int base = hex ? 16 : 10;
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // As in strtol, "0x" is a prefix only when a hex digit follows; otherwise the 0 is the number.
    if (hex && i + 2 < text.size() && text[i] == '0' && ToLower(text[i + 1]) == 'x' &&
        DigitValue(text[i + 2]) < 16)
        i += 2;
    std::int64_t value = 0;
    bool anyDigit = false;
    for (; i < text.size() && DigitValue(text[i]) < base; ++i) {
        anyDigit = true;
        value = value * base + DigitValue(text[i]);
        // Capping at 2^32 keeps value from overflowing on long digit runs; the capped value is out
        // of range either way, also after negation.
        if (value > (std::int64_t{1} << 32))
            value = std::int64_t{1} << 32; // already out of range; stop growing
    }
    if (negative)
        value = -value;
    // Example: "2147483648" fails, "-2147483648" gives INT32_MIN, "0x1F" gives 31, and "12abc"
    // gives 12, since reading stops at the first non-digit.
    if (!anyDigit || value < INT32_MIN || value > INT32_MAX)
        return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

std::int32_t ReadInteger(const IniDocument& doc, std::string_view section, std::string_view key,
                         std::int32_t defaultValue) {
    const std::string* text = LookupIniValue(doc, section, key);
    std::int32_t value;
    return text && ParseInteger(*text, value) ? value : defaultValue;
}

float ReadFloat(const IniDocument& doc, std::string_view section, std::string_view key,
                float defaultValue) {
    const std::string* text = LookupIniValue(doc, section, key);
    if (text)
        return static_cast<float>(std::atof(text->c_str()));
    // The default goes through "%f" and atof, so it comes back rounded to six decimals: 0.0000004
    // returns as 0.
    char defaultText[64];
    std::snprintf(defaultText, sizeof defaultText, "%f", defaultValue);
    return static_cast<float>(std::atof(defaultText));
}

} // namespace vantor
