#include "hook/win32/HookTable.h"

#include "hook/win32/ThreadFreezer.h"

#include <windows.h>

#include <cstring>
#include <memory>

namespace vantor::hook {

namespace {

std::uint32_t Address(const void* p) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

// Longest stretch of the target that trampoline building may look at.
constexpr std::size_t kMaxLookahead = 32;

} // namespace

HookStatus HookTable::create(void* target, void* detour, void** trampoline) {
    auto* code = static_cast<std::uint8_t*>(target);
    for (const Hook& h : hooks_)
        if (h.target == code)
            return HookStatus::AlreadyCreated;
    if (!IsExecutable(target) || !IsExecutable(detour))
        return HookStatus::NotExecutable;

    std::uint8_t* slot = memory_.allocate();
    if (!slot)
        return HookStatus::MemoryAlloc;
    Trampoline layout;
    const HookStatus built = BuildTrampoline(code, ReadableLength(code, kMaxLookahead),
                                             Address(code), Address(slot), layout);
    if (built != HookStatus::Ok) {
        memory_.release(slot);
        return built;
    }
    std::memcpy(slot, layout.code.data(), layout.size);
    FlushInstructionCache(GetCurrentProcess(), slot, layout.size);
    hooks_.push_back({code, detour, slot, layout, false});
    *trampoline = slot;
    return HookStatus::Ok;
}

void HookTable::moveStoppedThreads(ThreadFreezer& threads) const {
    for (std::size_t i = 0; i < threads.count(); ++i) {
        std::uint32_t eip = 0;
        if (!threads.instructionPointer(i, eip))
            continue;
        for (const Hook& h : hooks_) {
            const std::uint32_t offset = eip - Address(h.target);
            if (h.enabled || offset >= h.layout.patchLength)
                continue;
            const int moved = TrampolineOffsetFor(h.layout, offset);
            if (moved >= 0)
                threads.setInstructionPointer(i, Address(h.trampoline) + moved);
            break;
        }
    }
}

HookStatus HookTable::enableAll() {
    bool pending = false;
    for (const Hook& h : hooks_)
        pending = pending || !h.enabled;
    if (!pending)
        return HookStatus::Ok;

    ThreadFreezer threads;
    moveStoppedThreads(threads);
    HookStatus result = HookStatus::Ok;
    for (Hook& h : hooks_) {
        if (h.enabled)
            continue;
        DWORD old = 0;
        if (!VirtualProtect(h.target, h.layout.patchLength, PAGE_EXECUTE_READWRITE, &old)) {
            result = HookStatus::MemoryProtect;
            continue;
        }
        const auto jump = JumpBytes(Address(h.target), Address(h.detour));
        std::memcpy(h.target, jump.data(), jump.size());
        VirtualProtect(h.target, h.layout.patchLength, old, &old);
        FlushInstructionCache(GetCurrentProcess(), h.target, jump.size());
        h.enabled = true;
    }
    return result;
}

namespace {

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

} // namespace vantor::hook
