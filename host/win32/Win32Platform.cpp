#include "host/win32/Win32Platform.h"

#include <windows.h>
#include <xinput.h>

namespace vantor {

static_assert(sizeof(XINPUT_STATE) == sizeof(XInputState));

Point Win32Platform::cursorPos() {
    POINT p{};
    GetCursorPos(&p);
    return {static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y)};
}

void Win32Platform::setCursorPos(int x, int y) {
    SetCursorPos(x, y);
}

int Win32Platform::showCursor(bool show) {
    return ShowCursor(show ? TRUE : FALSE);
}

std::uint32_t Win32Platform::xInputGetState(std::uint32_t user, XInputState& out) {
    XINPUT_STATE s{};
    const DWORD r = XInputGetState(user, &s);
    out.packetNumber = s.dwPacketNumber;
    out.gamepad = {s.Gamepad.wButtons, s.Gamepad.bLeftTrigger, s.Gamepad.bRightTrigger,
                   s.Gamepad.sThumbLX, s.Gamepad.sThumbLY,     s.Gamepad.sThumbRX,
                   s.Gamepad.sThumbRY};
    return r;
}

} // namespace vantor
