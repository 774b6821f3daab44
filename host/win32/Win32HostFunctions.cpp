#include "host/win32/Win32HostFunctions.h"

#include "host/win32/ToolInstance.h"

#include <cstdint>

namespace vantor {

namespace {

// A plain C function: the caller removes the four arguments.
using LookAtFn = void(__cdecl*)(Matrix4*, const Vector4*, const Vector4*, const Vector4*);

void LookAt(void*, Matrix4* out, const Vector4* eye, const Vector4* target, const Vector4* up) {
    reinterpret_cast<LookAtFn>(static_cast<std::uintptr_t>(host::kLookAt))(out, eye, target, up);
}

// The host's own camera function, reached through its detour's trampoline.
void SetCameraMatrix(void*, HostAddr camera, void* view, float arg) {
    Instance().trampolines.setCameraMatrix(
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(camera)), view, arg);
}

// No arguments, so the calling conventions agree.
void RemoveTireSkids(void*) {
    reinterpret_cast<void(__cdecl*)()>(static_cast<std::uintptr_t>(host::kRemoveTireSkids))();
}

const HostFunctions g_functions{nullptr, LookAt, SetCameraMatrix, RemoveTireSkids};

} // namespace

const HostFunctions& Win32HostFunctions() {
    return g_functions;
}

} // namespace vantor
