#pragma once
// The overlay on the game's window and Direct3D 9 device, through Dear ImGui's Win32 platform and
// DX9 renderer back-ends, and the window messages recorded for it on the window's thread.
#include "base/WindowMessage.h"
#include "overlay/OverlayBackend.h"
#include "overlay/OverlayInput.h"

namespace vantor {

// Which of the two back-ends are up, kept with the DLL's process state, so that a teardown undoes
// exactly what an initialisation did.
struct OverlayBackendsUp {
    bool platform = false;
    bool renderer = false;
};

class Win32OverlayBackend final : public OverlayBackend {
public:
    explicit constexpr Win32OverlayBackend(OverlayBackendsUp& up) : up_(up) {}
    bool init(void* window, IDirect3DDevice9* device, std::int32_t windowWidth,
              std::int32_t windowHeight) override;
    void newFrame() override;
    void render() override;
    void releaseDeviceObjects() override;
    void shutdown() override;
    PixelSize backBufferSize() const override { return backBuffer_; }

private:
    OverlayBackendsUp& up_;
    bool objectsReleased_ = false; // since the last newFrame: this frame draws nothing
    PixelSize backBuffer_;
};

// The overlay's part of a window message, on the window's thread (an OverlayMessageRecorder):
// the modifier keys as that thread sees them, a character of a window that is not Unicode in
// UTF-16, and the mouse capture taken and given back. Dear ImGui itself is not touched.
void Win32RecordOverlayMessage(const WindowMessage& message, OverlayInput& input);

} // namespace vantor
