/*
 * Converts between key names in the settings file and key codes. KeyCodeFromName matches single
 * letters, then the named table, then the numbered families F, Digit and NumPad, all without
 * regard to case. KeyName maps a code back, trying letters and the families before the table and
 * taking the first table name for a code; any other code gets a hex label.
 */
#include "settings/KeyNames.h"

#include "settings/Text.h"

#include <cstdio>

namespace vantor {

using namespace text;

namespace {

// A name with its key code; several names may share one code.
struct NamedKey {
    std::string_view name;
    std::uint32_t code;
};

// Keys that reach the window as WM_KEYDOWN. Alt and F10 are system keys and never fire a
// hotkey, so Alt has no name here.
constexpr NamedKey kNamedKeys[] = {
    {"Backspace", 0x08}, {"Tab", 0x09},          {"Enter", 0x0D},     {"Shift", 0x10},
    {"Control", 0x11},   {"Ctrl", 0x11},         {"Pause", 0x13},     {"CapsLock", 0x14},
    {"Escape", 0x1B},    {"Esc", 0x1B},          {"Space", 0x20},     {"PageUp", 0x21},
    {"PageDown", 0x22},  {"End", 0x23},          {"Home", 0x24},      {"Left", 0x25},
    {"Up", 0x26},        {"Right", 0x27},        {"Down", 0x28},      {"Insert", 0x2D},
    {"Delete", 0x2E},    {"Multiply", 0x6A},     {"Add", 0x6B},       {"Subtract", 0x6D},
    {"Decimal", 0x6E},   {"Divide", 0x6F},       {"NumLock", 0x90},   {"ScrollLock", 0x91},
    {"Semicolon", 0xBA}, {"Equals", 0xBB},       {"Comma", 0xBC},     {"Minus", 0xBD},
    {"Period", 0xBE},    {"Slash", 0xBF},        {"Backquote", 0xC0}, {"LeftBracket", 0xDB},
    {"Backslash", 0xDC}, {"RightBracket", 0xDD}, {"Quote", 0xDE},
};

// The number after prefix (one or two decimal digits, no sign, no leading zero), or -1.
int NumberAfter(std::string_view name, std::string_view prefix) {
    // Example with "F": "F7" gives 7 and "f12" gives 12; "F" and "F123" give -1 by length, "F07"
    // by its leading zero.
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 2 ||
        !EqualsIgnoringCase(name.substr(0, prefix.size()), prefix))
        return -1;
    const std::string_view digits = name.substr(prefix.size());
    if (digits.size() == 2 && digits[0] == '0')
        return -1;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

std::uint32_t KeyCodeFromName(std::string_view name) {
    if (name.size() == 1) {
        const char c = ToLower(name[0]);
        // Only letters: "q" gives 0x41 + 16 = 0x51; a single digit or symbol gives 0, since digits
        // are spelled "Digit5".
        return c >= 'a' && c <= 'z' ? 0x41u + static_cast<std::uint32_t>(c - 'a') : 0;
    }
    for (const NamedKey& key : kNamedKeys)
        if (EqualsIgnoringCase(name, key.name))
            return key.code;
    // F1 to F24 give 0x70 to 0x87; F0 or F25 fall through to 0.
    if (const int n = NumberAfter(name, "F"); n >= 1 && n <= 24)
        return 0x70u + static_cast<std::uint32_t>(n - 1);
    if (const int n = NumberAfter(name, "Digit"); n >= 0 && n <= 9)
        return 0x30u + static_cast<std::uint32_t>(n);
    if (const int n = NumberAfter(name, "NumPad"); n >= 0 && n <= 9)
        return 0x60u + static_cast<std::uint32_t>(n);
    return 0;
}

std::string KeyName(std::uint32_t code) {
    // Appended, not "Digit" + std::to_string(...): that draws a false -Wrestrict from GCC 12.
    const auto numbered = [](const char* prefix, std::uint32_t n) {
        return std::string(prefix).append(std::to_string(n));
    };
    // Letters come back upper case, so the name read from "q" is written back as "Q".
    if (code >= 'A' && code <= 'Z')
        return std::string(1, static_cast<char>(code));
    if (code >= 0x30 && code <= 0x39)
        return numbered("Digit", code - 0x30);
    if (code >= 0x60 && code <= 0x69)
        return numbered("NumPad", code - 0x60);
    if (code >= 0x70 && code <= 0x87)
        return numbered("F", code - 0x70 + 1);
    // The first name with the code wins, so 0x11 gives "Control" and 0x1B gives "Escape", not the
    // shorter aliases.
    for (const NamedKey& key : kNamedKeys)
        if (key.code == code)
            return std::string(key.name);
    char text[16];
    // A code without a name, such as 0x07, gives "key 0x07", which KeyCodeFromName does not read
    // back.
    std::snprintf(text, sizeof text, "key 0x%02X", static_cast<unsigned>(code));
    return text;
}

} // namespace vantor
