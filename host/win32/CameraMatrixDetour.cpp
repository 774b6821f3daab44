#include "host/win32/CameraMatrixDetour.h"

#include "camera/ViewOverride.h"

#include <cstdint>

namespace vantor {

namespace {
ToolContext* g_context = nullptr;
} // namespace

// The host calls in with no promise of a 16-byte aligned stack.
__attribute__((force_align_arg_pointer)) void __attribute__((thiscall))
CameraMatrixDetour(void* camera, void* view, float arg) {
    CameraMatrixHook(*g_context, static_cast<HostAddr>(reinterpret_cast<std::uintptr_t>(camera)),
                     view, arg);
}

void BindCameraMatrixDetour(ToolContext& ctx) {
    g_context = &ctx;
}

} // namespace vantor
