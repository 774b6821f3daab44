#pragma once
// Which Direct3D calls are the tool's: the one device it draws on, and the one EndScene of each
// presented frame that runs its frame.
//
// The detours sit on code that every device of the process shares, and the game, or another tool
// in the process, may call EndScene more than once a frame or on a device of its own. The host
// keeps no frame counter, and its frame time (0xA99A5C) is the same value frame after frame, so
// neither tells one frame from the next; a Present of the tool's device does. The frame runs at
// the first EndScene of that device after its last Present: one step per presented frame, however
// many scenes the game ends. Until a first Present is seen (a game that presents through a swap
// chain of its own would show none) every EndScene of the device runs the frame, as before.
#include "base/Shared.h"

struct IDirect3DDevice9;

namespace vantor {

struct ToolContext;

struct DeviceFrames {
    // The device the overlay draws on: the one found at start-up, or the one the host has made in
    // its place. Read by the detours on whichever thread calls them.
    Shared<IDirect3DDevice9*> device;
    // The device's own rendering thread only.
    bool presentSeen = false; // a Present of the device has been seen
    bool frameDue = true;     // no frame has run since the last Present
};

// The host's EndScene of `device` is about to run. Runs the tool's frame when this is the first
// EndScene of the tool's device since its last Present; does nothing for another device, unless
// the host's device pointer (0xAB0ABC) now names it: then the host has released its device and
// made this one, and the overlay is torn down (its back-end lets go of the old device) and brought
// up again on this one by the frame. Lets no exception out.
void EndSceneStep(ToolContext& ctx, IDirect3DDevice9* device) noexcept;

// The host's Present of `device` is about to run: the next EndScene of the tool's device begins a
// frame.
void PresentStep(ToolContext& ctx, IDirect3DDevice9* device) noexcept;

// The host's Reset of `device` is about to run: the overlay is torn down when it is the tool's
// device; another device's reset is none of the tool's business. Lets no exception out.
void ResetStep(ToolContext& ctx, IDirect3DDevice9* device) noexcept;

} // namespace vantor
