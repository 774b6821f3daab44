#pragma once
// Window messages as a keyboard and a mouse produce them, built without the platform headers so
// the bits can be checked anywhere.
#include "base/WindowMessage.h"

#include <cstdint>
#include <string_view>

namespace vantor::standin {

namespace msg {
inline constexpr std::uint32_t KeyDown = 0x0100;
inline constexpr std::uint32_t KeyUp = 0x0101;
inline constexpr std::uint32_t Char = 0x0102;
inline constexpr std::uint32_t MouseMove = 0x0200;
inline constexpr std::uint32_t LButtonDown = 0x0201;
inline constexpr std::uint32_t LButtonUp = 0x0202;
inline constexpr std::uint32_t MkLButton = 0x0001; // wParam of mouse messages: left button held
} // namespace msg

// The 32 bits of lParam, as the message carries them.
inline std::uint32_t LParamBits(const WindowMessage& m) {
    return static_cast<std::uint32_t>(m.lParam);
}

// Keys whose scan code comes with the E0 prefix: lParam bit 24.
bool IsExtendedKey(std::uint32_t vk);

// WM_KEYDOWN: repeat count in bits 0-15, scan code in 16-23, extended in 24, bit 30 set when
// the key was already down (an automatic repeat), bit 31 clear.
WindowMessage KeyDownMessage(std::uint32_t vk, std::uint8_t scan, std::uint16_t repeat,
                             bool wasDown);
// WM_KEYUP: repeat count 1, bits 30 and 31 set.
WindowMessage KeyUpMessage(std::uint32_t vk, std::uint8_t scan);
// Client coordinates in the low and high words, each as a signed 16-bit value.
WindowMessage MouseMessage(std::uint32_t message, int x, int y, bool leftHeld);
WindowMessage CharMessage(char c);

// A virtual-key code by name (the names the settings file knows) or number; 0 when neither, or
// outside 1 to 254.
std::uint32_t ParseKey(std::string_view text);

} // namespace vantor::standin
