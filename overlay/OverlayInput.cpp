/*
 * Turns the host window's Win32 messages into OverlayInputEvent records and hands them to Dear
 * ImGui a frame's share at a time. record decodes a message, pushes the result onto ring_, and
 * tracks the held mouse buttons in buttonsDown_ so that its caller knows when to take or release
 * mouse capture. feed pops up to kFeedPerFrame events from ring_ into the current context's
 * ImGuiIO. discard empties ring_ and sets released_, and then the next feed also clears what Dear
 * ImGui had already queued or held down, so no stale press or key survives the break.
 */
#include "overlay/OverlayInput.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <array>

namespace vantor {

namespace {

// Window messages, as Win32 numbers them.
namespace wm {
constexpr std::uint32_t SetFocus = 0x0007, KillFocus = 0x0008;
constexpr std::uint32_t KeyDown = 0x0100, KeyUp = 0x0101, Char = 0x0102;
constexpr std::uint32_t SysKeyDown = 0x0104, SysKeyUp = 0x0105;
constexpr std::uint32_t MouseMove = 0x0200, MouseWheel = 0x020A, MouseHWheel = 0x020E;
constexpr std::uint32_t LButtonDown = 0x0201, LButtonUp = 0x0202, LButtonDblClk = 0x0203;
constexpr std::uint32_t RButtonDown = 0x0204, RButtonUp = 0x0205, RButtonDblClk = 0x0206;
constexpr std::uint32_t MButtonDown = 0x0207, MButtonUp = 0x0208, MButtonDblClk = 0x0209;
constexpr std::uint32_t XButtonDown = 0x020B, XButtonUp = 0x020C, XButtonDblClk = 0x020D;
} // namespace wm

// Virtual-key codes.
namespace vk {
constexpr std::uint32_t Shift = 0x10, Control = 0x11, Menu = 0x12, Return = 0x0D, Snapshot = 0x2C;
}

constexpr std::uint32_t kExtendedKeyFlag = 1u << 24; // of a key message's lParam
constexpr std::uint32_t kRepeatFlag = 1u << 30;      // the key was down before this message

using KeyTable = std::array<std::uint16_t, 256>;

// Built at compile time: each virtual-key code below 256 indexes its ImGuiKey. Codes never set
// stay 0, which is ImGuiKey_None, so OverlayKeyOf reports them as unnamed.
constexpr KeyTable MakeKeyTable() {
    KeyTable t{};
    const auto set = [&t](std::uint32_t code, ImGuiKey key) { t[code] = key; };
    // Relies on the ImGuiKey values of a run being consecutive, e.g. run('A', 'Z', ImGuiKey_A)
    // maps 'C' to ImGuiKey_A + 2, which is ImGuiKey_C.
    const auto run = [&t](std::uint32_t first, std::uint32_t last, ImGuiKey key) {
        for (std::uint32_t c = first; c <= last; ++c)
            t[c] = static_cast<std::uint16_t>(key + (c - first));
    };
    run('0', '9', ImGuiKey_0);
    run('A', 'Z', ImGuiKey_A);
    run(0x70, 0x87, ImGuiKey_F1);      // F1 to F24
    run(0x60, 0x69, ImGuiKey_Keypad0); // the keypad's digits
    set(0x6A, ImGuiKey_KeypadMultiply);
    set(0x6B, ImGuiKey_KeypadAdd);
    set(0x6D, ImGuiKey_KeypadSubtract);
    set(0x6E, ImGuiKey_KeypadDecimal);
    set(0x6F, ImGuiKey_KeypadDivide);
    set(0x09, ImGuiKey_Tab);
    set(0x25, ImGuiKey_LeftArrow);
    set(0x27, ImGuiKey_RightArrow);
    set(0x26, ImGuiKey_UpArrow);
    set(0x28, ImGuiKey_DownArrow);
    set(0x21, ImGuiKey_PageUp);
    set(0x22, ImGuiKey_PageDown);
    set(0x24, ImGuiKey_Home);
    set(0x23, ImGuiKey_End);
    set(0x2D, ImGuiKey_Insert);
    set(0x2E, ImGuiKey_Delete);
    set(0x08, ImGuiKey_Backspace);
    set(0x20, ImGuiKey_Space);
    set(vk::Return, ImGuiKey_Enter);
    set(0x1B, ImGuiKey_Escape);
    set(0xDE, ImGuiKey_Apostrophe);
    set(0xBC, ImGuiKey_Comma);
    set(0xBD, ImGuiKey_Minus);
    set(0xBE, ImGuiKey_Period);
    set(0xBF, ImGuiKey_Slash);
    set(0xBA, ImGuiKey_Semicolon);
    set(0xBB, ImGuiKey_Equal);
    set(0xDB, ImGuiKey_LeftBracket);
    set(0xDC, ImGuiKey_Backslash);
    set(0xDD, ImGuiKey_RightBracket);
    set(0xC0, ImGuiKey_GraveAccent);
    set(0x14, ImGuiKey_CapsLock);
    set(0x91, ImGuiKey_ScrollLock);
    set(0x90, ImGuiKey_NumLock);
    set(vk::Snapshot, ImGuiKey_PrintScreen);
    set(0x13, ImGuiKey_Pause);
    set(0xA0, ImGuiKey_LeftShift);
    set(0xA2, ImGuiKey_LeftCtrl);
    set(0xA4, ImGuiKey_LeftAlt);
    set(0x5B, ImGuiKey_LeftSuper);
    set(0xA1, ImGuiKey_RightShift);
    set(0xA3, ImGuiKey_RightCtrl);
    set(0xA5, ImGuiKey_RightAlt);
    set(0x5C, ImGuiKey_RightSuper);
    set(0x5D, ImGuiKey_Menu);
    set(0xA6, ImGuiKey_AppBack);
    set(0xA7, ImGuiKey_AppForward);
    return t;
}

constexpr KeyTable kKeys = MakeKeyTable();

// Signed, so a position left of or above the client area comes out negative: a low word of 0xFFFF
// gives -1.
std::int16_t LowWord(std::intptr_t v) {
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(v) & 0xFFFF);
}
// Also used for the wheel delta in wParam's high word, where 0xFF88 gives -120, one notch the
// other way.
std::int16_t HighWord(std::uintptr_t v) {
    return static_cast<std::int16_t>((static_cast<std::uint32_t>(v) >> 16) & 0xFFFF);
}

// The button of a mouse message and whether it was pressed; -1 for other messages.
int ButtonOf(const WindowMessage& m, bool& down) {
    // Only the Up cases clear down before falling through to share their button's index. A
    // double-click counts as a press.
    down = true;
    switch (m.message) {
    case wm::LButtonUp:
        down = false;
        [[fallthrough]];
    case wm::LButtonDown:
    case wm::LButtonDblClk:
        return 0;
    case wm::RButtonUp:
        down = false;
        [[fallthrough]];
    case wm::RButtonDown:
    case wm::RButtonDblClk:
        return 1;
    case wm::MButtonUp:
        down = false;
        [[fallthrough]];
    case wm::MButtonDown:
    case wm::MButtonDblClk:
        return 2;
    case wm::XButtonUp:
        down = false;
        [[fallthrough]];
    case wm::XButtonDown:
    case wm::XButtonDblClk:
        return HighWord(m.wParam) == 1 ? 3 : 4; // XBUTTON1, else XBUTTON2
    default:
        return -1;
    }
}

// Packs the held modifiers into the event's flag byte, which feed unpacks into Dear ImGui's
// ImGuiMod_ keys.
std::uint8_t ModifierBits(const HeldModifiers& m) {
    using E = OverlayInputEvent;
    return static_cast<std::uint8_t>((m.ctrl ? E::kModCtrl : 0) | (m.shift ? E::kModShift : 0) |
                                     (m.alt ? E::kModAlt : 0) | (m.super ? E::kModSuper : 0));
}

} // namespace

