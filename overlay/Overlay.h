#pragma once
// The overlay as the frame driver sees it: bring Dear ImGui up on the host's window and device,
// draw one frame of the overlay window, and tear it down before a device reset. The declarations
// are defined together with the tabs and the frame driver's overlay steps; no Direct3D header is
// needed to include this one.

struct IDirect3DDevice9;

namespace vantor {

class FontSource;
struct OverlayRecords; // the records the shell and its tabs edit, gathered by the frame driver

// What bringing the overlay up takes, as plain values.
struct OverlaySetup {
    void* hostWindow = nullptr;         // the host window the platform back-end serves
    IDirect3DDevice9* device = nullptr; // the device the renderer back-end draws with
    FontSource* fonts = nullptr;        // the five fonts' bytes
    float uiScale = 1.0f;               // the settings value, taken through EffectiveUIScale
    const char* layoutFile = nullptr;   // Dear ImGui's layout file, or null for none
};

// Creates the context with its fonts, colours and back-ends. False when a back-end could not
// start; the context is then gone again and the next frame tries anew.
bool InitOverlay(const OverlaySetup& setup);

// One overlay frame, between the back-ends' new frame and ImGui::Render.
void DrawOverlay(OverlayRecords& records);

// Destroys the back-ends' device objects and the context (before the device's Reset).
void ShutdownOverlay();

} // namespace vantor
