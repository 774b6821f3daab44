#include "host/win32/CallGates.h"

#include "base/HostAddresses.h"
#include "host/win32/ToolInstance.h"

#include <cstddef>

// Written in assembly so that the code is exactly this, whatever the optimisation level: the
// host's object pointer stays in ECX and the host function is entered by a jump, never a call.
// The jump goes through EAX because a relative jump to a fixed address cannot survive the
// library being moved to another base.
static_assert(sizeof(vantor::Shared<bool>) == 1, "HostCallGate reads each flag as one byte");
static_assert(vantor::host::kCallGateTarget == 0x585290, "keep the assembly below in step");
// The flag pointers are read from the process state at offsets 0 and 4.
static_assert(offsetof(vantor::ToolInstance, callGate) == 0 &&
                  offsetof(vantor::CallGateFlags, overlayVisible) == 0 &&
                  offsetof(vantor::CallGateFlags, cameraEnabled) == 4,
              "keep the assembly below in step");

asm(R"(
    .text
    .p2align 4
    .globl _HostCallGate
    .def _HostCallGate; .scl 2; .type 32; .endef
_HostCallGate:
    movl _gVantorInstance, %eax
    cmpb $0, (%eax)
    jne 1f
    movl _gVantorInstance+4, %eax
    cmpb $0, (%eax)
    jne 1f
    movl $0x585290, %eax
    jmp *%eax
1:
    ret

    .p2align 4
    .globl _NullCall
    .def _NullCall; .scl 2; .type 32; .endef
_NullCall:
    ret $4
)");

namespace vantor {

void SetCallGateState(const ToolState& state) {
    Instance().callGate = {&state.overlayVisible, &state.cameraEnabled};
}

} // namespace vantor
