/*
 * Keeps the hooks of a process. create builds a hook's trampoline in a slot and keeps the target's
 * first bytes. enableAll later writes the jumps over every pending target while all other threads
 * are held. discardPending drops what was never enabled. The Hook functions at the end front a
 * single process-wide table, which HookInitialise must create before any other call.
 */
#include "hook/win32/HookTable.h"

#include "hook/win32/ThreadFreezer.h"
#include "hook/win32/WritableCode.h"

#include <windows.h>

#include <cstring>
#include <memory>

namespace vantor::hook {

namespace {

// Keeps the low 32 bits, the form that jump building and the held threads' Eip use.
std::uint32_t Address(const void* p) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

// Longest stretch of the target that trampoline building may look at.
constexpr std::size_t kMaxLookahead = 32;

} // namespace

HookStatus HookTable::create(void* target, void* detour, void** trampoline) {
    auto* code = static_cast<std::uint8_t*>(target);
    // A target is checked for duplicates before anything is allocated.
    for (const Hook& h : hooks_)
        if (h.target == code)
            return HookStatus::AlreadyCreated;
    if (!IsExecutable(target) || !IsExecutable(detour))
        return HookStatus::NotExecutable;

    std::uint8_t* slot = memory_.allocate();
    if (!slot)
        return HookStatus::MemoryAlloc;
    Trampoline layout;
    // The lookahead is cut at the first unreadable byte, so building never reads past the end of
    // readable memory.
    const HookStatus built = BuildTrampoline(code, ReadableLength(code, kMaxLookahead),
                                             Address(code), Address(slot), layout);
    if (built != HookStatus::Ok) {
        // On failure the slot goes back, so a failed create leaves nothing behind.
        memory_.release(slot);
        return built;
    }
    std::memcpy(slot, layout.code.data(), layout.size);
    FlushInstructionCache(GetCurrentProcess(), slot, layout.size);
    Hook hook{code, detour, slot, layout, {}, false};
    // These are the bytes the jump will overwrite; enableAll compares them again to find a target
    // rewritten since create.
    std::memcpy(hook.original.data(), code, layout.patchLength);
    hooks_.push_back(hook);
    *trampoline = slot;
    return HookStatus::Ok;
}

// Moves a held thread whose Eip lies inside a pending target's patched bytes. The unsigned offset
// wraps for an Eip below the target, so one comparison rejects both sides. With a target at 0x1000
// and a patchLength of 5, an Eip of 0x1003 gives offset 3 and the thread is moved, while 0x0FFF
// gives 0xFFFFFFFF and is skipped.
bool HookTable::moveStoppedThreads(ThreadFreezer& threads) const {
    for (std::size_t i = 0; i < threads.count(); ++i) {
        const std::uint32_t eip = threads.instructionPointer(i);
        for (const Hook& h : hooks_) {
            const std::uint32_t offset = eip - Address(h.target);
            if (h.enabled || offset >= h.layout.patchLength)
                continue;
            // A negative offset leaves the thread where it is.
            const int moved = TrampolineOffsetFor(h.layout, offset);
            if (moved >= 0 && !threads.setInstructionPointer(i, Address(h.trampoline) + moved))
                return false;
            // Only the first matching hook is considered for a thread.
            break;
        }
    }
    return true;
}

HookStatus HookTable::enableAll() {
    bool pending = false;
    for (const Hook& h : hooks_)
        pending = pending || !h.enabled;
    // With nothing pending, no page is touched and no thread is held.
    if (!pending)
        return HookStatus::Ok;

    // Protection changes need no thread held, and may allocate, which a held thread could block.
    WritableCode writable;
    // The freezer is declared later, so it is destroyed first: the threads run again before the
    // old protections are put back.
    for (const Hook& h : hooks_)
        if (!h.enabled && !writable.makeWritable(h.target, h.layout.patchLength))
            return HookStatus::MemoryProtect;

    ThreadFreezer threads;
    if (threads.status() != HookStatus::Ok)
        return threads.status();
    // The check is made while the threads are held, so none can change the bytes between the check
    // and the write.
    for (const Hook& h : hooks_)
        if (!h.enabled && std::memcmp(h.target, h.original.data(), h.layout.patchLength) != 0)
            return HookStatus::TargetChanged;
    // A thread moved before a later one fails is harmless: the trampoline runs the same code.
    if (!moveStoppedThreads(threads))
        return HookStatus::ThreadsNotFrozen;

    // Writing starts only once every check and every thread move has succeeded, which makes the
    // whole call all or none.
    for (Hook& h : hooks_) {
        if (h.enabled)
            continue;
        const auto jump = JumpBytes(Address(h.target), Address(h.detour));
        std::memcpy(h.target, jump.data(), jump.size());
        FlushInstructionCache(GetCurrentProcess(), h.target, jump.size());
        h.enabled = true;
    }
    return HookStatus::Ok;
}

void HookTable::discardPending() {
    // Their trampoline slots are not handed out again: a thread moved into one by a failed
    // enableAll may still be running there.
    std::erase_if(hooks_, [](const Hook& h) { return !h.enabled; });
}

namespace {

// A function-local static, so the table exists only once HookInitialise has made it.
std::unique_ptr<HookTable>& ProcessTable() {
    static std::unique_ptr<HookTable> table;
    return table;
}

} // namespace

HookStatus HookInitialise() {
    if (ProcessTable())
        return HookStatus::AlreadyInitialised;
    ProcessTable() = std::make_unique<HookTable>();
    return HookStatus::Ok;
}

HookStatus HookCreate(void* target, void* detour, void** trampoline) {
    if (!ProcessTable())
        return HookStatus::NotInitialised;
    return ProcessTable()->create(target, detour, trampoline);
}

HookStatus HookEnableAll() {
    if (!ProcessTable())
        return HookStatus::NotInitialised;
    return ProcessTable()->enableAll();
}

HookStatus HookDiscardPending() {
    if (!ProcessTable())
        return HookStatus::NotInitialised;
    ProcessTable()->discardPending();
    return HookStatus::Ok;
}

} // namespace vantor::hook
