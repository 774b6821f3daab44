#pragma once
// The overlay's input: window messages recorded on the window's thread, fed to Dear ImGui by the
// next overlay frame.
//
// The window procedure never waits for a frame, however long the frame holds Dear ImGui (the
// first frame of a context builds the font atlas, a track file may be loading): it turns each
// message the overlay uses into a plain event in a fixed ring, and the frame hands the events to
// Dear ImGui before its new frame. So a key or button released during a long frame reaches Dear
// ImGui in the next one instead of being lost and staying held there.
//
// What must happen on the window's own thread happens there, without Dear ImGui: the modifier
// keys are read as the message comes (the caller passes them), and the mouse capture is taken
// on a button press and given back when the last button is released, so the release comes to
// the window even off it.
#include "base/HandOffRing.h"
#include "base/Shared.h"
#include "base/WindowMessage.h"

#include <cstdint>

struct ImGuiIO;

namespace vantor {

// The modifier keys as the window's thread sees them for the message in hand (GetKeyState).
struct HeldModifiers {
    bool ctrl = false, shift = false, alt = false, super = false;
    bool leftShift = false, rightShift = false;
    bool leftCtrl = false, rightCtrl = false;
    bool leftAlt = false, rightAlt = false;
};

// What the window's thread does with the mouse capture after a message.
enum class MouseCapture { Keep, Take, Release };

struct OverlayInputEvent {
    enum class Kind : std::uint8_t { MousePos, MouseButton, MouseWheel, Key, Character, Focus };
    Kind kind = Kind::MousePos;
    bool down = false;          // a button or key pressed; the window gaining the focus
    std::uint8_t modifiers = 0; // of a key: kModCtrl | kModShift | kModAlt | kModSuper
    std::uint16_t code = 0;     // an ImGuiKey, a mouse button (0-4) or a UTF-16 unit
    std::int16_t x = 0, y = 0;  // the cursor in the window; of the wheel, its turn in 1/120ths

    static constexpr std::uint8_t kModCtrl = 1, kModShift = 2, kModAlt = 4, kModSuper = 8;
};

// Dear ImGui's key for a virtual-key code (keypad Enter is Enter with the extended-key flag), or
// 0 (ImGuiKey_None) for a key it has no name for.
std::uint16_t OverlayKeyOf(std::uint32_t virtualKey, bool extended);

class OverlayInput {
public:
    static constexpr std::uint32_t kCapacity = 256;
    // Mouse movements are queued only while this many places are free, so a full ring has room
    // for transitions: a movement is only the path between two places, and every button event
    // carries the place where it happened.
    static constexpr std::uint32_t kMovementRoom = 64;

    // Window thread: the message as events for the overlay (WM_CHAR's wParam a UTF-16 unit), and
    // what to do with the mouse capture. A key's automatic repeats are not queued (Dear ImGui
    // repeats held keys itself); keys, buttons, characters, the wheel and the focus are queued
    // while there is room: 256 of them with no overlay frame between.
    MouseCapture record(const WindowMessage& message, const HeldModifiers& modifiers);

    // Dear ImGui takes up a few changes a frame (it spreads a press and a release, or two keys,
    // over frames) and looks through what it has waiting for each event it is given: so that a
    // flood cannot make frames slow, it is given at most this many a frame, and none while this
    // many still wait there. The rest waits in the ring.
    static constexpr std::uint32_t kFeedPerFrame = 64;

    // Rendering thread, before the overlay's new frame: what was recorded since, in order, up to
    // kFeedPerFrame events. The first feed after discard() releases every key and button first:
    // their releases may have come while the overlay was hidden.
    void feed(ImGuiIO& io);
    // Rendering thread, while the overlay is hidden: what was recorded goes nowhere.
    void discard();

    std::uint32_t pending() const { return ring_.size(); }

    // What may have changed about the window that no queued event tells: its size (a WM_SIZE was
    // recorded), or the cursor's place too (frames passed with the overlay hidden, their
    // movements dropped). The platform side measures the window again only then.
    struct WindowChange {
        bool size = false;
        bool cursor = false;
    };
    // Rendering thread: the changes since the last call.
    WindowChange takeWindowChange();

private:
    void push(const OverlayInputEvent& event);

    HandOffRing<OverlayInputEvent, kCapacity> ring_;
    std::uint8_t buttonsDown_ = 0;  // window thread: the buttons the capture is held for
    bool released_ = false;         // rendering thread: discard() ran since the last feed
    Shared<std::uint32_t> resizes_; // window thread: the WM_SIZE messages recorded
    std::uint32_t resizesSeen_ = 0; // rendering thread: as takeWindowChange() last saw them
    bool hiddenSince_ = false;      // rendering thread: discard() ran since takeWindowChange()
};

// The overlay's part of a window message, on the window's thread: the platform reads what only
// that thread can (modifier keys, the window's character set), records the message into `input`
// and takes or gives back the mouse capture.
using OverlayMessageRecorder = void (*)(const WindowMessage& message, OverlayInput& input);

} // namespace vantor
