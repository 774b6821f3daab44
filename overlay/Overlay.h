#pragma once
// The overlay as the frame driver sees it: bring Dear ImGui up on the host's window and device,
// draw one frame of the overlay window, and tear it down before a device reset.
#include "camera/DofOverride.h"
#include "camera/FreeCamera.h"
#include "host/FileSystem.h"
#include "host/HostFunctions.h"
#include "host/InputState.h"
#include "host/Platform.h"
#include "host/ToolState.h"
#include "materials/MaterialEditor.h"
#include "materials/MaterialFiles.h"
#include "overlay/OverlayBackend.h"
#include "overlay/OverlayFonts.h"
#include "overlay/OverlayState.h"
#include "settings/IniDocument.h"
#include "settings/ToolSettings.h"
#include "tracks/TrackFiles.h"
#include "tracks/TrackModel.h"
#include "tweaks/GameTweaks.h"

#include <array>
#include <span>

namespace vantor {

// Dear ImGui's layout file, and the folders made at the first initialisation, in this order.
inline constexpr const char* kLayoutFile = "scripts\\Vantor\\imgui.ini";
inline constexpr std::array<const char*, 3> kOverlayFolders = {"scripts\\Vantor", kTracksFolder,
                                                               kMaterialsFolder};

// What the overlay is brought up with, for the life of the process.
struct OverlaySetup {
    OverlayBackend* backend = nullptr; // none: the tool runs without an overlay
    FontSource* fonts = nullptr;       // the five fonts' bytes
    const char* layoutFile = nullptr;  // where the windows' places are kept, or null for nowhere
};

// The tool's windows, whose places the layout file keeps: the main window and the popups.
std::span<const char* const> OverlayWindowNames();

// The records the shell and its tabs edit, gathered by the frame driver for one frame. The shell
// hands each tab the ones it takes.
struct OverlayRecords {
    OverlayState& overlay;
    ToolState& state;
    ToolSettings& settings;
    const IniDocument& settingsFile;
    const GamepadState& gamepad;
    FreeCamera& camera;
    TrackManager& tracks;
    TrackFileState& trackFiles;
    DofOverride& dof;
    MaterialEditorState& materials;
    TweakState& tweaks;
    Platform& platform;
    FileSystem& files;
    const HostFunctions& host;
};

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

// The overlay window and its popups, inside a Dear ImGui frame.
void DrawOverlay(OverlayRecords& records);

// Before the device's Reset: the back-end's device objects, the windows' places when they changed
// since the last save, then the context. Nothing while the overlay is down; the next frame brings
// it up again.
void ShutdownOverlay(ToolState& state, const OverlaySetup& setup, FileSystem& files);

} // namespace vantor
