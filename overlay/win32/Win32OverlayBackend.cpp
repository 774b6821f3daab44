/*
 * Connects the overlay to a Win32 window and a Direct3D 9 device. init starts the tool's platform
 * side with window queries, then Dear ImGui's DX9 back-end, records which came up in the shared
 * up_ flags and undoes a partial start through shutdown. Each frame, newFrame feeds the platform
 * from the recorded input, and render draws through the tool's renderer unless device objects were
 * released since. Win32RecordOverlayMessage runs on the window's thread and only stores into
 * OverlayInput, besides taking or releasing the mouse capture.
 */
#include "overlay/win32/Win32OverlayBackend.h"

#include <windows.h>

#include <d3d9.h>
#include <imgui.h>
#include <imgui_impl_dx9.h>

namespace vantor {

namespace {

bool IsDown(int key) {
    // GetKeyState's high bit is set while the key is down, as of the message being handled on this
    // thread, not the live hardware state.
    return (GetKeyState(key) & 0x8000) != 0;
}

HeldModifiers HeldNow() {
    HeldModifiers m;
    m.ctrl = IsDown(VK_CONTROL);
    m.shift = IsDown(VK_SHIFT);
    m.alt = IsDown(VK_MENU);
    m.super = IsDown(VK_LWIN) || IsDown(VK_RWIN);
    m.leftShift = IsDown(VK_LSHIFT);
    m.rightShift = IsDown(VK_RSHIFT);
    m.leftCtrl = IsDown(VK_LCONTROL);
    m.rightCtrl = IsDown(VK_RCONTROL);
    m.leftAlt = IsDown(VK_LMENU);
    m.rightAlt = IsDown(VK_RMENU);
    return m;
}

// A byte character of a window that is not Unicode, in the code page of this thread's keyboard
// layout.
std::uintptr_t CharacterUnit(std::uintptr_t byte) {
    // The keyboard layout's low word is its language, whose default ANSI code page is asked for as
    // a number; if the query fails, the system ANSI code page is used.
    UINT codePage = CP_ACP;
    const LCID locale = MAKELCID(LOWORD(GetKeyboardLayout(0)), SORT_DEFAULT);
    if (GetLocaleInfoA(locale, LOCALE_RETURN_NUMBER | LOCALE_IDEFAULTANSICODEPAGE,
                       reinterpret_cast<LPSTR>(&codePage), sizeof codePage) == 0)
        codePage = CP_ACP;
    const char c = static_cast<char>(byte);
    wchar_t unit = 0;
    // One byte in, at most one UTF-16 unit out; when conversion fails, unit stays 0 and 0 is
    // returned.
    MultiByteToWideChar(codePage, MB_PRECOMPOSED, &c, 1, &unit, 1);
    return unit;
}

class WindowQueries final : public OverlayWindowQueries {
public:
    explicit WindowQueries(void* window) : window_(static_cast<HWND>(window)) {}
    bool clientSize(PixelSize& out) override {
        RECT r{};
        if (!GetClientRect(window_, &r))
            return false;
        out = {r.right - r.left, r.bottom - r.top};
        return true;
    }
    bool cursorInWindow(Point& out) override {
        POINT p{};
        // The cursor counts only while the game's window is in the foreground; it is then given in
        // client coordinates and may lie outside the client area.
        if (GetForegroundWindow() != window_ || !GetCursorPos(&p) || !ScreenToClient(window_, &p))
            return false;
        out = {p.x, p.y};
        return true;
    }
    bool keyDown(int virtualKey) override { return IsDown(virtualKey); }
    std::int64_t ticks() override {
        LARGE_INTEGER t{};
        QueryPerformanceCounter(&t);
        return t.QuadPart;
    }
    std::int64_t ticksPerSecond() override {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }

private:
    HWND window_;
};

} // namespace

bool Win32OverlayBackend::init(void* window, IDirect3DDevice9* device, std::int32_t, std::int32_t) {
    window_ = window;
    // The renderer needs the platform side, so a null window leaves both down.
    up_.platform = window != nullptr;
    if (up_.platform) {
        WindowQueries queries(window);
        ImGui::GetMainViewport()->PlatformHandleRaw = window;
        platform_.start(ImGui::GetIO(), queries);
    }
    // ImGui_ImplDX9_Init runs only with a window and a device, so up_.renderer is true only when
    // it ran and succeeded.
    up_.renderer = up_.platform && device && ImGui_ImplDX9_Init(device);
    device_ = up_.renderer ? device : nullptr;
    objectsReleased_ = false;
    if (up_.renderer) {
        // Reset first so a failed back-buffer query leaves the default size rather than the
        // previous device's.
        backBuffer_ = {};
        IDirect3DSurface9* surface = nullptr;
        if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface)) && surface) {
            D3DSURFACE_DESC desc{};
            if (SUCCEEDED(surface->GetDesc(&desc)))
                backBuffer_ = {static_cast<std::int32_t>(desc.Width),
                               static_cast<std::int32_t>(desc.Height)};
            surface->Release();
        }
        return true;
    }
    // Undoes whichever side did come up; up_ then reads all false.
    shutdown();
    return false;
}

void Win32OverlayBackend::newFrame() {
    // A frame started after releaseDeviceObjects draws again; the DX9 back-end makes its objects
    // again in the next call.
    objectsReleased_ = false;
    ImGui_ImplDX9_NewFrame(); // makes the font texture when missing
    WindowQueries queries(window_);
    platform_.newFrame(ImGui::GetIO(), queries, input_);
}

void Win32OverlayBackend::render() {
    const ImDrawData* data = ImGui::GetDrawData();
    // Between releaseDeviceObjects and the next newFrame the device objects are gone, so nothing
    // is drawn.
    if (!objectsReleased_ && data)
        renderer_.render(device_, *data);
}

void Win32OverlayBackend::releaseDeviceObjects() {
    renderer_.release();
    // Invalidated only when the back-end was initialised, matching what init brought up.
    if (up_.renderer)
        ImGui_ImplDX9_InvalidateDeviceObjects();
    objectsReleased_ = true;
}

void Win32OverlayBackend::shutdown() {
    renderer_.release();
    device_ = nullptr;
    if (up_.renderer)
        ImGui_ImplDX9_Shutdown(); // releases the font texture and the device
    if (up_.platform)
        platform_.stop(ImGui::GetIO());
    // Clears both flags so a second shutdown or a later init starts from nothing up.
    up_ = {};
}

void Win32RecordOverlayMessage(const WindowMessage& m, OverlayInput& input) {
    const auto window = static_cast<HWND>(m.window);
    WindowMessage message = m;
    HeldModifiers modifiers;
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        modifiers = HeldNow(); // the thread's key state as of this message
        break;
    case WM_CHAR:
        // A window that is not Unicode gets WM_CHAR as one code-page byte; it is converted here,
        // on the window's thread, because the keyboard layout read is this thread's.
        if (!IsWindowUnicode(window))
            message.wParam = CharacterUnit(m.wParam);
        break;
    default:
        break;
    }
    // The capture is the window thread's: it brings the release of a button to the window even
    // when the cursor has left it.
    switch (input.record(message, modifiers)) {
    case MouseCapture::Take:
        // Take does not override a capture that a window of this thread already holds.
        if (!GetCapture())
            SetCapture(window);
        break;
    case MouseCapture::Release:
        // Only a capture this window holds is released, so another window's capture is left alone.
        if (GetCapture() == window)
            ReleaseCapture();
        break;
    case MouseCapture::Keep:
        break;
    }
}

} // namespace vantor
