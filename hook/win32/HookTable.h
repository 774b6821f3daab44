#pragma once
// The hooks of a process: each a target function, the detour that replaces it and the
// trampoline through which the detour reaches the original code. Internal to the detour module,
// which offers it through hook/Hook.h; tests use it directly to have tables of their own.
#include "hook/Hook.h"
#include "hook/Trampoline.h"
#include "hook/win32/CodeMemory.h"

#include <array>
#include <vector>

namespace vantor::hook {

class ThreadFreezer;

class HookTable {
public:
    // Prepares the trampoline of a hook on target and keeps the bytes it will overwrite; the
    // target itself is not touched until enableAll. On success *trampoline is the entry to the
    // original code.
    HookStatus create(void* target, void* detour, void** trampoline);

    // Writes the jump to its detour over every target not yet enabled, all of them or none: the
    // pages are made writable first, then the process's other threads are held, each target is
    // checked against the bytes kept when its hook was created, and a thread stopped inside the
    // bytes being overwritten is moved to the same instruction in the trampoline.
    HookStatus enableAll();

    // Forgets the hooks not yet enabled.
    void discardPending();

private:
    struct Hook {
        std::uint8_t* target;
        void* detour;
        std::uint8_t* trampoline;
        Trampoline layout;
        std::array<std::uint8_t, kMaxTrampolineSize> original; // the first patchLength bytes
        bool enabled;
    };
    bool moveStoppedThreads(ThreadFreezer& threads) const;

    std::vector<Hook> hooks_;
    TrampolineMemory memory_;
};

} // namespace vantor::hook
