#pragma once
// The four detours installed at start-up and the trampolines through which each reaches the
// code it replaced.
#include "camera/CameraMath.h"
#include "hook/Hook.h"

#include <windows.h>

#include <d3d9.h>

namespace vantor {

// Method slots in the device's table, in the order of IDirect3DDevice9.
inline constexpr int kDeviceResetSlot = 16;
inline constexpr int kDevicePresentSlot = 17;
inline constexpr int kDeviceEndSceneSlot = 42;

using DeviceResetFn = HRESULT(WINAPI*)(IDirect3DDevice9*, D3DPRESENT_PARAMETERS*);
using DevicePresentFn = HRESULT(WINAPI*)(IDirect3DDevice9*, const RECT*, const RECT*, HWND,
                                         const RGNDATA*);
using DeviceEndSceneFn = HRESULT(WINAPI*)(IDirect3DDevice9*);
using SetCameraMatrixFn = void(__thiscall*)(void* camera, void* view, float arg);

struct DetourTrampolines {
    DeviceResetFn reset = nullptr;
    DeviceEndSceneFn endScene = nullptr;
    DevicePresentFn present = nullptr;
    SetCameraMatrixFn setCameraMatrix = nullptr;
};

// The code the four detours go on.
struct DetourTargets {
    void* reset = nullptr;
    void* endScene = nullptr;
    void* present = nullptr;
    void* setCameraMatrix = nullptr;
};

// The code the device's method table points to (the detours act for every device that uses
// it), and the host's camera-matrix function.
DetourTargets DeviceDetourTargets(IDirect3DDevice9* device);

// The frame driver when this EndScene begins a frame of the tool's device (host/DeviceFrames.h),
// then the host's EndScene.
HRESULT WINAPI EndSceneHook(IDirect3DDevice9* device);
// The overlay torn down when it is the tool's device, then the host's Reset.
HRESULT WINAPI ResetHook(IDirect3DDevice9* device, D3DPRESENT_PARAMETERS* parameters);
// Marks the end of a frame of the tool's device, then the host's Present.
HRESULT WINAPI PresentHook(IDirect3DDevice9* device, const RECT* source, const RECT* dest,
                           HWND window, const RGNDATA* dirty);
// Detour of the host's camera-matrix function: the camera object in ECX, the view pointer and
// the float on the stack, removed by the callee.
void __thiscall CameraMatrixDetour(void* camera, void* view, float arg);

// Creates the four hooks, in this order, and enables them together, filling `trampolines`
// first. When any step fails none is enabled, the hooks made are forgotten, `trampolines` is
// left empty and the host's code untouched: the game runs on without the tool (a Reset detour
// missing while EndScene's is live would lose the device once the overlay owns device objects).
hook::HookStatus InstallDetours(const DetourTargets& targets, DetourTrampolines& trampolines);

} // namespace vantor
