#pragma once
// The host's window and Direct3D 9 device.
#include <windows.h>

#include <d3d9.h>

namespace vantor::standin {

struct HostDevice {
    HWND window = nullptr;
    IDirect3DDevice9* device = nullptr;
    D3DPRESENT_PARAMETERS parameters{};
};

bool CreateHostDevice(HostDevice& out, int width, int height);
void PumpMessages();

// Clear, BeginScene, EndScene (noted in the recorder while it runs) and Present. Returns
// whether every call succeeded.
bool RenderFrame(HostDevice& d, unsigned frame);

} // namespace vantor::standin
