#pragma once
// The settings file as parsed at load: sections of keys and values, all byte strings.
#include "base/FileSystem.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

class StartupLog;

// The most of the settings file the tool reads. A larger file is no settings file a player wrote,
// and holding it whole could take more memory than the game can spare.
inline constexpr std::size_t kMaxSettingsFileSize = std::size_t{1} << 20;

// How the settings file was read, for the caller to report.
enum class SettingsFileStatus {
    Read,
    ReadFromUtf16, // converted from UTF-16 with a byte-order mark
    Missing,       // not there, or cannot be opened: every setting takes its default
    TooLarge,      // over kMaxSettingsFileSize: read as empty, so every setting takes its default
};
const char* ToString(SettingsFileStatus status);

struct IniDocument {
    // Byte-wise ordered, so case-sensitive as stored.
    using Section = std::map<std::string, std::string, std::less<>>;

    // One key line of the file, in file order: the section it is written in, its key and the
    // line's number (from 1). Sections keep only the first occurrence of a key; this keeps where
    // each came from, for telling the player which lines were of no use.
    struct KeyLine {
        std::string section;
        std::string key;
        int line = 0;
    };

    std::string path; // full path, UTF-8
    std::map<std::string, Section, std::less<>> sections;
    std::vector<KeyLine> keyLines;
    SettingsFileStatus status = SettingsFileStatus::Missing;
    // Where SaveSetting tells of a setting it could not write back (once a setting); none: not
    // told. The tool's own start-up log; tests and tools leave it empty.
    StartupLog* saveLog = nullptr;

    IniDocument() = default;
    // Forms the path of fileName beside the library at libraryPath and loads it from fs at once;
    // a file that cannot be opened or is too large leaves the document empty.
    IniDocument(FileSystem& fs, std::string_view fileName, std::string_view libraryPath);
};

// The settings file's bytes as the text the reader parses: UTF-16 with a byte-order mark is
// converted to UTF-8, anything else is taken as it is.
std::string SettingsText(std::string_view bytes, bool& wasUtf16);

// fileName beside the library: unchanged when it holds a ":", else after the library's folder;
// an empty name gives the library's own name with ".ini".
std::string FormSettingsPath(std::string_view fileName, std::string_view libraryPath);

// The part of one line the reader takes, as a view into line: comments cut, byte-order marks
// dropped, white space trimmed.
std::string_view IniLineContent(std::string_view line);

// Adds the sections and keys of text to doc (comments, byte-order marks and white space
// dropped; the first occurrence of a key in a section wins), and each key line to keyLines.
void ParseIni(IniDocument& doc, std::string_view text);

// The stored value of key in the first section, in byte order, whose name matches section
// without regard to case; null when either is missing.
const std::string* LookupIniValue(const IniDocument& doc, std::string_view section,
                                  std::string_view key);

// The number at the start of text as strtol reads it ("0x" prefix: base 16, stops at the first
// non-digit); false when the text has no digits or the number does not fit in 32 bits.
bool ParseInteger(std::string_view text, std::int32_t& out);

// The value as an integer; the default when the key is missing, has no digits or is out of the
// 32-bit range.
std::int32_t ReadInteger(const IniDocument& doc, std::string_view section, std::string_view key,
                         std::int32_t defaultValue);

// The value as atof reads it (0.0 for text that is not a number); the default when missing.
float ReadFloat(const IniDocument& doc, std::string_view section, std::string_view key,
                float defaultValue);

} // namespace vantor