std::uint16_t OverlayKeyOf(std::uint32_t virtualKey, bool extended) {
    // Codes past the table's 256 entries have no name.
    if (virtualKey >= kKeys.size())
        return ImGuiKey_None;
    // The keypad's Enter shares VK_RETURN with the main Enter and differs only by the extended-key
    // flag.
    if (virtualKey == vk::Return && extended)
        return ImGuiKey_KeypadEnter;
    return kKeys[virtualKey];
}

void OverlayInput::push(const OverlayInputEvent& event) {
    // Mouse moves stop being queued once the ring holds kCapacity - kMovementRoom events. The last
    // kMovementRoom slots stay free for buttons, keys, characters and focus, and the next move
    // carries the whole position again.
    if (event.kind == OverlayInputEvent::Kind::MousePos &&
        ring_.size() >= kCapacity - kMovementRoom)
        return;
    ring_.push(event);
}

MouseCapture OverlayInput::record(const WindowMessage& m, const HeldModifiers& modifiers) {
    using Kind = OverlayInputEvent::Kind;
    const std::int16_t x = LowWord(m.lParam), y = HighWord(static_cast<std::uintptr_t>(m.lParam));
    bool down = false;
    if (const int button = ButtonOf(m, down); button >= 0) {
        push({Kind::MouseButton, down, 0, static_cast<std::uint16_t>(button), x, y});
        // The capture answer follows the held set, e.g. left down gives Take (buttons 1), right
        // down gives Keep (3), left up gives Keep (2), and right up gives Release (0).
        const auto bit = static_cast<std::uint8_t>(1u << button);
        const bool first = buttonsDown_ == 0;
        buttonsDown_ = down ? (buttonsDown_ | bit) : (buttonsDown_ & ~bit);
        if (down)
            return first ? MouseCapture::Take : MouseCapture::Keep;
        return buttonsDown_ == 0 ? MouseCapture::Release : MouseCapture::Keep;
    }
    switch (m.message) {
    case wm::MouseMove:
        push({Kind::MousePos, false, 0, 0, x, y});
        break;
    case wm::MouseWheel:
        push({Kind::MouseWheel, false, 0, 0, 0, HighWord(m.wParam)});
        break;
    case wm::MouseHWheel:
        push({Kind::MouseWheel, false, 0, 0, HighWord(m.wParam), 0});
        break;
    case wm::KeyDown:
    case wm::SysKeyDown:
    case wm::KeyUp:
    case wm::SysKeyUp: {
        const bool pressed = m.message == wm::KeyDown || m.message == wm::SysKeyDown;
        const auto flags = static_cast<std::uint32_t>(m.lParam);
        // Auto-repeated key-downs are dropped, so a held key yields one press. Dear ImGui makes
        // its own repeats while the key stays down.
        if (m.wParam >= 256 || (pressed && (flags & kRepeatFlag)))
            break;
        const auto code = static_cast<std::uint32_t>(m.wParam);
        const std::uint8_t mods = ModifierBits(modifiers);
        bool pushed = false;
        const auto key = [&](std::uint16_t k, bool d) {
            if (k != ImGuiKey_None) {
                push({Kind::Key, d, mods, k, 0, 0});
                pushed = true;
            }
        };
        const std::uint16_t named = OverlayKeyOf(code, (flags & kExtendedKeyFlag) != 0);
        // The system sends no key-down for Print Screen.
        if (named == ImGuiKey_PrintScreen && !pressed)
            key(named, true);
        key(named, pressed);
        // Which of the two keys a shift, control or alt message is about, as the thread sees
        // them now: a side still down when the other is released stays down.
        const auto sides = [&](bool left, bool right, ImGuiKey l, ImGuiKey r) {
            // A side is reported only when its current state matches the message. For example,
            // with both shifts held and right shift released, pressed is false, left (true) is
            // skipped and right (false) gets its key-up.
            if (left == pressed)
                key(l, pressed);
            if (right == pressed)
                key(r, pressed);
        };
        if (code == vk::Shift)
            sides(modifiers.leftShift, modifiers.rightShift, ImGuiKey_LeftShift,
                  ImGuiKey_RightShift);
        else if (code == vk::Control)
            sides(modifiers.leftCtrl, modifiers.rightCtrl, ImGuiKey_LeftCtrl, ImGuiKey_RightCtrl);
        else if (code == vk::Menu)
            sides(modifiers.leftAlt, modifiers.rightAlt, ImGuiKey_LeftAlt, ImGuiKey_RightAlt);
        // A key with no name here, or a control key whose side the thread cannot tell
        // (VK_CONTROL alone, as input tools send it), still updates the modifiers: Ctrl+click
        // needs them.
        if (!pushed)
            push({Kind::Key, pressed, mods, ImGuiKey_None, 0, 0});
        break;
    }
    case wm::Char:
        if (m.wParam > 0 && m.wParam < 0x10000)
            push({Kind::Character, false, 0, static_cast<std::uint16_t>(m.wParam), 0, 0});
        break;
    case wm::SetFocus:
    case wm::KillFocus:
        push({Kind::Focus, m.message == wm::SetFocus, 0, 0, 0, 0});
        // Losing focus can swallow the button-ups, so the held set is forgotten and capture let go
        // here.
        if (m.message == wm::KillFocus && buttonsDown_ != 0) {
            buttonsDown_ = 0;
            return MouseCapture::Release;
        }
        break;
    default:
        break;
    }
    return MouseCapture::Keep;
}

