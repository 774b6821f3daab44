#pragma once
// The two functions whose calls replace host calls. Only their addresses are used: they are
// reached from the host's own call sites with the host's calling conventions.
#include "actions/ToolState.h"

extern "C" {
// Member function of the host (object in ECX, no stack arguments). Tail-calls the host function
// 0x585290 with the same object while the overlay and the free camera are both off, so that
// function returns straight to the host's call site; otherwise returns at once.
void HostCallGate();
// Takes one 32-bit stack argument, removes it on return and does nothing else.
void NullCall();
}

namespace vantor {

// Where HostCallGate finds the two flags it reads, each one byte.
struct CallGateFlags {
    const volatile void* overlayVisible = nullptr;
    const volatile void* cameraEnabled = nullptr;
};

// Points the gate at the flags of `state`. Set before the call site is patched.
void SetCallGateState(const ToolState& state);

} // namespace vantor
