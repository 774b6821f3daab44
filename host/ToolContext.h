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
#include "capture/TakeCapture.h"
#include "host/DeviceFrames.h"
#include "host/HotkeyHandOff.h"
#include "materials/MaterialEditor.h"
#include "overlay/OverlayInput.h"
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
    OverlayState overlay;            // kept across device resets, unlike the Dear ImGui context
    OverlaySetup overlaySetup;       // no back-end: no overlay (and no window procedure)
    OverlayInput overlayInput;       // messages from the window thread for the next overlay frame
    DeviceFrames frames;             // the device the tool draws on, and when its frame runs
    TakeCapture capture;             // a take being rendered, or how the last one went
    FrameGrabber* grabber = nullptr; // copies the game's picture; none: RENDER saves nothing
    StartupLog log;                  // written while the tool starts and when the overlay is made
    bool overlayCreationLogged = false, overlayFailureLogged = false;
    // Held while the Dear ImGui context is used, by the frame driver for the overlay's steps (its
    // bringing up, the frame, its shutdown): the game may reset its device from another thread.
    // Recursive, since a reset can also reach the tool on the rendering thread inside its own
    // frame; overlayFrameRunning, read and written only under the lock, tells that case apart.
    std::recursive_mutex overlayLock;
    bool overlayFrameRunning = false;
};

} // namespace vantor
