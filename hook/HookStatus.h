#pragma once
// Result of every detour-module call.

namespace vantor::hook {

enum class HookStatus {
    Ok,
    AlreadyInitialised,
    NotInitialised,
    AlreadyCreated,         // the target already has a hook
    NotExecutable,          // target or detour is not in executable memory
    InvalidInstruction,     // the bytes at the target do not decode
    FunctionTooShort,       // the code ends before there is room for the jump
    BranchIntoPatch,        // a copied branch leads back into the overwritten bytes
    UnsupportedInstruction, // an instruction that cannot run from the trampoline
    MemoryAlloc,
    MemoryProtect,
};

// A short English description, for messages and test output.
const char* HookStatusText(HookStatus status);

} // namespace vantor::hook
