#include "fuzz/FuzzChecks.h"

#include "overlay/OverlayScale.h"
#include "settings/IniDocument.h"
#include "settings/SettingsFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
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

} // namespace

std::string CheckSettingsText(std::string_view text) {
    IniDocument doc;
    ParseIni(doc, text);
    for (const auto& [name, keys] : doc.sections)
        for (const auto& [key, value] : keys)
            if (std::string broken = CheckInteger(value); !broken.empty())
                return "[" + name + "] " + key + ": " + broken;

    IniDocument again;
    ParseIni(again, IniText(doc));
    if (again.sections != doc.sections)
        return "the document printed as text does not parse back to itself";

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
    const float scale = EffectiveUIScale(settings.UIScale);
    if (!(scale >= kMinUIScale && scale <= kMaxUIScale))
        return "UIScale " + std::to_string(settings.UIScale) + " is used as " +
               std::to_string(scale);
    return {};
}

} // namespace vantor::fuzz
