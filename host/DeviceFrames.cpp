#include "host/DeviceFrames.h"

#include "base/Guarded.h"
#include "base/HostMemory.h"
#include "host/FrameDriver.h"

namespace vantor {

namespace {

IDirect3DDevice9* HostDevice() {
    return static_cast<IDirect3DDevice9*>(HostPtr(HostReadPointer(host::kDevice)));
}

} // namespace

void EndSceneStep(ToolContext& ctx, IDirect3DDevice9* device) noexcept {
    DeviceFrames& frames = ctx.frames;
    IDirect3DDevice9* const kept = frames.device;
    if (device != kept) {
        if (kept && device != HostDevice())
            return; // a device of someone else's
        // The host's new device: the overlay lets go of the old one and comes up on this.
        if (kept)
            BeforeDeviceReset(ctx);
        frames.device = device; // presented as the old one was: presentSeen stays
        frames.frameDue = true;
    }
    if (frames.presentSeen && !frames.frameDue)
        return; // a further scene of a frame that has had its step
    frames.frameDue = false;
    RunFrame(ctx, device);
}

void PresentStep(ToolContext& ctx, IDirect3DDevice9* device) noexcept {
    DeviceFrames& frames = ctx.frames;
    if (device != frames.device)
        return;
    frames.presentSeen = true;
    frames.frameDue = true;
}

void ResetStep(ToolContext& ctx, IDirect3DDevice9* device) noexcept {
    if (device == ctx.frames.device)
        BeforeDeviceReset(ctx);
}

} // namespace vantor
