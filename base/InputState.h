#pragma once
// The input the free camera reads: keys held on the window thread and the controller's state
// polled by the frame.
#include "base/Platform.h"
#include "base/Shared.h"

#include <array>
#include <cstdint>

namespace vantor {

// Controller 0, the only one the tool reads.
struct GamepadState {
    XInputState current;
    XInputState previous;
    bool connected = false;
    bool polled = false;          // asked at least once
    std::uint32_t lastPollMs = 0; // the platform's tick count when last asked
};

// Held keys by virtual-key code. Code 0 and codes above 254 are never held.
class KeyStateTable {
public:
    static constexpr std::uint32_t kSize = 255;
    bool isHeld(std::uint32_t code) const { return code < kSize && held_[code]; }
    void set(std::uint32_t code, bool down) {
        if (code >= 1 && code < kSize)
            held_[code] = down;
    }
    void releaseAll() {
        for (Shared<bool>& key : held_)
            key = false;
    }

private:
    std::array<Shared<bool>, kSize> held_{};
};

} // namespace vantor
