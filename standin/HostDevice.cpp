#include "standin/HostDevice.h"

#include "standin/Recorder.h"

namespace vantor::standin {

bool CreateHostDevice(HostDevice& out, int width, int height) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VantorStandInHost";
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
    RECT r{0, 0, width, height};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    out.window =
        CreateWindowA(wc.lpszClassName, "Stand-in host", WS_OVERLAPPEDWINDOW, 0, 0,
                      r.right - r.left, r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
    if (!out.window)
        return false;
    ShowWindow(out.window, SW_SHOW);

    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!d3d)
        return false;
    D3DPRESENT_PARAMETERS& pp = out.parameters;
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = out.window;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    D3DPRESENT_PARAMETERS copy = pp; // CreateDevice may rewrite it
    return SUCCEEDED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, out.window,
                                       D3DCREATE_SOFTWARE_VERTEXPROCESSING, &copy, &out.device));
}

void PumpMessages() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

bool RenderFrame(HostDevice& d, unsigned frame) {
    IDirect3DDevice9* dev = d.device;
    const D3DCOLOR sky = D3DCOLOR_XRGB(40, 60 + (frame % 64), 110);
    bool ok = SUCCEEDED(dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, sky, 1.0f, 0));
    ok = SUCCEEDED(dev->BeginScene()) && ok;
    Record().inEndScene = true;
    ok = SUCCEEDED(dev->EndScene()) && ok;
    Record().inEndScene = false;
    ok = SUCCEEDED(dev->Present(nullptr, nullptr, nullptr, nullptr)) && ok;
    return ok;
}

} // namespace vantor::standin
