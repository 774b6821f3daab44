#pragma once
// The overlay window and the records its shell and tabs edit.
#include "actions/ToolState.h"
#include "base/FileSystem.h"
#include "base/HostFunctions.h"
#include "base/InputState.h"
#include "base/Platform.h"
#include "camera/DofOverride.h"
#include "camera/FreeCamera.h"
#include "camera/ShownView.h"
#include "capture/TakeCapture.h"
#include "materials/MaterialEditor.h"
#include "overlay/OverlayBackend.h"
#include "overlay/OverlayState.h"
#include "settings/IniDocument.h"
#include "settings/ToolSettings.h"
#include "tracks/TrackFiles.h"
#include "tracks/TrackModel.h"
#include "tweaks/GameTweaks.h"

#include <span>

namespace vantor {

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
    const ShownView& shownView;
    TakeCapture& capture;
    PixelSize backBuffer{}; // what the overlay is drawn into (set by RunOverlayFrame)
};

// The overlay window and its popups, inside a Dear ImGui frame.
void DrawOverlay(OverlayRecords& records);

// The tool's windows, whose places the layout file keeps: the main window and the popups.
std::span<const char* const> OverlayWindowNames();

} // namespace vantor
