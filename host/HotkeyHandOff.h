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
#include <array>
#include <atomic>
#include <cstdint>

namespace vantor {

struct ToolContext;

// The actions of one key press that run on the rendering thread, as bits, in the order they run.
namespace PendingHotkey {
inline constexpr std::uint8_t ToggleCamera = 1 << 0;
inline constexpr std::uint8_t PauseGame = 1 << 1;
inline constexpr std::uint8_t AddCameraNode = 1 << 2; // only queued while the overlay is hidden
inline constexpr std::uint8_t PlayTrack = 1 << 3;     // only queued while the overlay is hidden
inline constexpr std::uint8_t StopTrack = 1 << 4;
} // namespace PendingHotkey

// A lock-free queue of key presses with one producer (the window thread) and one consumer (the
// rendering thread). Fixed size: a press that finds it full is dropped, which needs dozens of
// presses within one frame.
class HotkeyHandOff {
public:
    static constexpr std::uint32_t kCapacity = 32; // a power of two

    bool push(std::uint8_t actions) {
        const std::uint32_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) == kCapacity)
            return false;
        slots_[head % kCapacity] = actions;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    bool pop(std::uint8_t& actions) {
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
    std::array<std::uint8_t, kCapacity> slots_{};
    std::atomic<std::uint32_t> head_{0}; // written by the producer only
    std::atomic<std::uint32_t> tail_{0}; // written by the consumer only
};

// The track operations a hotkey can ask for.
enum class TrackAction : std::uint8_t { AddNode, Play, Stop };

using TrackActionRunner = void (*)(ToolContext& ctx, TrackAction action);

// The one place where hotkeys and controller buttons reach the track manager's addNode, play
// and stop.
void RunTrackAction(ToolContext& ctx, TrackAction action);

// Runs the queued presses in order, on the rendering thread. For each press the actions that
// are blocked while a track plays are skipped if one plays as the press is taken up; the track
// operations go to run.
void RunPendingHotkeyActions(ToolContext& ctx, TrackActionRunner run = RunTrackAction);

// ToggleCamera: the first toggle in the process resets the camera to the game camera's place.
void ToggleCameraEnabled(ToolContext& ctx);

} // namespace vantor
