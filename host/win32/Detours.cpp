#include "host/win32/Detours.h"

#include "hook/win32/HookTable.h"
#include "host/FrameDriver.h"
#include "host/HostMemory.h"
#include "host/win32/ToolInstance.h"

#include <cstring>

namespace vantor {

namespace {

DetourTrampolines trampolines;

template <class Fn> void Create(void* target, Fn detour, Fn& trampoline) {
    void* entry = nullptr;
    // A hook that cannot be made is simply absent: its detour is never reached, so its
    // trampoline is never needed.
    if (hook::HookCreate(target, reinterpret_cast<void*>(detour), &entry) == hook::HookStatus::Ok)
        trampoline = reinterpret_cast<Fn>(entry);
}

} // namespace

DetourTrampolines& Trampolines() {
    return trampolines;
}

HRESULT WINAPI EndSceneHook(IDirect3DDevice9* device) {
    try {
        RunFrame(Tool());
    } catch (...) {
        // The host's frame goes on whatever happened in the tool's.
    }
    return trampolines.endScene(device);
}

HRESULT WINAPI ResetHook(IDirect3DDevice9* device, D3DPRESENT_PARAMETERS* parameters) {
    return trampolines.reset(device, parameters);
}

// Stands in for the view override until it joins (a single replacement point): it records where
// the game camera is and hands on unchanged.
void __thiscall CameraMatrixDetour(void* camera, Matrix4* view, float arg) {
    if (reinterpret_cast<std::uintptr_t>(camera) == host::kPlayerCamera) {
        Matrix4 v; // the host's matrix need not be aligned as Matrix4 is
        std::memcpy(&v, view, sizeof v);
        Tool().camera.hostWorldMatrix = MatrixInverse(v);
    }
    trampolines.setCameraMatrix(camera, view, arg);
}

void InstallDetours(IDirect3DDevice9* device) {
    void** methods = *reinterpret_cast<void***>(device);
    hook::HookInitialise();
    Create(methods[kDeviceResetSlot], &ResetHook, trampolines.reset);
    Create(methods[kDeviceEndSceneSlot], &EndSceneHook, trampolines.endScene);
    // The view override's CameraMatrixHook takes CameraMatrixDetour's place here.
    Create(HostPtr(host::kSetCameraMatrix), &CameraMatrixDetour, trampolines.setCameraMatrix);
    hook::HookEnableAll();
}

} // namespace vantor
