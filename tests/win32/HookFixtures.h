#pragma once
// Code and threads for the detour tests under wine.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

// Functions to hook, each in a block of code that can be copied anywhere (it branches only
// within itself), so every test hooks fresh copies. All take their argument in ECX (fastcall).
extern "C" {
extern const unsigned char HookCaseHotPatch[], HookCaseHotPatchEnd[];   // 2x + 1
extern const unsigned char HookCaseCallFirst[], HookCaseCallFirstEnd[]; // 3x + 5
extern const unsigned char HookCaseShortJcc[], HookCaseShortJccEnd[];   // x >= 0: 2x, else -x
extern const unsigned char HookCaseFrame[], HookCaseFrameEnd[];         // x + 7
extern const unsigned char HookCaseLoopBack[], HookCaseLoopBackEnd[];   // counts ECX to zero
extern volatile int parkedResult;
void ParkedReturn(); // stores EAX in parkedResult and ends the thread
void SpinForever();
}

namespace vantor::test {

using Fn = int(__fastcall*)(int);

inline std::uint32_t Address(const void* p) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

// A copy of one block of code in its own executable page.
class CodeCopy {
public:
    CodeCopy(const unsigned char* begin, const unsigned char* end) {
        page_ = static_cast<unsigned char*>(
            VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
        std::memcpy(page_, begin, end - begin);
        size_ = end - begin;
    }
    // Never freed: a hook on it cannot be taken back.
    unsigned char* code() const { return page_; }
    Fn fn() const { return reinterpret_cast<Fn>(page_); }
    std::size_t size() const { return size_; }

private:
    unsigned char* page_;
    std::size_t size_;
};

// Two adjacent pages, each with a protection of its own.
class TwoPages {
public:
    TwoPages(DWORD first, DWORD second) {
        base_ = static_cast<unsigned char*>(
            VirtualAlloc(nullptr, 2 * kPage, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
        protect(0, first);
        protect(1, second);
    }
    ~TwoPages() { VirtualFree(base_, 0, MEM_RELEASE); }
    TwoPages(const TwoPages&) = delete;
    TwoPages& operator=(const TwoPages&) = delete;

    static constexpr std::size_t kPage = 4096;
    unsigned char* boundary() const { return base_ + kPage; }
    void protect(int page, DWORD protection) {
        DWORD old = 0;
        VirtualProtect(base_ + page * kPage, kPage, protection, &old);
    }
    DWORD protection(int page) const {
        MEMORY_BASIC_INFORMATION info{};
        VirtualQuery(base_ + page * kPage, &info, sizeof info);
        return info.Protect;
    }

private:
    unsigned char* base_;
};

// A thread suspended as often as the system allows, so that nobody can suspend it once more.
class UnsuspendableThread {
public:
    UnsuspendableThread();
    ~UnsuspendableThread();
    UnsuspendableThread(const UnsuspendableThread&) = delete;
    UnsuspendableThread& operator=(const UnsuspendableThread&) = delete;

    HANDLE handle() const { return thread_; }
    DWORD suspensions() const { return suspensions_; }

private:
    HANDLE release_;
    HANDLE thread_;
    DWORD suspensions_ = 0;
};

// How many times `thread` is suspended, not counting this look.
inline DWORD SuspendCount(HANDLE thread) {
    const DWORD count = SuspendThread(thread);
    ResumeThread(thread);
    return count;
}

} // namespace vantor::test
