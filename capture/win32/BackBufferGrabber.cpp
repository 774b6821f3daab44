/*
 * Copies a D3D9 device's back buffer into a system-memory surface and locks it for reading. The
 * surface is kept across grabs and recreated only when the device, size or format changes. grab
 * always releases the previous lock first.
 */
#include "capture/win32/BackBufferGrabber.h"

#include <d3d9.h>

namespace vantor {

bool BackBufferGrabber::grab(void* d, FramePicture& picture) {
    auto* device = static_cast<IDirect3DDevice9*>(d);
    release();
    if (!device)
        return false;
    IDirect3DSurface9* back = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)))
        return false;
    D3DSURFACE_DESC desc{};
    // Only unmultisampled 32-bit back buffers are accepted, matching the blue, green, red, x
    // layout FramePicture describes.
    bool ok = SUCCEEDED(back->GetDesc(&desc)) &&
              (desc.Format == D3DFMT_X8R8G8B8 || desc.Format == D3DFMT_A8R8G8B8) &&
              desc.MultiSampleType == D3DMULTISAMPLE_NONE;
    // A new device or size needs a new copy; otherwise the one kept is used again.
    if (ok && (!copy_ || device != device_ || desc.Width != width_ || desc.Height != height_ ||
               static_cast<int>(desc.Format) != format_)) {
        dropCopies();
        ok = SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                           D3DPOOL_SYSTEMMEM, &copy_, nullptr));
        if (ok) {
            device_ = device;
            width_ = desc.Width;
            height_ = desc.Height;
            format_ = static_cast<int>(desc.Format);
        }
    }
    ok = ok && SUCCEEDED(device->GetRenderTargetData(back, copy_));
    // The back buffer reference is released on every path once GetBackBuffer has succeeded.
    back->Release();
    D3DLOCKED_RECT rect{};
    if (!ok || FAILED(copy_->LockRect(&rect, nullptr, D3DLOCK_READONLY)))
        return false;
    // locked_ lets release unlock only while a lock is actually held, so repeated release calls do
    // nothing.
    locked_ = true;
    picture = {static_cast<const std::uint8_t*>(rect.pBits), static_cast<int>(width_),
               static_cast<int>(height_), static_cast<int>(rect.Pitch)};
    return true;
}

void BackBufferGrabber::release() {
    if (locked_ && copy_)
        copy_->UnlockRect();
    locked_ = false;
}

void BackBufferGrabber::dropCopies() {
    release();
    if (copy_)
        copy_->Release();
    copy_ = nullptr;
    device_ = nullptr;
}

} // namespace vantor
