#pragma once
// The overlay on the game's window and Direct3D 9 device, through Dear ImGui's Win32 platform and
// DX9 renderer back-ends, and the window messages the overlay sees first.
#include "base/WindowMessage.h"
#include "overlay/Overlay.h"
#include "overlay/OverlayBackend.h"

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
    void shutdown() override;
    PixelSize backBufferSize() const override { return backBuffer_; }

private:
    OverlayBackendsUp& up_;
    PixelSize backBuffer_;
};

// Dear ImGui's handler of a window message: non-zero when the overlay took it. Nothing happens, and
// 0 comes back, while there is no context or its platform back-end is down.
std::intptr_t Win32OverlayMessages(const WindowMessage& message);

} // namespace vantor
