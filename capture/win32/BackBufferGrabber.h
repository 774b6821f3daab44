#pragma once
// The game's picture of a frame, copied from its device's back buffer into a surface in system
// memory that is kept and used again for every picture of the same size.
#include "capture/TakeCapture.h"

struct IDirect3DDevice9;
struct IDirect3DSurface9;

namespace vantor {

class BackBufferGrabber final : public FrameGrabber {
public:
    BackBufferGrabber() = default;
    ~BackBufferGrabber() override { dropCopies(); }
    BackBufferGrabber(const BackBufferGrabber&) = delete;
    BackBufferGrabber& operator=(const BackBufferGrabber&) = delete;

    // Takes 32-bit back buffers that are not multisampled.
    bool grab(void* device, FramePicture& picture) override;
    void release() override;
    void dropCopies() override;

private:
    IDirect3DDevice9* device_ = nullptr;
    IDirect3DSurface9* copy_ = nullptr;
    unsigned width_ = 0, height_ = 0;
    int format_ = 0;
    bool locked_ = false;
};

} // namespace vantor