void OverlayInput::feed(ImGuiIO& io) {
    using Kind = OverlayInputEvent::Kind;
    using E = OverlayInputEvent;
    // Dear ImGui's own queue and key states are cleared only here, on the first feed after
    // discard.
    if (released_) { // what Dear ImGui still holds, or has yet to take up, is from before
        io.ClearEventsQueue();
        io.ClearInputKeys();
        released_ = false;
    }
    // While Dear ImGui's queue already holds kFeedPerFrame events or more, nothing is added. The
    // ring keeps its events for a later frame, so the queue stays bounded.
    if (static_cast<std::uint32_t>(io.Ctx->InputEventsQueue.Size) >= kFeedPerFrame)
        return;
    OverlayInputEvent e;
    // At most kFeedPerFrame events per call; any beyond wait in the ring in their order.
    for (std::uint32_t fed = 0; fed < kFeedPerFrame && ring_.pop(e); ++fed) {
        switch (e.kind) {
        case Kind::MousePos:
            io.AddMousePosEvent(e.x, e.y);
            break;
        case Kind::MouseButton:
            // The position goes first so that the click lands where the button changed, even when
            // the preceding moves were dropped.
            io.AddMousePosEvent(e.x, e.y);
            io.AddMouseButtonEvent(e.code, e.down);
            break;
        case Kind::MouseWheel:
            // One notch is 120 units, so a delta of 240 scrolls 2. The horizontal sign is flipped
            // into Dear ImGui's direction.
            io.AddMouseWheelEvent(-e.x / 120.0f, e.y / 120.0f);
            break;
        case Kind::Key:
            // All four modifiers are restated before every key event, including one with
            // ImGuiKey_None, so Dear ImGui's modifier state matches the moment of the key.
            io.AddKeyEvent(ImGuiMod_Ctrl, (e.modifiers & E::kModCtrl) != 0);
            io.AddKeyEvent(ImGuiMod_Shift, (e.modifiers & E::kModShift) != 0);
            io.AddKeyEvent(ImGuiMod_Alt, (e.modifiers & E::kModAlt) != 0);
            io.AddKeyEvent(ImGuiMod_Super, (e.modifiers & E::kModSuper) != 0);
            if (e.code != ImGuiKey_None)
                io.AddKeyEvent(static_cast<ImGuiKey>(e.code), e.down);
            break;
        case Kind::Character:
            io.AddInputCharacterUTF16(e.code);
            break;
        case Kind::Focus:
            io.AddFocusEvent(e.down);
            break;
        }
    }
}

// Pops every queued event without feeding it.
void OverlayInput::discard() {
    OverlayInputEvent e;
    while (ring_.pop(e)) {
    }
    released_ = true;
}

} // namespace vantor
