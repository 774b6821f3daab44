#pragma once
// Dear ImGui with no window and no renderer: the font atlas is built, the display is the window's
// size, every frame lasts 1/60 s and the draw data is left alone.
#include "overlay/OverlayBackend.h"

namespace vantor {

class HeadlessOverlayBackend : public OverlayBackend {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    bool init(void* window, IDirect3DDevice9* device, std::int32_t windowWidth,
              std::int32_t windowHeight) override;
    void newFrame() override;
    void render() override {}
    void releaseDeviceObjects() override {}
    void shutdown() override {}
    // The window's size: there is no device.
    PixelSize backBufferSize() const override { return size_; }

private:
    PixelSize size_;
};

} // namespace vantor
