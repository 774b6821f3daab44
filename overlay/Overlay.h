#pragma once
// The overlay as the frame driver and the window procedure see it: bring Dear ImGui up on the
// host's window and device, draw one frame of the overlay window, hand it the window's messages,
// and tear it down before a device reset. The records these take are declared in
// overlay/OverlayState.h (what the overlay is brought up with) and overlay/OverlayWindow.h (what
// its window edits).
#include <cstdint>

struct IDirect3DDevice9;

namespace vantor {

class FileSystem;
class OverlayBackend;
class Platform;
struct OverlayRecords;
struct OverlaySetup;
struct ToolState;
struct WindowMessage;

// Brings the overlay up while state.overlayInitialised is clear: a new current context with the
// windows' places from the layout file (read from files), fonts (at the effective scale of
// uiScale) and colours; the first time in the process also the tool's window procedure on
// `window`, the cursor hidden once and the overlay's folders; the window size from the window's
// rectangle; then the back-end. False when the back-end could not start: the context is gone
// again and the next frame tries anew.
bool InitOverlay(ToolState& state, Platform& platform, FileSystem& files, const OverlaySetup& setup,
                 float uiScale, void* window, IDirect3DDevice9* device);

// After a frame: the windows' places to the layout file, when Dear ImGui asks for a save.
void SaveOverlayLayout(const OverlaySetup& setup, FileSystem& files);

// One overlay frame: the back-end's new frame, ImGui::NewFrame, DrawOverlay, ImGui::Render, the
// back-end's drawing. Should DrawOverlay throw, the frame is ended undrawn, what it left open
// closed, and the exception goes on.
void RunOverlayFrame(OverlayBackend& backend, OverlayRecords& records);

// The overlay's handler of a window message, which the window procedure calls first while the
// overlay is shown: non-zero when the overlay took the message. The platform back-end provides
// it (Win32OverlayMessages).
using OverlayMessageHandler = std::intptr_t (*)(const WindowMessage& message);

// Before the device's Reset: the back-end's device objects, the windows' places when they changed
// since the last save, then the context. Nothing while the overlay is down; the next frame brings
// it up again.
void ShutdownOverlay(ToolState& state, const OverlaySetup& setup, FileSystem& files);

} // namespace vantor
