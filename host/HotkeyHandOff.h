#pragma once
// Hotkey actions handed from the window's thread to the rendering thread.
//
// The window procedure runs on the thread that owns the host window, the frame driver and the
// camera hook on the rendering thread, and the two may differ. The track manager and the free
// camera are plain records the frame uses throughout (playback steps the current track, the
// hook composes the view from the camera), so the window thread must not change them mid-frame.
// Hotkeys that touch them (ToggleCamera, which may reset the camera, PauseGame, which shares the
// game-speed value with playback, and the track actions) are therefore queued here and run at
// the start of the next frame, where the "not while a track plays" test is made as well.
#include "settings/ToolSettings.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace vantor {

// A set of hotkey actions, one bit per action.
using HotkeyMask = std::uint32_t;
static_assert(kHotkeyActionCount <= 32, "every action has its bit");

constexpr HotkeyMask HotkeyBit(HotkeyAction action) {
    return HotkeyMask{1} << static_cast<int>(action);
}

// A lock-free queue of key presses, each the set of actions it fired, with one producer (the
// window thread) and one consumer (the rendering thread). Fixed size: a press that finds it
// full is dropped, which needs dozens of presses within one frame.
class HotkeyHandOff {
public:
    static constexpr std::uint32_t kCapacity = 32; // a power of two

    bool push(HotkeyMask actions) {
        const std::uint32_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) == kCapacity)
            return false;
        slots_[head % kCapacity] = actions;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    bool pop(HotkeyMask& actions) {
        const std::uint32_t tail = tail_.load(std::memory_order_relaxed);
        if (head_.load(std::memory_order_acquire) == tail)
            return false;
        actions = slots_[tail % kCapacity];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    std::uint32_t size() const {
        return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire);
    }

private:
    std::array<HotkeyMask, kCapacity> slots_{};
    std::atomic<std::uint32_t> head_{0}; // written by the producer only
    std::atomic<std::uint32_t> tail_{0}; // written by the consumer only
};

} // namespace vantor
