#pragma once
// The host calls into the tool (the device's EndScene and Reset, the window procedure, the
// camera-matrix function) from code that cannot pass a C++ exception on: each entry runs the
// tool's work through RunGuarded, and the host's own function runs afterwards as always.

namespace vantor {

// Runs op. An exception from it ends op where it was thrown and goes no further.
template <class Op> void RunGuarded(Op&& op) noexcept {
    try {
        op();
    } catch (...) {
    }
}

} // namespace vantor
