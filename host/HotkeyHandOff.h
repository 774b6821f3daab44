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
#include "base/HandOffRing.h"
#include "settings/ToolSettings.h"

#include <cstdint>

namespace vantor {

// A set of hotkey actions, one bit per action.
using HotkeyMask = std::uint32_t;
static_assert(kHotkeyActionCount <= 32, "every action has its bit");

constexpr HotkeyMask HotkeyBit(HotkeyAction action) {
    return HotkeyMask{1} << static_cast<int>(action);
}

// Key presses, each the set of actions it fired, in the order they came. A held key fires once,
// so only presses fill it: 256 of them with no frame between (a game stalled while loading)
// still all run, in order, at the next frame; a press past that is dropped.
using HotkeyHandOff = HandOffRing<HotkeyMask, 256>;

} // namespace vantor
