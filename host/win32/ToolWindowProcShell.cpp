#include "host/win32/ToolWindowProcShell.h"

#include "host/Hotkeys.h"
#include "host/win32/ToolInstance.h"

#include <windows.h>

namespace vantor {

namespace {

// Called by the host's message loop, which need not keep the stack 16-byte aligned.
__attribute__((force_align_arg_pointer)) LRESULT CALLBACK WindowProc(HWND window, UINT message,
                                                                     WPARAM wParam, LPARAM lParam) {
    const ToolInstance& instance = Instance();
    // ToolWindowProc lets no exception out, and the host gets every message.
    if (instance.context)
        ToolWindowProc(*instance.context, {window, message, wParam, lParam},
                       instance.overlayMessages);
    return CallWindowProcW(instance.previousWindowProc, window, message, wParam, lParam);
}

} // namespace

void InstallToolWindowProc(void* window) {
    ToolInstance& instance = Instance();
    const auto hwnd = static_cast<HWND>(window);
    // Known before the switch, since the window thread may deliver a message at once.
    instance.previousWindowProc = reinterpret_cast<WNDPROC>(GetWindowLongW(hwnd, GWL_WNDPROC));
    instance.previousWindowProc = reinterpret_cast<WNDPROC>(
        SetWindowLongW(hwnd, GWL_WNDPROC, reinterpret_cast<LONG>(&WindowProc)));
}

} // namespace vantor
