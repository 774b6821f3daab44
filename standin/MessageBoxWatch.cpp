/*
 * A thread-local CBT hook catches each dialog-class window as it is activated. It records the
 * caption, owner, message text, button identifiers and whether the error icon is shown, then posts
 * IDOK so the box closes. Records pile up in a static vector for the rest of the process.
 * WatchMessageBoxes must be called on the thread that will show the boxes.
 */
#include "standin/MessageBoxWatch.h"

#include <windows.h>

namespace vantor::standin {

namespace {

HHOOK hook = nullptr;
std::vector<MessageBoxSeen> seen;

std::string WindowText(HWND w) {
    // Text longer than the buffer is truncated.
    char buffer[1024] = {};
    GetWindowTextA(w, buffer, sizeof buffer);
    return buffer;
}

std::string ClassName(HWND w) {
    char buffer[64] = {};
    GetClassNameA(w, buffer, sizeof buffer);
    return buffer;
}

BOOL CALLBACK InspectChild(HWND child, LPARAM param) {
    auto& box = *reinterpret_cast<MessageBoxSeen*>(param);
    const std::string cls = ClassName(child);
    if (lstrcmpiA(cls.c_str(), "Button") == 0) {
        box.buttons.push_back(GetDlgCtrlID(child));
    } else if (lstrcmpiA(cls.c_str(), "Static") == 0) {
        // The message text is the one static control with identifier 0xFFFF.
        if ((GetDlgCtrlID(child) & 0xFFFF) == 0xFFFF)
            box.text = WindowText(child);
        const auto icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
        // System icons loaded by LoadIcon are shared handles, so comparing handles identifies the
        // error icon.
        if (icon && icon == LoadIconA(nullptr, IDI_ERROR))
            box.errorIcon = true;
    }
    return TRUE;
}

LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        const auto w = reinterpret_cast<HWND>(wParam);
        // "#32770" is the system dialog class that message boxes use.
        if (ClassName(w) == "#32770") {
            MessageBoxSeen box;
            box.caption = WindowText(w);
            box.hasOwner = GetWindow(w, GW_OWNER) != nullptr;
            EnumChildWindows(w, &InspectChild, reinterpret_cast<LPARAM>(&box));
            seen.push_back(box);
            // Posted rather than sent, so the box closes after its activation completes.
            PostMessageA(w, WM_COMMAND, IDOK, 0);
        }
    }
    // The hook is always passed on down the chain.
    return CallNextHookEx(hook, code, wParam, lParam);
}

} // namespace

void WatchMessageBoxes() {
    // Hooks only the calling thread, so no module handle is needed.
    hook = SetWindowsHookExA(WH_CBT, &CbtProc, nullptr, GetCurrentThreadId());
}

void StopWatchingMessageBoxes() {
    if (hook)
        UnhookWindowsHookEx(hook);
    hook = nullptr;
}

const std::vector<MessageBoxSeen>& MessageBoxesSeen() {
    return seen;
}

} // namespace vantor::standin
