#include "fuzz/FuzzChecks.h"

#include "overlay/OverlayScale.h"
#include "settings/IniDocument.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsWriter.h"
#include "settings/Text.h"
#include "settings/Utf16.h"
#include "tests/support/MemoryFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace vantor::fuzz {

namespace {

// Section headers and key lines. Every line ends with an empty " //" comment, since only the
// last one on a line is a comment and a name may hold others; key lines are indented with a tab,
// so a key that begins with a byte-order mark keeps it (and one that begins with "//" is no
// comment).
std::string IniText(const IniDocument& doc) {
    std::string text;
    for (const auto& [name, keys] : doc.sections) {
        text += "[" + name + "] //\n";
        for (const auto& [key, value] : keys)
            text += "\t" + key + "=" + value + " //\n";
    }
    return text;
}

// Against the C library: base 16 after a leading "0x", else base 10; out of 32 bits or without
// digits it is no integer.
std::string CheckInteger(const std::string& value) {
    const bool hex = value.size() >= 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
    errno = 0;
    char* end = nullptr;
    const long expected = std::strtol(value.c_str(), &end, hex ? 16 : 10);
    const bool valid =
        end != value.c_str() && errno != ERANGE && expected >= INT32_MIN && expected <= INT32_MAX;
    std::int32_t got = 0;
    if (ParseInteger(value, got) != valid)
        return "\"" + value + "\" is " + (valid ? "" : "not ") + "an integer to strtol";
    if (valid && got != expected)
        return "\"" + value + "\" reads as " + std::to_string(got) + ", strtol gives " +
               std::to_string(expected);
    return {};
}

// Whether text is UTF-8 throughout, said without the converter: shortest forms, no surrogates,
// nothing past U+10FFFF.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned char lead = at(i);
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 0;
        if (length == 0 || i + length > text.size())
            return false;
        std::uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            if ((at(i + k) & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (at(i + k) & 0x3F);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Bytes read as the settings file beside the library, as the tool reads it at load.
IniDocument ReadAsSettingsFile(std::string_view bytes) {
    test::MemoryFileSystem fs;
    fs.files["C:\\Games\\scripts\\Vantor.ini"] = std::string(bytes);
    return IniDocument(fs, kSettingsFileName, "C:\\Games\\scripts\\Vantor.asi");
}

} // namespace

std::string CheckSettingsText(std::string_view bytes) {
    const IniDocument doc = ReadAsSettingsFile(bytes);
    const bool utf16 = Utf16OrderOf(bytes) != Utf16Order::None;
    if (doc.status != (utf16 ? SettingsFileStatus::ReadFromUtf16 : SettingsFileStatus::Read))
        return std::string("the file is ") + ToString(doc.status);
    for (const auto& [name, keys] : doc.sections)
        for (const auto& [key, value] : keys)
            if (std::string broken = CheckInteger(value); !broken.empty())
                return "[" + name + "] " + key + ": " + broken;

    const std::string text = IniText(doc);
    if (ReadAsSettingsFile(text).sections != doc.sections)
        return "the document printed as text does not parse back to itself";
    // Saved as UTF-16 with a byte-order mark, either way round, it reads as the same document.
    if (IsUtf8(text)) {
        for (const auto& [order, mark] : {std::pair{Utf16Order::LittleEndian, "\xFF\xFE"},
                                          std::pair{Utf16Order::BigEndian, "\xFE\xFF"}})
            if (ReadAsSettingsFile(mark + Utf8ToUtf16(text, order)).sections != doc.sections)
                return "the document printed as UTF-16 does not read back as itself";
    } else if (utf16) {
        return "a file converted from UTF-16 is not UTF-8 throughout";
    }

    // A key written back is what the reader then reads, and nothing else it reads changes.
    bool utf16Text = false;
    IniDocument written;
    ParseIni(written,
             SetSettingsKey(SettingsText(bytes, utf16Text), "GENERAL", "UseMouseToRotate", " 0"));
    IniDocument::Section* general = nullptr;
    auto expected = doc.sections;
    for (auto& [name, keys] : expected)
        if (!general && text::EqualsIgnoringCase(name, "GENERAL"))
            general = &keys;
    (general ? *general : expected["GENERAL"])["UseMouseToRotate"] = "0";
    if (written.sections != expected)
        return "writing a key changes what the reader reads other than that key";

    ToolSettings settings;
    const SettingsReport report = ReadSettings(doc, settings);
    // Each issue names a key line, in the order of the lines.
    int previous = 0;
    for (const SettingsIssue& issue : report.issues) {
        const bool atKeyLine =
            std::any_of(doc.keyLines.begin(), doc.keyLines.end(),
                        [&](const IniDocument::KeyLine& k) { return k.line == issue.line; });
        if (!atKeyLine || issue.line < previous)
            return "issue \"" + DescribeSettingsIssue(issue) + "\" is out of place";
        previous = issue.line;
    }
    for (const float speed :
         {settings.MoveSpeed, settings.RotationSpeed, settings.RollSpeed, settings.FovSpeed})
        if (!(std::fabs(speed) <= kMaxSpeedMagnitude))
            return "a speed of " + std::to_string(speed) + " is taken";
    const float scale = EffectiveUIScale(settings.UIScale);
    if (!(scale >= kMinUIScale && scale <= kMaxUIScale))
        return "UIScale " + std::to_string(settings.UIScale) + " is used as " +
               std::to_string(scale);
    return {};
}

} // namespace vantor::fuzz
