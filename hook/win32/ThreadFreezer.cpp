#include "hook/win32/ThreadFreezer.h"

#include <windows.h>

#include <tlhelp32.h>

namespace vantor::hook {

namespace {

std::vector<DWORD> OtherThreadsOfThisProcess() {
    std::vector<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return ids;
    const DWORD process = GetCurrentProcessId(), self = GetCurrentThreadId();
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == process && entry.th32ThreadID != self)
            ids.push_back(entry.th32ThreadID);
    CloseHandle(snapshot);
    return ids;
}

} // namespace

ThreadFreezer::ThreadFreezer() {
    const std::vector<DWORD> ids = OtherThreadsOfThisProcess();
    // Nothing may allocate once a thread is stopped: it might hold the heap's lock.
    threads_.reserve(ids.size());
    constexpr DWORD access =
        THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_SET_CONTEXT | THREAD_QUERY_INFORMATION;
    for (DWORD id : ids) {
        HANDLE h = OpenThread(access, FALSE, id);
        if (!h)
            continue; // the thread has ended meanwhile
        if (SuspendThread(h) == static_cast<DWORD>(-1)) {
            CloseHandle(h);
            continue;
        }
        threads_.push_back(h);
    }
}

ThreadFreezer::~ThreadFreezer() {
    for (void* h : threads_) {
        ResumeThread(h);
        CloseHandle(h);
    }
}

bool ThreadFreezer::instructionPointer(std::size_t i, std::uint32_t& eip) const {
    CONTEXT c{};
    c.ContextFlags = CONTEXT_CONTROL;
    if (!GetThreadContext(threads_[i], &c))
        return false;
    eip = c.Eip;
    return true;
}

bool ThreadFreezer::setInstructionPointer(std::size_t i, std::uint32_t eip) {
    CONTEXT c{};
    c.ContextFlags = CONTEXT_CONTROL;
    if (!GetThreadContext(threads_[i], &c))
        return false;
    c.Eip = eip;
    return SetThreadContext(threads_[i], &c) != 0;
}

} // namespace vantor::hook
