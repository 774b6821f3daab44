#include "standin/HostDevice.h"

namespace vantor::standin {

namespace {

// Shared by GameWindowProc and Messages; its counts only grow.
WindowLog windowLog;

LRESULT CALLBACK GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowLog& log = windowLog;
    switch (message) {
    // Key, character and left-button messages are logged and answered with 0, so DefWindowProcW
    // never sees them; all others go to it.
    case WM_KEYDOWN:
    case WM_KEYUP:
        ++(message == WM_KEYDOWN ? log.keyDowns : log.keyUps);
        log.lastKey = static_cast<std::uint32_t>(wParam);
        log.lastKeyFlags = static_cast<std::uint32_t>(lParam);
        return 0;
    case WM_CHAR:
        ++log.chars;
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        ++(message == WM_MOUSEMOVE     ? log.mouseMoves
           : message == WM_LBUTTONDOWN ? log.leftDowns
                                       : log.leftUps);
        // Cast through short so positions left of or above the client area stay negative.
        log.mouseX = static_cast<short>(LOWORD(lParam));
        log.mouseY = static_cast<short>(HIWORD(lParam));
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

bool CreateHostDevice(HostDevice& out, int width, int height) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = GameWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VantorStandInHost";
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    RegisterClassW(&wc);
    out.window = CreateWindowW(wc.lpszClassName, L"Stand-in host", WS_POPUP, 0, 0, width, height,
                               nullptr, nullptr, wc.hInstance, nullptr);
    if (!out.window)
        return false;
    ShowWindow(out.window, SW_SHOW);
    // Foreground and focus, so keyboard messages go to this window.
    SetForegroundWindow(out.window);
    SetFocus(out.window);
    return CreateDevice(out.window, width, height, out);
}

bool CreateDevice(HWND window, int width, int height, HostDevice& out) {
    // Made on the first call and kept; if it fails it stays null and every later call returns
    // false.
    static IDirect3D9* const d3d = Direct3DCreate9(D3D_SDK_VERSION); // for the process's life
    if (!d3d)
        return false;
    out.window = window;
    D3DPRESENT_PARAMETERS& pp = out.parameters;
    // Clears every field before filling, so nothing from an earlier device carries over.
    pp = D3DPRESENT_PARAMETERS{};
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    D3DPRESENT_PARAMETERS copy = pp; // CreateDevice may rewrite it
    out.device = nullptr;
    return SUCCEEDED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                       D3DCREATE_SOFTWARE_VERTEXPROCESSING, &copy, &out.device));
}

HRESULT ResetHostDevice(HostDevice& d, int width, int height) {
    if (width > 0 && height > 0) {
        // Resizes without changing z-order or activation; a zero or negative size keeps both
        // window and back buffer as they are.
        SetWindowPos(d.window, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        d.parameters.BackBufferWidth = width;
        d.parameters.BackBufferHeight = height;
    }
    // A copy, as in CreateDevice, so d.parameters keeps the values asked for.
    D3DPRESENT_PARAMETERS pp = d.parameters;
    return d.device->Reset(&pp);
}

void PumpMessages() {
    MSG m;
    // Drains the queue without waiting, dispatching each message to its window procedure.
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

const WindowLog& Messages() {
    return windowLog;
}

} // namespace vantor::standin
