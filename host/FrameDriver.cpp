#include "host/FrameDriver.h"

#include "actions/TimelineActions.h"
#include "actions/ToolActions.h"
#include "base/Guarded.h"
#include "base/HostMemory.h"
#include "host/Hotkeys.h"
#include "materials/MaterialEditor.h"
#include "materials/PaintOverrides.h"
#include "overlay/AboutTab.h"
#include "overlay/Overlay.h"
#include "settings/KeyNames.h"
#include "tweaks/GameTweaks.h"

#include <imgui.h>

#include <mutex>
#include <utility>

namespace vantor {

OverlayRecords OverlayRecordsOf(ToolContext& ctx) {
    return {.overlay = ctx.overlay,
            .state = ctx.state,
            .settings = ctx.settings,
            .settingsFile = ctx.settingsFile,
            .gamepad = ctx.gamepad,
            .camera = ctx.camera,
            .tracks = ctx.tracks,
            .trackFiles = ctx.trackFiles,
            .dof = ctx.dof,
            .materials = ctx.materials,
            .tweaks = ctx.tweaks,
            .platform = *ctx.platform,
            .files = *ctx.fileSystem,
            .host = *ctx.host,
            .shownView = ctx.shownView,
            .capture = ctx.capture};
}

namespace {

// The overlay's first creation, or its first failure, in the start-up log.
void LogOverlayCreation(ToolContext& ctx, bool up) {
    bool& logged = up ? ctx.overlayCreationLogged : ctx.overlayFailureLogged;
    if (logged)
        return;
    logged = true;
    if (up) {
        const std::uint32_t key = ctx.settings.hotkey(HotkeyAction::ToggleUI);
        ctx.log.add("Overlay: made for the game's window of " +
                    std::to_string(ctx.state.windowWidth) + " x " +
                    std::to_string(ctx.state.windowHeight) + "; " +
                    (key ? KeyName(key) + " shows it." : "no key shows it (ToggleUI)."));
    } else {
        ctx.log.add("Overlay: could not be made (the renderer did not start); it is tried again "
                    "at each frame. The hotkeys work without it.");
    }
    ctx.log.flush();
}

} // namespace

void OverlayFrameStep(ToolContext& ctx, IDirect3DDevice9* device) {
    OverlayBackend* backend = ctx.overlaySetup.backend;
    if (!backend)
        return;
    void* window = HostPtr(HostReadPointer(host::kMainWindow));
    const std::lock_guard lock(ctx.overlayLock);
    // A reset that reaches the tool from inside this (a call that pumps the window's messages)
    // must leave the context to it: see BeforeDeviceReset.
    ctx.overlayFrameRunning = true;
    const struct FrameEnd {
        bool& running;
        ~FrameEnd() { running = false; }
    } frameEnd{ctx.overlayFrameRunning};

    if (!ctx.state.overlayInitialised) { // the first frame, and the first after a device reset
        const bool up = InitOverlay(ctx.state, *ctx.platform, *ctx.fileSystem, ctx.overlaySetup,
                                    ctx.settings.UIScale, window, device);
        LogOverlayCreation(ctx, up);
    }
    if (!ctx.state.overlayVisible || !ctx.state.overlayInitialised || ctx.capture.running) {
        ctx.overlayInput.discard();
        return;
    }
    ctx.overlayInput.feed(ImGui::GetIO());
    OverlayRecords records = OverlayRecordsOf(ctx);
    RunOverlayFrame(*backend, records);
    SaveOverlayLayout(ctx.overlaySetup, *ctx.fileSystem);
}

void BeforeDeviceReset(ToolContext& ctx) noexcept {
    RunGuarded([&] {
        if (ctx.overlaySetup.backend) {
            const std::lock_guard lock(ctx.overlayLock);
            // Only this thread can hold the lock while a frame runs: the reset came from inside
            // the frame, which still uses the context. Its device objects go; it ends undrawn.
            if (ctx.overlayFrameRunning)
                ctx.overlaySetup.backend->releaseDeviceObjects();
            else
                ShutdownOverlay(ctx.state, ctx.overlaySetup, *ctx.fileSystem);
        }
    });
}

// After the frame, with the overlay's lock let go: the shell may pump messages while it opens a
// link, and it does so on a thread of its own.
void OpenRequestedLink(ToolContext& ctx) {
    if (!std::exchange(ctx.overlay.linkRequested, false))
        return;
    if (IsOpenableLink(ctx.settings.CommunityLink))
        ctx.platform->openLink(ctx.settings.CommunityLink);
}

// A take being rendered saves the picture the game has drawn, before the overlay would be drawn
// into it, and steps its track itself.
void CaptureStep(ToolContext& ctx, IDirect3DDevice9* device) {
    // Without a way to copy the game's picture the take ends at its first, saying so.
    static struct : FrameGrabber {
        bool grab(void*, FramePicture&) override { return false; }
        void release() override {}
        void dropCopies() override {}
    } noPictures;
    if (!ctx.capture.running)
        return;
    FrameGrabber& grabber = ctx.grabber ? *ctx.grabber : noPictures;
    if (const auto speed =
            CaptureFrameStep(ctx.capture, grabber, device, *ctx.fileSystem, ctx.tracks, ctx.camera,
                             PlaybackFlagsOf(ctx.state), HostFrameTime()))
        SetGameSpeed(*speed);
    if (!ctx.capture.running)
        grabber.dropCopies();
}

void CameraFrameStep(ToolContext& ctx) {
    if (!ctx.state.cameraEnabled)
        return;
    if (ctx.capture.running) {
        // The take has stepped the track.
    } else if (ctx.tracks.playing) {
        if (const auto frame =
                ctx.tracks.advancePlayback(HostFrameTime(), ctx.camera, PlaybackFlagsOf(ctx.state)))
            SetGameSpeed(frame->speed);
    } else if (!ctx.state.overlayVisible) {
        KeyboardStep(ctx.camera, ctx.settings, ctx.keys);
    }
    GamepadStep(ctx.camera, ctx.settings, ctx.gamepad, ctx.state.gamepadInputOff);
}

void MouseLookFrameStep(ToolContext& ctx) {
    ToolState& st = ctx.state;
    Platform& platform = *ctx.platform;
    // The cursor is read only while mouse look runs (under wine each read is a round trip to the
    // display server): the first frame it runs again anchors where the cursor is then, so mouse
    // look never starts with a jump.
    if (!st.cameraEnabled || st.overlayVisible || !ctx.settings.UseMouseToRotate) {
        st.mouseLookRan = false;
        return;
    }
    const Point c = platform.cursorPos();
    // A change of this host byte re-anchors the mouse too: travel made meanwhile does not turn.
    const bool zero = HostRead<std::uint8_t>(host::kMouseAnchorByte) == 0;
    if (!st.mouseLookRan || zero != st.prevHostByteZero) {
        st.mouseAnchor.set(c);
        st.prevHostByteZero = zero;
        st.mouseLookRan = true;
    }
    const Point anchor = st.mouseAnchor.get();
    const std::int32_t dx = static_cast<std::int32_t>(static_cast<std::uint32_t>(anchor.x) -
                                                      static_cast<std::uint32_t>(c.x));
    const std::int32_t dy = static_cast<std::int32_t>(static_cast<std::uint32_t>(anchor.y) -
                                                      static_cast<std::uint32_t>(c.y));
    MouseLookStep(ctx.camera, ctx.settings, static_cast<float>(dx), static_cast<float>(dy));
    st.mouseAnchor.set(c);

    // The cursor is compared with the window's size, not its place on the screen.
    const std::int32_t w = st.windowWidth, h = st.windowHeight;
    if (c.x == 0 || c.x >= w - 1 || c.y == 0 || c.y >= h - 1) {
        const Point centre{w / 2, h / 2};
        platform.setCursorPos(centre.x, centre.y);
        st.mouseAnchor.set(centre);
    }
}

void GamepadPollStep(ToolContext& ctx) {
    GamepadState& pad = ctx.gamepad;
    // Asking for a controller that is not there is slow; an absent one is asked again only a few
    // times a second (its state stays zero meanwhile), a connected one every frame.
    const std::uint32_t now = ctx.platform->tickCountMs();
    if (!pad.connected && pad.polled && now - pad.lastPollMs < kAbsentControllerPollMs) {
        pad.previous = pad.current;
        return;
    }
    pad.polled = true;
    pad.lastPollMs = now;
    pad.previous = pad.current;
    pad.current = XInputState{};
    pad.connected = ctx.platform->xInputGetState(0, pad.current) == kErrorSuccess;
    if (!pad.connected)
        pad.current = XInputState{}; // a failed poll leaves no stale state behind
    if (ctx.state.gamepadInputOff)
        return;
    const std::uint16_t pressed = pad.current.gamepad.buttons & ~pad.previous.gamepad.buttons;
    // In this order, so A and B in one frame play and then stop.
    if (pressed & GamepadButtons::A)
        PlayTrack(ctx.tracks, ctx.camera, ctx.state);
    if (pressed & GamepadButtons::B)
        StopTrack(ctx.tracks, ctx.camera);
    if (pressed & GamepadButtons::X)
        AddCameraNode(ctx.tracks, ctx.camera, ctx.state, ctx.dof);
}

void RunFrame(ToolContext& ctx, IDirect3DDevice9* device) noexcept {
    RunGuarded([&] {
        // First, so that hotkeys change tracks and camera only between frames.
        RunPendingHotkeyActions(ctx);
        // The game may have freed or relinked material records since the last frame: the
        // Materials tab and the paint copy below use only those still in its list.
        DropVanishedMaterials(ctx.materials,
                              {ctx.state.carPaintOverride, ctx.state.wheelPaintOverride});
        // Before the overlay, which a take's pictures do not show.
        CaptureStep(ctx, device);
        // Before mouse look, which needs the window's size.
        OverlayFrameStep(ctx, device);
        // A timeline drag the overlay did not hold this frame has ended: before the camera step,
        // which then sees the camera as it was before the drag.
        EndTimelineFrame(ctx.tracks, ctx.camera, ctx.state);
        CameraFrameStep(ctx);
        MouseLookFrameStep(ctx);
        GamepadPollStep(ctx);
        ApplyPaintOverrides(ctx.state.carPaintOverride, ctx.state.wheelPaintOverride);
        OpenRequestedLink(ctx);
    });
}

} // namespace vantor
