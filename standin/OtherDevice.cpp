/*
 * Keeps a second Direct3D 9 device on a hidden popup window and draws one cleared frame at a time.
 * A frame's Present runs only at the start of the next draw, so the back buffer still holds the
 * last frame when picture reads it. presentPending_ says a frame has been drawn, and read_ limits
 * the back-buffer copy to one per draw; release clears both.
 */
#include "standin/OtherDevice.h"

namespace vantor::standin {

bool OtherDevice::create(std::string& error) {
    if (exists())
        return true;
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VantorStandInOther";
    RegisterClassW(&wc); // fails harmlessly the second time
    const HWND window = CreateWindowW(wc.lpszClassName, L"Other device", WS_POPUP, 0, 0, kSize,
                                      kSize, nullptr, nullptr, wc.hInstance, nullptr);
    if (!window || !CreateDevice(window, kSize, kSize, device_)) {
        error = "cannot create the second device";
        if (window)
            DestroyWindow(window);
        // Back to an empty HostDevice so exists() stays false and a later create tries again from
        // the start.
        device_ = HostDevice{};
        return false;
    }
    return true;
}

void OtherDevice::release() {
    if (device_.device)
        device_.device->Release();
    if (device_.window)
        DestroyWindow(device_.window);
    device_ = HostDevice{};
    presentPending_ = read_ = false;
}

bool OtherDevice::draw() {
    IDirect3DDevice9* d = device_.device;
    if (!d)
        return true;
    if (presentPending_)
        d->Present(nullptr, nullptr, nullptr, nullptr);
    bool ok = SUCCEEDED(d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kColour, 1, 0));
    // Each step runs even when an earlier one failed, and ok stays false once any of them has
    // failed.
    ok = SUCCEEDED(d->BeginScene()) && ok;
    ok = SUCCEEDED(d->EndScene()) && ok;
    presentPending_ = true;
    read_ = false;
    return ok;
}

bool OtherDevice::picture(const Picture*& out, std::string& error) {
    if (!presentPending_) {
        error = "the second device has drawn nothing";
        return false;
    }
    if (!read_ && !ReadBackBuffer(device_.device, picture_, error))
        return false;
    read_ = true;
    out = &picture_;
    return true;
}

} // namespace vantor::standin
