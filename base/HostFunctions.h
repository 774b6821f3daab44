#pragma once
// The host's own functions the logic calls, as a table of plain function pointers with one
// context pointer. In the DLL the entries reach the fixed addresses (and the trampolines of
// detoured functions) with the host's calling conventions; tests point them at recording fakes.
// A call costs one indirect call and allocates nothing.
#include "base/HostAddresses.h"

namespace vantor {

// The camera's math types (camera/CameraMath.h), used here only through pointers.
struct Matrix4;
struct Vector4;

struct HostFunctions {
    void* context = nullptr; // handed to every entry

    // The host's look-at (0x71B430): fills out with the view of a camera at eye looking at
    // target, with up as the vertical.
    void (*lookAt)(void* context, Matrix4* out, const Vector4* eye, const Vector4* target,
                   const Vector4* up) = nullptr;

    // The host's own camera-matrix function (0x4822F0), reached through the detour's
    // trampoline: camera object, pointer to its new view matrix, and the float passed on as is.
    void (*setCameraMatrix)(void* context, HostAddr camera, void* view, float arg) = nullptr;

    // The host's tyre skid mark remover (0x7BF9B0), no arguments.
    void (*removeTireSkids)(void* context) = nullptr;
};

inline void HostLookAt(const HostFunctions& host, Matrix4* out, const Vector4* eye,
                       const Vector4* target, const Vector4* up) {
    host.lookAt(host.context, out, eye, target, up);
}

inline void HostSetCameraMatrix(const HostFunctions& host, HostAddr camera, void* view, float arg) {
    host.setCameraMatrix(host.context, camera, view, arg);
}

} // namespace vantor
