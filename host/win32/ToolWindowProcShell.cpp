#include "host/win32/ToolWindowProcShell.h"

#include "host/Hotkeys.h"

namespace vantor {

namespace {

ToolContext* g_context = nullptr;
OverlayWndProc g_overlay = nullptr;
WNDPROC g_previous = nullptr;

std::intptr_t OverlayHandler(const WindowMessage& m) {
    return g_overlay(static_cast<HWND>(m.window), m.message, m.wParam, m.lParam);
}

// Called by the host's message loop, which need not keep the stack 16-byte aligned.
__attribute__((force_align_arg_pointer)) LRESULT CALLBACK WindowProc(HWND window, UINT message,
                                                                     WPARAM wParam, LPARAM lParam) {
    const WindowMessage m{window, message, wParam, lParam};
    if (ToolWindowProc(*g_context, m, g_overlay ? OverlayHandler : nullptr) ==
        MessageRoute::ConsumedByOverlay)
        return 1;
    return CallWindowProcW(g_previous, window, message, wParam, lParam);
}

} // namespace

void InstallToolWindowProc(ToolContext& ctx, HWND window, OverlayWndProc overlay) {
    if (ctx.state.windowProcInstalled)
        return;
    g_context = &ctx;
    g_overlay = overlay;
    // Known before the switch, since the window thread may deliver a message at once.
    g_previous = reinterpret_cast<WNDPROC>(GetWindowLongW(window, GWL_WNDPROC));
    g_previous = reinterpret_cast<WNDPROC>(
        SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG>(&WindowProc)));
    ctx.state.windowProcInstalled = true;
}

} // namespace vantor
