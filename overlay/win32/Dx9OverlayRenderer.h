#pragma once
// The overlay's draw lists on the game's Direct3D 9 device, as Dear ImGui's DX9 back-end draws
// them (same vertex format, states, projection and scissors; its font texture), with two
// differences that matter under wine: the device's state is saved in one state block kept from
// frame to frame instead of one made each frame, and a buffer whose content did not change since
// the last frame is not locked and filled again (overlay/DrawDataUpload.h).
#include "overlay/DrawDataUpload.h"

struct IDirect3DDevice9;
struct IDirect3DVertexBuffer9;
struct IDirect3DIndexBuffer9;
struct IDirect3DStateBlock9;
struct ImDrawData;

namespace vantor {

class Dx9OverlayRenderer {
public:
    void render(IDirect3DDevice9* device, const ImDrawData& data);
    // Before a device reset or shutdown: the buffers and the state block go; the next frame
    // makes them again.
    void release();

private:
    bool prepare(IDirect3DDevice9* device, const ImDrawData& data);

    IDirect3DVertexBuffer9* vertices_ = nullptr;
    IDirect3DIndexBuffer9* indices_ = nullptr;
    IDirect3DStateBlock9* saved_ = nullptr;
    int vertexCapacity_ = 0, indexCapacity_ = 0;
    DrawDataUpload upload_;
};

} // namespace vantor
