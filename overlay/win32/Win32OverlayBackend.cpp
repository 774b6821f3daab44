#include "overlay/win32/Win32OverlayBackend.h"

#include <windows.h>

#include <d3d9.h>
#include <imgui.h>
#include <imgui_impl_dx9.h>
#include <imgui_impl_win32.h>

extern IMGUI_IMPL_API LRESULT ImGui_ImplWin32_WndProcHandler(HWND window, UINT message,
                                                             WPARAM wParam, LPARAM lParam);

namespace vantor {

bool Win32OverlayBackend::init(void* window, IDirect3DDevice9* device, std::int32_t, std::int32_t) {
    // The platform back-end measures the window itself every frame.
    up_.platform = window && ImGui_ImplWin32_Init(window);
    up_.renderer = up_.platform && device && ImGui_ImplDX9_Init(device);
    if (up_.renderer) {
        backBuffer_ = {};
        IDirect3DSurface9* surface = nullptr;
        if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface)) && surface) {
            D3DSURFACE_DESC desc{};
            if (SUCCEEDED(surface->GetDesc(&desc)))
                backBuffer_ = {static_cast<std::int32_t>(desc.Width),
                               static_cast<std::int32_t>(desc.Height)};
            surface->Release();
        }
        return true;
    }
    shutdown();
    return false;
}

void Win32OverlayBackend::newFrame() {
    ImGui_ImplDX9_NewFrame(); // makes the device objects, font texture included, when missing
    ImGui_ImplWin32_NewFrame();
}

void Win32OverlayBackend::render() {
    ImGui_ImplDX9_RenderDrawData(ImGui::GetDrawData());
}

void Win32OverlayBackend::shutdown() {
    if (up_.renderer)
        ImGui_ImplDX9_Shutdown(); // releases its buffers, the font texture and the device
    if (up_.platform)
        ImGui_ImplWin32_Shutdown();
    up_ = {};
}

std::intptr_t Win32OverlayMessages(const WindowMessage& m) {
    // The handler itself checks for a context but not for its back-end's data.
    if (!ImGui::GetCurrentContext() || !ImGui::GetIO().BackendPlatformUserData)
        return 0;
    return ImGui_ImplWin32_WndProcHandler(static_cast<HWND>(m.window), m.message,
                                          static_cast<WPARAM>(m.wParam),
                                          static_cast<LPARAM>(m.lParam));
}

} // namespace vantor
