#pragma once
// Where the overlay meets a window and a renderer. The DLL's back-end (overlay/win32) drives Dear
// ImGui's Win32 platform and Direct3D 9 renderer back-ends; the headless one runs Dear ImGui with
// no window and no renderer, for the native tests and benchmarks. Each acts on the current Dear
// ImGui context.
#include <cstdint>

struct IDirect3DDevice9;

namespace vantor {

// A picture's size in pixels.
struct PixelSize {
    std::int32_t width = 0, height = 0;
};

class OverlayBackend {
public:
    virtual ~OverlayBackend() = default;
    // Starts serving the window (of the given size) and drawing with the device. False when either
    // part could not start; whatever did start is stopped again.
    virtual bool init(void* window, IDirect3DDevice9* device, std::int32_t windowWidth,
                      std::int32_t windowHeight) = 0;
    // Before ImGui::NewFrame: input, display size, time, device objects.
    virtual void newFrame() = 0;
    // After ImGui::Render: draws the frame's draw data.
    virtual void render() = 0;
    // A device reset that comes while a frame is being drawn: only the renderer's device objects
    // go, and the context stays with the frame, which then draws nothing; the next newFrame makes
    // them again.
    virtual void releaseDeviceObjects() = 0;
    // Releases what init made, device objects included; the context itself stays.
    virtual void shutdown() = 0;
    // The device's back buffer, which the overlay is drawn into pixel for pixel, as init found
    // it (a device reset brings the overlay down and up again); 0 x 0 before.
    virtual PixelSize backBufferSize() const = 0;
};

} // namespace vantor
