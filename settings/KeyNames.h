#pragma once
// Key names a HOTKEYS value may use instead of a virtual-key number.
#include <cstdint>
#include <string>
#include <string_view>

namespace vantor {

// The virtual-key code named by name, without regard to case: A to Z, Digit0 to Digit9,
// F1 to F24, NumPad0 to NumPad9 and the named keys of the table (Insert, PageUp, Space, ...).
// 0 when the name is unknown.
std::uint32_t KeyCodeFromName(std::string_view name);

// The name KeyCodeFromName takes for code (its first spelling: "Control", not "Ctrl"), or
// "key 0xE2" for a code without one.
std::string KeyName(std::uint32_t code);

} // namespace vantor
