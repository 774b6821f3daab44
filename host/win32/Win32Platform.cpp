/*
 * Implements the Platform interface with direct Win32 and XInput calls and converts each result
 * into the tool's own types. libraryPath finds this module through an address inside it and reads
 * its name into a wide buffer that grows as needed. openLink converts the link to UTF-16 in a heap
 * block and hands it to a detached thread, which initialises COM and calls ShellExecuteW, so the
 * caller never waits on the shell.
 */
#include "host/win32/Win32Platform.h"

#include "base/win32/Win32FileSystem.h"
#include "host/win32/ToolWindowProcShell.h"

#include <windows.h>
#include <xinput.h>

#include <objbase.h>
#include <shellapi.h> // needs windows.h first

#include <memory>
#include <vector>

namespace vantor {

// The fields are copied one by one below; the size check catches a mirror whose layout has
// drifted.
static_assert(sizeof(XINPUT_STATE) == sizeof(XInputState));

namespace {
// Any address inside this library names the module that holds the tool's code.
void DllMarker() {}
} // namespace

Point Win32Platform::cursorPos() {
    POINT p{};
    GetCursorPos(&p);
    return {static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y)};
}

void Win32Platform::setCursorPos(int x, int y) {
    SetCursorPos(x, y);
}

// Returns the system's display counter after the change; the cursor is shown while that counter is
// zero or more.
int Win32Platform::showCursor(bool show) {
    return ShowCursor(show ? TRUE : FALSE);
}

std::uint32_t Win32Platform::xInputGetState(std::uint32_t user, XInputState& out) {
    XINPUT_STATE s{};
    // `out` is filled from the zeroed `s` whatever `r` is, so the caller must check `r` before
    // trusting the pad data.
    const DWORD r = XInputGetState(user, &s);
    out.packetNumber = s.dwPacketNumber;
    out.gamepad = {s.Gamepad.wButtons, s.Gamepad.bLeftTrigger, s.Gamepad.bRightTrigger,
                   s.Gamepad.sThumbLX, s.Gamepad.sThumbLY,     s.Gamepad.sThumbRX,
                   s.Gamepad.sThumbRY};
    return r;
}

// Milliseconds since boot, wrapping after about 49.7 days.
std::uint32_t Win32Platform::tickCountMs() {
    return GetTickCount();
}

std::string Win32Platform::libraryPath() {
    HMODULE self = nullptr;
    // The reference count is left unchanged, so no FreeLibrary is owed. If the call fails, `self`
    // stays null and the name read below is the game executable's.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&DllMarker), &self);
    // Wide, so that a folder named in any language is found; grows past MAX_PATH rather than
    // forming a path from a truncated name.
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD got = GetModuleFileNameW(self, name.data(), static_cast<DWORD>(name.size()));
        // When the buffer is too small, the name is truncated and the full size is returned, so
        // got < size means the whole name fit. For example, a 300-character path fails at 260 and
        // fits after doubling to 520.
        if (got < name.size()) {
            std::string path;
            return Utf8FromWide({name.data(), got}, path) ? path : std::string();
        }
        // Doubling from 260 reaches 33280 after seven steps. A name still truncated there gives an
        // empty path.
        if (name.size() >= 32768)
            return std::string();
        name.resize(name.size() * 2);
    }
}

bool Win32Platform::windowRect(void* window, WindowRect& out) {
    RECT r{};
    if (!GetWindowRect(static_cast<HWND>(window), &r))
        return false;
    out = {static_cast<std::int32_t>(r.left), static_cast<std::int32_t>(r.top),
           static_cast<std::int32_t>(r.right), static_cast<std::int32_t>(r.bottom)};
    return true;
}

// A path that is not valid UTF-8 creates nothing. A failure such as an existing directory is
// ignored.
void Win32Platform::createDirectory(const char* path) {
    std::wstring wide;
    if (WideFromUtf8(path, wide))
        CreateDirectoryW(wide.c_str(), nullptr);
}

void Win32Platform::replaceWindowProc(void* window) {
    InstallToolWindowProc(window);
}

bool LinkToWide(std::string_view link, wchar_t* out, std::size_t capacity) {
    // A capacity under 2 has no room for one unit plus the terminator.
    if (link.empty() || capacity < 2 || link.size() > kMaxLinkLength)
        return false;
    const int bytes = static_cast<int>(link.size());
    // One unit is kept back for the NUL. With a capacity of kMaxLinkLength + 1, room is
    // kMaxLinkLength.
    const int room =
        static_cast<int>(capacity - 1 < kMaxLinkLength ? capacity - 1 : kMaxLinkLength);
    int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, link.data(), bytes, out, room);
    // MB_ERR_INVALID_CHARS turns malformed UTF-8 into this error. Any other failure, such as a
    // result too long for `room`, skips the code-page retry.
    if (units == 0 && GetLastError() == ERROR_NO_UNICODE_TRANSLATION)
        units = MultiByteToWideChar(CP_ACP, 0, link.data(), bytes, out, room);
    if (units <= 0)
        return false;
    // `units` is at most `room`, which is at most capacity - 1, so the terminator stays inside
    // `out`.
    out[units] = L'\0';
    return true;
}

namespace {

struct LinkToOpen {
    wchar_t wide[kMaxLinkLength + 1];
};

// The shell may use COM (a single-threaded apartment, as its documentation asks) and pump
// messages while it finds the browser; on a thread of its own, nobody waits for it.
DWORD WINAPI OpenLinkThread(void* parameter) {
    // Takes the block that openLink released and frees it on return.
    const std::unique_ptr<LinkToOpen> link(static_cast<LinkToOpen*>(parameter));
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    ShellExecuteW(nullptr, nullptr, link->wide, nullptr, nullptr, SW_SHOW);
    // S_FALSE counts as success and also needs its balancing call.
    if (SUCCEEDED(com))
        CoUninitialize();
    return 0;
}

} // namespace

void Win32Platform::openLink(std::string_view link) {
    auto open = std::make_unique<LinkToOpen>();
    if (!LinkToWide(link, open->wide, kMaxLinkLength + 1))
        return;
    // If the thread cannot be made, `open` still owns the block and frees it here.
    if (HANDLE thread = CreateThread(nullptr, 0, &OpenLinkThread, open.get(), 0, nullptr)) {
        open.release(); // the thread's now
        CloseHandle(thread);
    }
}

} // namespace vantor
