/*
 * Gives each HookStatus a fixed short English text, so a status can be shown in messages and test
 * output without a table the enum could drift away from.
 */
#include "hook/Hook.h"

namespace vantor::hook {

const char* HookStatusText(HookStatus status) {
    // The switch has no default, so a compiler can warn when an enumerator is left without a case.
    switch (status) {
    case HookStatus::Ok:
        return "ok";
    case HookStatus::AlreadyInitialised:
        return "already initialised";
    case HookStatus::NotInitialised:
        return "not initialised";
    case HookStatus::AlreadyCreated:
        return "target already hooked";
    case HookStatus::NotExecutable:
        return "target or detour not in executable memory";
    case HookStatus::InvalidInstruction:
        return "invalid instruction at the target";
    case HookStatus::FunctionTooShort:
        return "function too short for a jump";
    case HookStatus::BranchIntoPatch:
        return "branch into the overwritten bytes";
    case HookStatus::UnsupportedInstruction:
        return "instruction cannot be relocated";
    case HookStatus::MemoryAlloc:
        return "cannot allocate trampoline memory";
    case HookStatus::MemoryProtect:
        return "cannot change memory protection";
    case HookStatus::BreakpointAtTarget:
        return "breakpoint (int3) in the bytes to overwrite";
    case HookStatus::TargetChanged:
        return "target changed since its hook was created";
    case HookStatus::ThreadsNotFrozen:
        return "cannot stop, read or move every other thread";
    }
    // Reached only by a value that matches no enumerator, for example one cast from an integer.
    return "unknown status";
}

} // namespace vantor::hook
