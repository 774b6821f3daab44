#include "host/Hotkeys.h"

#include "actions/ToolActions.h"
#include "base/Guarded.h"

namespace vantor {

namespace {

constexpr std::uintptr_t kEscapeKey = 0x1B;

// The actions a key press fires, in the order they fire, with where they run and what blocks
// them. The overlay test is made on the window thread, after ToggleUI; the track test by the
// frame that runs the action.
struct PressAction {
    HotkeyAction action;
    bool runByTheFrame;
    bool blockedWhilePlaying;
    bool blockedByOverlay;
};

constexpr PressAction kPressActions[] = {
    {HotkeyAction::ToggleUI, false, false, false},
    {HotkeyAction::ToggleCamera, true, true, false},
    {HotkeyAction::PauseGame, true, true, false},
    {HotkeyAction::AddCameraNode, true, true, true},
    {HotkeyAction::PlayTrack, true, true, true},
    {HotkeyAction::StopTrack, true, false, false},
    {HotkeyAction::RenderTrack, true, true, true},
    {HotkeyAction::ToggleMouseInput, false, false, false},
    {HotkeyAction::ToggleHUD, false, false, false},
};

constexpr HotkeyMask MaskOf(bool PressAction::*property) {
    HotkeyMask mask = 0;
    for (const PressAction& p : kPressActions)
        if (p.*property)
            mask |= HotkeyBit(p.action);
    return mask;
}

constexpr HotkeyMask kRunByTheFrame = MaskOf(&PressAction::runByTheFrame);
constexpr HotkeyMask kBlockedWhilePlaying = MaskOf(&PressAction::blockedWhilePlaying);
constexpr HotkeyMask kBlockedByOverlay = MaskOf(&PressAction::blockedByOverlay);

// The actions bound to key that are not already held: a key's automatic repeats find its entry
// set by the first press. A binding of 255 has no entry and fires on every repeat.
HotkeyMask PressedActions(const ToolSettings& settings, const KeyStateTable& keys,
                          std::uintptr_t key) {
    HotkeyMask pressed = 0;
    for (const PressAction& p : kPressActions) {
        const std::uint32_t code = settings.hotkey(p.action);
        if (code == key && (code > 254 || !keys.isHeld(code)))
            pressed |= HotkeyBit(p.action);
    }
    return pressed;
}

void RunAction(ToolContext& ctx, HotkeyAction action) {
    switch (action) {
    case HotkeyAction::ToggleUI:
        ToggleUI(ctx.state, *ctx.platform);
        break;
    case HotkeyAction::ToggleCamera:
        ToggleCamera(ctx.state, ctx.camera);
        break;
    case HotkeyAction::PauseGame:
        PauseGame(ctx.state);
        break;
    case HotkeyAction::AddCameraNode:
        AddCameraNode(ctx.tracks, ctx.camera, ctx.state, ctx.dof);
        break;
    case HotkeyAction::PlayTrack:
        PlayTrack(ctx.tracks, ctx.camera, ctx.state);
        break;
    case HotkeyAction::StopTrack:
        StopTrack(ctx.tracks, ctx.camera);
        break;
    case HotkeyAction::RenderTrack:
        RenderTrack(ctx.capture, ctx.tracks, ctx.camera, ctx.state, ctx.settings, *ctx.platform,
                    *ctx.fileSystem);
        break;
    case HotkeyAction::ToggleMouseInput:
        ToggleMouseInput(ctx.settings, ctx.settingsFile, *ctx.fileSystem);
        break;
    case HotkeyAction::ToggleHUD:
        ToggleHUD();
        break;
    default: // held actions, and those with no effect
        break;
    }
}

} // namespace

void DispatchHotkey(ToolContext& ctx, std::uintptr_t key) {
    if (key == 0 || key > 255)
        return;
    // Every test sees the table as it was before this press: it is written last.
    HotkeyMask pressed = PressedActions(ctx.settings, ctx.keys, key);
    // Escape ends a take being rendered, as StopTrack does.
    if (key == kEscapeKey && ctx.capture.running && !ctx.keys.isHeld(kEscapeKey))
        pressed |= HotkeyBit(HotkeyAction::StopTrack);
    HotkeyMask handedOver = 0;
    for (const PressAction& p : kPressActions) {
        const HotkeyMask bit = HotkeyBit(p.action);
        if (!(pressed & bit))
            continue;
        if (!(bit & kRunByTheFrame))
            RunAction(ctx, p.action);
        else if (!(ctx.state.overlayVisible && (bit & kBlockedByOverlay))) // after ToggleUI
            handedOver |= bit;
    }
    if (handedOver)
        ctx.pendingHotkeys.push(handedOver);
    if (key <= 254)
        ctx.keys.set(static_cast<std::uint32_t>(key), true);
}

void RunPendingHotkeyActions(ToolContext& ctx) {
    HotkeyMask press;
    while (ctx.pendingHotkeys.pop(press)) {
        // One press is taken up as a whole: whether a track plays is decided once, before its
        // StopTrack, as it would have been at the key press.
        if (ctx.tracks.playing)
            press &= ~kBlockedWhilePlaying;
        for (const PressAction& p : kPressActions)
            if (press & HotkeyBit(p.action))
                RunAction(ctx, p.action);
    }
}

void ToolWindowProc(ToolContext& ctx, const WindowMessage& message,
                    OverlayMessageRecorder overlay) noexcept {
    RunGuarded([&] {
        if (ctx.state.overlayVisible && overlay)
            overlay(message, ctx.overlayInput);
        switch (message.message) {
        case kWmKeyDown:
            DispatchHotkey(ctx, message.wParam);
            break;
        case kWmKeyUp:
        case kWmSysKeyUp:
            if (message.wParam >= 1 && message.wParam <= 254)
                ctx.keys.set(static_cast<std::uint32_t>(message.wParam), false);
            break;
        case kWmKillFocus:
            ctx.keys.releaseAll();
            break;
        default:
            break;
        }
    });
}

} // namespace vantor
