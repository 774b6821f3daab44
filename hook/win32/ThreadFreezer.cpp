/*
 * ListOtherThreads reads the system's process snapshot and collects this process's thread ids,
 * except the caller's. ThreadFreezer lists and suspends threads round after round until a round
 * holds no new thread. On any failure it resumes all of them, and its destructor resumes them too.
 * All lists live in PageArrays, so no heap is used while threads are stopped.
 * setInstructionPointer moves a held thread.
 */
#include "hook/win32/ThreadFreezer.h"

#include <windows.h>
#include <winternl.h>

namespace vantor::hook {

namespace {

constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);
// SYNCHRONIZE lets HasEnded wait on the handle.
constexpr DWORD kAccess = THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_SET_CONTEXT |
                          THREAD_QUERY_INFORMATION | SYNCHRONIZE;

enum class Freeze { Held, Ended, Failed };

// A zero timeout only polls; a signalled thread handle means the thread has exited.
bool HasEnded(HANDLE thread) {
    return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
}

// Suspends the thread and reads its instruction pointer; reading the context also waits until
// the suspension has really taken effect.
Freeze FreezeOne(DWORD id, HANDLE& handle, std::uint32_t& eip) {
    // ERROR_INVALID_PARAMETER is taken to mean the id no longer names a thread.
    handle = OpenThread(kAccess, FALSE, id);
    if (!handle)
        return GetLastError() == ERROR_INVALID_PARAMETER ? Freeze::Ended : Freeze::Failed;
    Freeze result = Freeze::Held;
    if (SuspendThread(handle) == static_cast<DWORD>(-1)) {
        result = HasEnded(handle) ? Freeze::Ended : Freeze::Failed;
    } else {
        CONTEXT c{};
        c.ContextFlags = CONTEXT_CONTROL;
        // On success the thread stays suspended and its open handle passes to the caller.
        if (GetThreadContext(handle, &c)) {
            eip = c.Eip;
            return Freeze::Held;
        }
        result = HasEnded(handle) ? Freeze::Ended : Freeze::Failed;
        // The suspension made above is undone before the handle is closed.
        ResumeThread(handle);
    }
    CloseHandle(handle);
    handle = nullptr;
    return result;
}

} // namespace

bool ListOtherThreads(PageArray<std::uint32_t>& ids) {
    ids.clear();
    // Every process of the system with its threads; the size needed is only known by trying.
    PageBuffer info;
    // This is a first guess; the loop grows the buffer until the snapshot fits.
    ULONG size = 256 * 1024;
    for (;;) {
        if (!info.reserve(size))
            return false;
        ULONG needed = 0;
        const NTSTATUS s = NtQuerySystemInformation(SystemProcessInformation, info.data(),
                                                    static_cast<ULONG>(info.capacity()), &needed);
        if (s == kInfoLengthMismatch) {
            // The next request doubles the capacity and adds what was reported needed. For
            // example, a capacity of 262144 and a needed value of 300000 give 824288.
            size = static_cast<ULONG>(info.capacity()) * 2 + needed;
            continue;
        }
        // Any other negative status is a failure.
        if (s < 0)
            return false;
        break;
    }
    const DWORD process = GetCurrentProcessId(), self = GetCurrentThreadId();
    const auto* at = static_cast<const std::uint8_t*>(info.data());
    for (;;) {
        const auto* p = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(at);
        // UniqueProcessId holds the id in a handle-sized field.
        if (static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(p->UniqueProcessId)) == process) {
            // The process's threads follow its record.
            const auto* t = reinterpret_cast<const SYSTEM_THREAD_INFORMATION*>(p + 1);
            for (ULONG i = 0; i < p->NumberOfThreads; ++i) {
                const auto id = static_cast<DWORD>(
                    reinterpret_cast<std::uintptr_t>(t[i].ClientId.UniqueThread));
                // A full PageArray that cannot grow gives false.
                if (id != self && !ids.push(id))
                    return false;
            }
            return true;
        }
        // Reaching the last record without meeting this process gives false.
        if (p->NextEntryOffset == 0)
            return false;
        at += p->NextEntryOffset;
    }
}

ThreadFreezer::ThreadFreezer(ListThreadsFn list) {
    status_ = freeze(list);
    // Threads held before the failure are resumed, so a failed freezer holds none.
    if (status_ != HookStatus::Ok)
        thaw();
}

ThreadFreezer::~ThreadFreezer() {
    thaw();
}

// For example, round one holds A and B, but A started C before it was stopped. Round two lists A,
// B and C and holds C. Round three adds nothing and returns Ok.
HookStatus ThreadFreezer::freeze(ListThreadsFn list) {
    PageArray<std::uint32_t> listed;
    for (;;) {
        if (!list(listed))
            return HookStatus::ThreadsNotFrozen;
        bool added = false;
        for (std::uint32_t id : listed) {
            if (holds(id))
                continue;
            Held held{id, nullptr, 0};
            const Freeze f = FreezeOne(id, held.handle, held.eip);
            if (f == Freeze::Ended)
                continue;
            // Threads already held stay in threads_ for the constructor's thaw.
            if (f == Freeze::Failed)
                return HookStatus::ThreadsNotFrozen;
            if (!threads_.push(held)) {
                // This thread is not in threads_ yet, so thaw would miss it: it is resumed here.
                ResumeThread(held.handle);
                CloseHandle(held.handle);
                return HookStatus::MemoryAlloc;
            }
            added = true;
        }
        // A thread can only be started by one that runs, and every listed one is held now.
        if (!added)
            return HookStatus::Ok;
    }
}

bool ThreadFreezer::holds(std::uint32_t id) const {
    for (const Held& h : threads_)
        if (h.id == id)
            return true;
    return false;
}

void ThreadFreezer::thaw() {
    for (const Held& h : threads_) {
        ResumeThread(h.handle);
        CloseHandle(h.handle);
    }
    // Clearing the list lets the destructor's thaw, after a failed freeze, resume nothing a second
    // time.
    threads_.clear();
}

bool ThreadFreezer::setInstructionPointer(std::size_t i, std::uint32_t eip) {
    CONTEXT c{};
    c.ContextFlags = CONTEXT_CONTROL;
    // The current control context is read first, so only Eip changes.
    if (!GetThreadContext(threads_[i].handle, &c))
        return false;
    c.Eip = eip;
    if (!SetThreadContext(threads_[i].handle, &c))
        return false;
    // The cached value follows the move, so instructionPointer reports where the thread now is.
    threads_[i].eip = eip;
    return true;
}

} // namespace vantor::hook
