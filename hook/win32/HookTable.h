#pragma once
// The hooks of a process: each a target function, the detour that replaces it and the
// trampoline through which the detour reaches the original code.
#include "hook/HookStatus.h"
#include "hook/Trampoline.h"
#include "hook/win32/CodeMemory.h"

#include <vector>

namespace vantor::hook {

class HookTable {
public:
    // Prepares the trampoline of a hook on target; the target itself is not touched until
    // enableAll. On success *trampoline is the entry to the original code.
    HookStatus create(void* target, void* detour, void** trampoline);

    // Writes the jump to its detour over every target not yet enabled. The process's other
    // threads are held meanwhile, and one stopped inside the bytes being overwritten carries on
    // at the same instruction in the trampoline.
    HookStatus enableAll();

private:
    struct Hook {
        std::uint8_t* target;
        void* detour;
        std::uint8_t* trampoline;
        Trampoline layout;
        bool enabled;
    };
    void moveStoppedThreads(class ThreadFreezer& threads) const;

    std::vector<Hook> hooks_;
    TrampolineMemory memory_;
};

// The process-wide table, used with these three calls.
HookStatus HookInitialise();
HookStatus HookCreate(void* target, void* detour, void** trampoline);
HookStatus HookEnableAll();

} // namespace vantor::hook
