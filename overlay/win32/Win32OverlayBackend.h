#pragma once
// The overlay on the game's window and Direct3D 9 device: the tool's own platform side
// (overlay/OverlayPlatform.h, fed by the window messages recorded for it on the window's thread),
// Dear ImGui's DX9 renderer back-end for the font texture, and the tool's drawing of the frame
// (overlay/win32/Dx9OverlayRenderer.h).
#include "base/WindowMessage.h"
#include "overlay/OverlayBackend.h"
#include "overlay/OverlayInput.h"
#include "overlay/OverlayPlatform.h"
#include "overlay/win32/Dx9OverlayRenderer.h"

namespace vantor {

// Which of the two sides are up, kept with the DLL's process state, so that a teardown undoes
// exactly what an initialisation did.
struct OverlayBackendsUp {
    bool platform = false;
    bool renderer = false;
};

class Win32OverlayBackend final : public OverlayBackend {
public:
    // `input` is what the window procedure records the overlay's messages into.
    Win32OverlayBackend(OverlayBackendsUp& up, OverlayInput& input) : up_(up), input_(input) {}
    bool init(void* window, IDirect3DDevice9* device, std::int32_t windowWidth,
              std::int32_t windowHeight) override;
    void newFrame() override;
    void render() override;
    void releaseDeviceObjects() override;
    void shutdown() override;
    PixelSize backBufferSize() const override { return backBuffer_; }

private:
    OverlayBackendsUp& up_;
    OverlayInput& input_;
    void* window_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    OverlayPlatform platform_;
    Dx9OverlayRenderer renderer_;
    bool objectsReleased_ = false; // since the last newFrame: this frame draws nothing
    PixelSize backBuffer_;
};

// The overlay's part of a window message, on the window's thread (an OverlayMessageRecorder):
// the modifier keys as that thread sees them, a character of a window that is not Unicode in
// UTF-16, and the mouse capture taken and given back. Dear ImGui itself is not touched.
void Win32RecordOverlayMessage(const WindowMessage& message, OverlayInput& input);

} // namespace vantor
