/*
 * Installs four detours: Reset, EndScene and Present, taken from the device's method table, and
 * the host's camera-matrix function. Each detour reads the process's ToolInstance, runs the tool's
 * step while `context` is set, and then calls the replaced code through its trampoline.
 * InstallDetours creates the hooks in a fixed order and publishes the trampolines before enabling
 * them. If any step fails, it discards the pending hooks and leaves the trampolines empty.
 */
#include "host/win32/Detours.h"

#include "base/HostMemory.h"
#include "camera/ViewOverride.h"
#include "host/DeviceFrames.h"
#include "host/win32/ToolInstance.h"

#include <cstdint>

namespace vantor {

namespace {

using hook::HookStatus;

// The trampoline is written only on Ok. After a failed create it keeps its previous value, which
// is null for a fresh DetourTrampolines.
template <class Fn> HookStatus Create(void* target, Fn detour, Fn& trampoline) {
    void* entry = nullptr;
    const HookStatus s = hook::HookCreate(target, reinterpret_cast<void*>(detour), &entry);
    if (s == HookStatus::Ok)
        trampoline = reinterpret_cast<Fn>(entry);
    return s;
}

} // namespace

DetourTargets DeviceDetourTargets(IDirect3DDevice9* device) {
    // The first pointer of a COM object is its method table, indexed here by the slots from the
    // header. The targets are the shared code, not the device.
    void** methods = *reinterpret_cast<void***>(device);
    return {methods[kDeviceResetSlot], methods[kDeviceEndSceneSlot], methods[kDevicePresentSlot],
            HostPtr(host::kSetCameraMatrix)};
}

// The device steps and CameraMatrixHook let no exception out: the host's own function runs
// after each whatever happened in the tool.
HRESULT WINAPI EndSceneHook(IDirect3DDevice9* device) {
    // The host's EndScene is called whether or not the records exist.
    const ToolInstance& instance = Instance();
    if (instance.context)
        EndSceneStep(*instance.context, device);
    return instance.trampolines.endScene(device);
}

HRESULT WINAPI ResetHook(IDirect3DDevice9* device, D3DPRESENT_PARAMETERS* parameters) {
    const ToolInstance& instance = Instance();
    if (instance.context) // the renderer's device objects must be gone before the device resets
        ResetStep(*instance.context, device);
    return instance.trampolines.reset(device, parameters);
}

HRESULT WINAPI PresentHook(IDirect3DDevice9* device, const RECT* source, const RECT* dest,
                           HWND window, const RGNDATA* dirty) {
    const ToolInstance& instance = Instance();
    if (instance.context)
        PresentStep(*instance.context, device);
    return instance.trampolines.present(device, source, dest, window, dirty);
}

// The host calls in with no promise of a 16-byte aligned stack.
__attribute__((force_align_arg_pointer)) void __thiscall CameraMatrixDetour(void* camera,
                                                                            void* view, float arg) {
    const ToolInstance& instance = Instance();
    // Before the records exist or after they are gone, the call passes straight to the host's
    // function.
    if (!instance.context) {
        instance.trampolines.setCameraMatrix(camera, view, arg);
        return;
    }
    ToolContext& tool = *instance.context;
    // The camera object's address goes on as a HostAddr, together with the tool's camera, pose and
    // focus state.
    CameraMatrixHook(tool.camera, tool.shownView, tool.tracks.playingPose(), tool.dof,
                     tool.settings.FocusOnCar, tool.state.cameraEnabled, *tool.host,
                     static_cast<HostAddr>(reinterpret_cast<std::uintptr_t>(camera)), view, arg);
}

HookStatus InstallDetours(const DetourTargets& targets, DetourTrampolines& trampolines) {
    HookStatus s = hook::HookInitialise();
    // An earlier initialise in this process still counts as success.
    if (s == HookStatus::AlreadyInitialised) // one table per process either way
        s = HookStatus::Ok;
    // The trampolines are collected locally first, so that the shared table never holds a partial
    // set.
    DetourTrampolines made;
    if (s == HookStatus::Ok)
        s = Create(targets.reset, &ResetHook, made.reset);
    if (s == HookStatus::Ok)
        s = Create(targets.endScene, &EndSceneHook, made.endScene);
    if (s == HookStatus::Ok)
        s = Create(targets.present, &PresentHook, made.present);
    if (s == HookStatus::Ok)
        s = Create(targets.setCameraMatrix, &CameraMatrixDetour, made.setCameraMatrix);
    if (s == HookStatus::Ok) {
        // A detour may run the moment its jump is written.
        trampolines = made;
        s = hook::HookEnableAll();
    }
    // This is reached from any failed step, including the enabling. Pending hooks are dropped and
    // every trampoline goes back to null.
    if (s != HookStatus::Ok) {
        hook::HookDiscardPending();
        trampolines = DetourTrampolines{};
    }
    return s;
}

} // namespace vantor
