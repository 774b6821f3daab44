#include "host/win32/Win32HostFunctions.h"

#include <cstdint>

namespace vantor {

namespace {

struct Targets {
    void* setCameraMatrix = nullptr; // trampoline
};
Targets g_targets;

// A plain C function: the caller removes the four arguments.
using LookAtFn = void(__cdecl*)(Matrix4*, const Vector4*, const Vector4*, const Vector4*);
// A member function of the camera object: object in ECX, two stack arguments it removes itself.
using SetCameraMatrixFn = void(__thiscall*)(void* camera, void* view, float arg);

void LookAt(void*, Matrix4* out, const Vector4* eye, const Vector4* target, const Vector4* up) {
    reinterpret_cast<LookAtFn>(static_cast<std::uintptr_t>(host::kLookAt))(out, eye, target, up);
}

void SetCameraMatrix(void* context, HostAddr camera, void* view, float arg) {
    const auto call =
        reinterpret_cast<SetCameraMatrixFn>(static_cast<Targets*>(context)->setCameraMatrix);
    call(reinterpret_cast<void*>(static_cast<std::uintptr_t>(camera)), view, arg);
}

const HostFunctions g_functions{&g_targets, LookAt, SetCameraMatrix};

} // namespace

const HostFunctions& Win32HostFunctions() {
    return g_functions;
}

void SetCameraMatrixTrampoline(void* trampoline) {
    g_targets.setCameraMatrix = trampoline;
}

} // namespace vantor
