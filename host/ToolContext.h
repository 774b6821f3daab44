#pragma once
// The process-wide records, gathered in one place. The DLL holds one instance and its hooks
// reach it through one pointer; tests build fresh ones.
#include "actions/ToolState.h"
#include "base/FileSystem.h"
#include "base/HostFunctions.h"
#include "base/Platform.h"
#include "base/StartupLog.h"
#include "camera/DofOverride.h"
#include "camera/FreeCamera.h"
#include "camera/ShownView.h"
#include "host/HotkeyHandOff.h"
#include "materials/MaterialEditor.h"
#include "overlay/OverlayState.h"
#include "settings/IniDocument.h"
#include "settings/ToolSettings.h"
#include "tracks/TrackFiles.h"
#include "tracks/TrackModel.h"
#include "tweaks/GameTweaks.h"

#include <mutex>

namespace vantor {

struct ToolContext {
    ToolState state;
    GamepadState gamepad;
    KeyStateTable keys;
    ToolSettings settings;
    FreeCamera camera;
    TrackManager tracks;
    TrackFileState trackFiles;
    Platform* platform = nullptr;
    FileSystem* fileSystem = nullptr;
    DofOverride dof;
    ShownView shownView; // what the host renders the player camera with, for the path preview
    MaterialEditorState materials;
    TweakState tweaks;
    IniDocument settingsFile;
    HotkeyHandOff pendingHotkeys; // presses from the window thread, run by the next frame
    const HostFunctions* host = nullptr;
    OverlayState overlay;      // kept across device resets, unlike the Dear ImGui context
    OverlaySetup overlaySetup; // no back-end: no overlay (and no window procedure)
    StartupLog log;            // written while the tool starts and when the overlay is made
    bool overlayCreationLogged = false, overlayFailureLogged = false;
    // Held while the Dear ImGui context is used: by the frame driver for the overlay's steps on
    // the rendering thread, by the window procedure for the overlay's message handler on the
    // window's thread. Recursive, since the two may be one thread and a window message can
    // arrive inside a frame.
    std::recursive_mutex overlayLock;
};

} // namespace vantor
