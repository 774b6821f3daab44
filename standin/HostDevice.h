#pragma once
// The host's window and Direct3D 9 device. The window is a borderless popup at the screen's
// origin, as a game in full-screen windowed mode is, so window and screen coordinates agree.
#include <windows.h>

#include <d3d9.h>

#include <cstdint>

namespace vantor::standin {

// The game's picture size; the virtual display must be at least this large.
inline constexpr int kWindowWidth = 1024;
inline constexpr int kWindowHeight = 768;

// What the game's own window procedure received (after any procedure installed in front of it).
struct WindowLog {
    std::uint32_t keyDowns = 0, keyUps = 0, chars = 0;
    std::uint32_t mouseMoves = 0, leftDowns = 0, leftUps = 0;
    std::uint32_t lastKey = 0, lastKeyFlags = 0; // wParam and lParam of the last key message
    int mouseX = 0, mouseY = 0;                  // of the last mouse message
};

struct HostDevice {
    HWND window = nullptr;
    IDirect3DDevice9* device = nullptr;
    D3DPRESENT_PARAMETERS parameters{};
};

bool CreateHostDevice(HostDevice& out, int width, int height);
// A device on `window` as the game makes its own, for a back buffer of width x height.
bool CreateDevice(HWND window, int width, int height, HostDevice& out);
// Resizes the window when a size is given (0 keeps it) and resets the device with the new
// back buffer size: what a change of resolution does. Device objects in the default pool must
// be released before.
HRESULT ResetHostDevice(HostDevice& d, int width, int height);
void PumpMessages();
const WindowLog& Messages();

} // namespace vantor::standin
