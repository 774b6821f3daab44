/*
 * Builds the window messages a keyboard and a mouse would send, packing key state, scan code and
 * coordinates into lParam bits. It also turns scenario key text into virtual-key codes.
 */
#include "standin/scenario/KeyMessages.h"

#include "settings/KeyNames.h"
#include "standin/scenario/HostValue.h"

namespace vantor::standin {

namespace {

// A 32-bit lParam as a pointer-sized one holds it.
WindowMessage Message(std::uint32_t message, std::uint32_t wParam, std::uint32_t lParam) {
    // Sign-extends through int32, so a message with bit 31 set, such as a key-up, gets a negative
    // lParam; LParamBits gives back the 32 bits.
    return {nullptr, message, wParam,
            static_cast<std::intptr_t>(static_cast<std::int32_t>(lParam))};
}

} // namespace

bool IsExtendedKey(std::uint32_t vk) {
    switch (vk) {
    case 0x21: // PageUp
    case 0x22: // PageDown
    case 0x23: // End
    case 0x24: // Home
    case 0x25: // Left
    case 0x26: // Up
    case 0x27: // Right
    case 0x28: // Down
    case 0x2D: // Insert
    case 0x2E: // Delete
    case 0x6F: // Divide
    case 0x90: // NumLock
    case 0xA3: // right Control
    case 0xA5: // right Alt
        return true;
    default:
        return false;
    }
}

WindowMessage KeyDownMessage(std::uint32_t vk, std::uint8_t scan, std::uint16_t repeat,
                             bool wasDown) {
    // For vk 0x25, scan 0x10, repeat 1 and not already down, the result is 1 | 0x100000 |
    // 0x1000000 = 0x01100001.
    std::uint32_t l = repeat | (std::uint32_t{scan} << 16);
    if (IsExtendedKey(vk))
        l |= 1u << 24;
    if (wasDown)
        l |= 1u << 30;
    return Message(msg::KeyDown, vk, l);
}

WindowMessage KeyUpMessage(std::uint32_t vk, std::uint8_t scan) {
    // Scan 0x10 on a non-extended key gives 0xC0100001.
    std::uint32_t l = 1u | (std::uint32_t{scan} << 16) | (1u << 30) | (1u << 31);
    if (IsExtendedKey(vk))
        l |= 1u << 24;
    return Message(msg::KeyUp, vk, l);
}

WindowMessage MouseMessage(std::uint32_t message, int x, int y, bool leftHeld) {
    // Each coordinate keeps only its low 16 bits, so x = -1, y = 2 packs to 0x0002FFFF.
    const std::uint32_t l =
        (static_cast<std::uint32_t>(x) & 0xFFFF) | ((static_cast<std::uint32_t>(y) & 0xFFFF) << 16);
    return Message(message, leftHeld ? msg::MkLButton : 0u, l);
}

WindowMessage CharMessage(char c) {
    return Message(msg::Char, static_cast<std::uint8_t>(c), 1);
}

std::uint32_t ParseKey(std::string_view text) {
    // Text starting with a digit is a number, decimal or 0x hex, and must be whole and from 1 to
    // 254, else 0. Other text goes to the name lookup.
    if (!text.empty() && text.front() >= '0' && text.front() <= '9') {
        const std::optional<double> n = ParseNumber(text);
        return n && *n >= 1 && *n <= 254 && *n == static_cast<std::uint32_t>(*n)
                   ? static_cast<std::uint32_t>(*n)
                   : 0;
    }
    return KeyCodeFromName(text);
}

} // namespace vantor::standin
