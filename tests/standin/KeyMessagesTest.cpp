/*
 * Checks how keyboard and mouse window messages are built and how their lParam bits are packed,
 * and how key names or numbers become virtual-key codes. The expected lParam values follow the
 * Windows keyboard layout: the repeat count in bits 0-15, the scan code in 16-23, the extended
 * flag in bit 24, the previous-state flag in bit 30 and the transition flag in bit 31.
 */
#include "standin/scenario/KeyMessages.h"

#include <gtest/gtest.h>

namespace vantor::standin {
namespace {

TEST(KeyMessages, LParamBitsAsTheKeyboardSetsThem) {
    struct Case {
        const char* what;
        WindowMessage m;
        std::uint32_t message, wParam, lParam;
    } cases[] = {
        // NumPad8, scan 0x48: first press, then a repeat of 3 with the previous-state bit.
        {"first down", KeyDownMessage(0x68, 0x48, 1, false), msg::KeyDown, 0x68, 0x00480001},
        {"repeat", KeyDownMessage(0x68, 0x48, 3, true), msg::KeyDown, 0x68, 0x40480003},
        {"up", KeyUpMessage(0x68, 0x48), msg::KeyUp, 0x68, 0xC0480001},
        // Home comes with the E0 prefix: the extended bit.
        {"extended down", KeyDownMessage(0x24, 0x47, 1, false), msg::KeyDown, 0x24, 0x01470001},
        {"extended up", KeyUpMessage(0x24, 0x47), msg::KeyUp, 0x24, 0xC1470001},
    };
    // For example, the repeat 0x40480003 is bit 30 set, scan 0x48 in bits 16-23 and a count of 3.
    // A key up sets bits 30 and 31 and keeps a count of 1.
    for (const Case& c : cases) {
        EXPECT_EQ(c.m.message, c.message) << c.what;
        EXPECT_EQ(c.m.wParam, c.wParam) << c.what;
        EXPECT_EQ(LParamBits(c.m), c.lParam) << c.what;
    }
}

TEST(KeyMessages, MouseCoordinatesAreSigned16BitWords) {
    const WindowMessage m = MouseMessage(msg::MouseMove, -2, 300, true);
    // x fills the low word and y the high word as 16-bit two's complement: -2 becomes 0xFFFE and
    // 300 becomes 0x012C.
    EXPECT_EQ(LParamBits(m), 0x012CFFFEu);
    EXPECT_EQ(m.wParam, msg::MkLButton);
    // With the button not held, wParam carries no button flag and is 0.
    EXPECT_EQ(MouseMessage(msg::LButtonUp, 5, 6, false).wParam, 0u);
}

TEST(KeyMessages, KeysByNameOrNumber) {
    struct Case {
        const char* text;
        std::uint32_t vk;
    } cases[] = {
        {"Insert", 0x2D}, {"insert", 0x2D}, {"NumPad4", 0x64}, {"a", 0x41},  {"Digit0", 0x30},
        {"0x2D", 0x2D},   {"36", 36},       {"1", 1},          {"254", 254}, {"0", 0},
        {"255", 0},       {"0x100", 0},     {"Alt", 0},        {"", 0},      {"3.5", 0},
    };
    // Names ignore case and numbers may be decimal or hex. 0 is the result for anything refused,
    // so 255, 0x100, fractions and unknown names read the same as "0".
    for (const Case& c : cases)
        EXPECT_EQ(ParseKey(c.text), c.vk) << c.text;
}

} // namespace
} // namespace vantor::standin
