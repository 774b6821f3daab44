#pragma once
// The detour module. A hook replaces a function of this process (the target) with another (the
// detour): a 5-byte jump to the detour is written over the target's first instructions, and those
// instructions, copied with their relative branches re-aimed, form a trampoline through which the
// detour still reaches the original code.
//
// Hooks are created one by one (nothing is written to a target then) and enabled together. While
// the jumps are written every other thread of the process is held: the thread list is taken
// again and again until no new thread shows up, and a thread that cannot be stopped or read
// makes the whole step write nothing. Of a held thread only the instruction pointer is looked
// at: one stopped inside the bytes being overwritten goes on at the same instruction in the
// trampoline. Return addresses on its stack are not fixed up, so a target whose overwritten
// bytes hold a call other than the last copied instruction would return into the jump.
//
// A target is checked again just before its jump is written: when its first bytes changed after
// its hook was created (another tool hooked it meanwhile), nothing is written.
//
// These calls are made from one thread at a time.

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
    BreakpointAtTarget, // an int3 among the instructions the jump would overwrite
    TargetChanged,      // the target's first bytes changed since its hook was created
    ThreadsNotFrozen,   // another thread could not be stopped, read or moved
};

// A short English description, for messages and test output.
const char* HookStatusText(HookStatus status);

// The process-wide hooks (Windows only).
HookStatus HookInitialise();
// Prepares the hook and its trampoline; on success *trampoline is the entry to the original code.
// The target is not touched until HookEnableAll.
HookStatus HookCreate(void* target, void* detour, void** trampoline);
// Writes the jumps of every hook not yet enabled, all of them or, on any failure, none.
HookStatus HookEnableAll();
// Forgets every hook not yet enabled; their targets were never touched.
HookStatus HookDiscardPending();

} // namespace vantor::hook
