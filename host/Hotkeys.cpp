#include "host/Hotkeys.h"

#include "host/HostMemory.h"
#include "settings/SettingsFile.h"

namespace vantor {

namespace {

// Bound to key and not already held: a key's automatic repeats find its entry set by the first
// press. A binding of 255 has no entry and fires on every repeat.
bool Pressed(const ToolContext& ctx, HotkeyAction action, std::uintptr_t key) {
    const std::uint32_t code = ctx.settings.hotkey(action);
    return code == key && (code > 254 || !ctx.keys.isHeld(code));
}

void ToggleOverlay(ToolContext& ctx) {
    ToolState& st = ctx.state;
    const bool shown = !st.overlayVisible;
    st.overlayVisible = shown;
    HostWrite<std::uint8_t>(host::kOverlayHiddenByte, shown ? 0 : 1);
    ctx.platform->showCursor(shown);
    if (shown && st.cameraEnabled) {
        const Point p = st.overlayCursorPos.get();
        ctx.platform->setCursorPos(p.x, p.y);
    }
}

} // namespace

void DispatchHotkey(ToolContext& ctx, std::uintptr_t key) {
    if (key == 0 || key > 255)
        return;
    const auto pressed = [&](HotkeyAction a) { return Pressed(ctx, a, key); };

    if (pressed(HotkeyAction::ToggleUI))
        ToggleOverlay(ctx);

    // Handed to the next frame (see HotkeyHandOff.h), which also makes the "no track playing"
    // test; the overlay test is made here, on the thread that toggles the overlay.
    std::uint8_t pending = 0;
    if (pressed(HotkeyAction::ToggleCamera))
        pending |= PendingHotkey::ToggleCamera;
    if (pressed(HotkeyAction::PauseGame))
        pending |= PendingHotkey::PauseGame;
    if (!ctx.state.overlayVisible) { // as it is after ToggleUI
        if (pressed(HotkeyAction::AddCameraNode))
            pending |= PendingHotkey::AddCameraNode;
        if (pressed(HotkeyAction::PlayTrack))
            pending |= PendingHotkey::PlayTrack;
    }
    if (pressed(HotkeyAction::StopTrack))
        pending |= PendingHotkey::StopTrack;
    if (pending)
        ctx.pendingHotkeys.push(pending);

    if (pressed(HotkeyAction::ToggleMouseInput)) {
        ctx.settings.UseMouseToRotate = !ctx.settings.UseMouseToRotate;
        SaveUseMouseToRotate(ctx.settings, ctx.settingsFile, *ctx.platform);
    }
    if (pressed(HotkeyAction::ToggleHUD))
        HostWrite<std::uint8_t>(host::kDrawHud, HostRead<std::uint8_t>(host::kDrawHud) ^ 1u);

    // Last, so every test above saw the table as it was before this press.
    if (key <= 254)
        ctx.keys.set(static_cast<std::uint32_t>(key), true);
}

MessageRoute ToolWindowProc(ToolContext& ctx, const WindowMessage& message,
                            OverlayMessageHandler overlay) {
    if (ctx.state.overlayVisible && overlay && overlay(message) != 0)
        return MessageRoute::ConsumedByOverlay;
    if (message.message == kWmKeyDown)
        DispatchHotkey(ctx, message.wParam);
    else if (message.message == kWmKeyUp && message.wParam >= 1 && message.wParam <= 254)
        ctx.keys.set(static_cast<std::uint32_t>(message.wParam), false);
    return MessageRoute::PassOn;
}

} // namespace vantor
