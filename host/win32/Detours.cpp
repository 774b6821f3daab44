#include "host/win32/Detours.h"

#include "camera/ViewOverride.h"
#include "hook/win32/HookTable.h"
#include "host/FrameDriver.h"
#include "host/HostMemory.h"
#include "host/win32/ToolInstance.h"

#include <cstdint>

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

// The host calls in with no promise of a 16-byte aligned stack.
__attribute__((force_align_arg_pointer)) void __thiscall CameraMatrixDetour(void* camera,
                                                                            void* view, float arg) {
    CameraMatrixHook(Tool(), static_cast<HostAddr>(reinterpret_cast<std::uintptr_t>(camera)), view,
                     arg);
}

void InstallDetours(IDirect3DDevice9* device) {
    void** methods = *reinterpret_cast<void***>(device);
    hook::HookInitialise();
    Create(methods[kDeviceResetSlot], &ResetHook, trampolines.reset);
    Create(methods[kDeviceEndSceneSlot], &EndSceneHook, trampolines.endScene);
    Create(HostPtr(host::kSetCameraMatrix), &CameraMatrixDetour, trampolines.setCameraMatrix);
    hook::HookEnableAll();
}

} // namespace vantor
