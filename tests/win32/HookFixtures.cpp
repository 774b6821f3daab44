/*
 * Provides the machine code and helper threads that the hook tests patch. Each assembly block ends
 * with a label, so its length is End minus start and CodeCopy can copy it exactly.
 * UnsuspendableThread raises a waiting thread's suspend count to the system limit and undoes every
 * suspension before letting the thread exit.
 */
#include "tests/win32/HookFixtures.h"

volatile int parkedResult = 0;

// The leading underscores follow 32-bit C name decoration, and stdcall ExitThread, with four bytes
// of arguments, is named _ExitThread@4.
asm(R"(
    .text
    .globl _HookCaseHotPatch, _HookCaseHotPatchEnd
_HookCaseHotPatch:                  # 2x + 1
    .byte 0x8B, 0xFF                # mov edi, edi
    .byte 0x55                      # push ebp
    .byte 0x8B, 0xEC                # mov ebp, esp
    leal (%ecx,%ecx), %eax
    addl $1, %eax
    popl %ebp
    ret
_HookCaseHotPatchEnd:

    .globl _HookCaseCallFirst, _HookCaseCallFirstEnd
_HookCaseCallFirst:                 # 3x + 5
    .byte 0xE8                      # call rel32 to the helper below
    .long 1f - (. + 4)
    addl $5, %eax
    ret
1:  leal (%ecx,%ecx,2), %eax
    ret
_HookCaseCallFirstEnd:

    .globl _HookCaseShortJcc, _HookCaseShortJccEnd
_HookCaseShortJcc:                  # x >= 0: 2x, x < 0: -x
    testl %ecx, %ecx
    .byte 0x78, 1f - (. + 1)        # js rel8
    leal (%ecx,%ecx), %eax
    ret
1:  movl %ecx, %eax
    negl %eax
    ret
_HookCaseShortJccEnd:

    .globl _HookCaseFrame, _HookCaseFrameEnd
_HookCaseFrame:                     # x + 7
    .byte 0x55                      # push ebp
    .byte 0x8B, 0xEC                # mov ebp, esp
    .byte 0x83, 0xEC, 0x08          # sub esp, 8
    movl %ecx, -4(%ebp)
    movl -4(%ebp), %eax
    addl $7, %eax
    leave
    ret
_HookCaseFrameEnd:

    .globl _HookCaseLoopBack, _HookCaseLoopBackEnd
_HookCaseLoopBack:                  # counts ECX down to zero
1:  .byte 0x49                      # dec ecx
    .byte 0x75, 1b - (. + 1)        # jnz rel8 back to the first byte
    movl %ecx, %eax
    ret
_HookCaseLoopBackEnd:

    .globl _ParkedReturn
_ParkedReturn:                      # where a parked thread's function returns to
    movl %eax, _parkedResult
    pushl $0
    call _ExitThread@4

    .globl _SpinForever
_SpinForever:
    pause
    jmp _SpinForever
)");

namespace vantor::test {

namespace {

DWORD WINAPI WaitForRelease(void* event) {
    WaitForSingleObject(static_cast<HANDLE>(event), INFINITE);
    return 0;
}

// Far above the system's limit (127 on Windows), so a missing limit shows as a count this high.
constexpr DWORD kSuspendLimitGuard = 1000;

} // namespace

// The event is manual-reset and starts unsignalled, so the thread blocks until the destructor
// signals it. The loop suspends until SuspendThread returns -1 at the limit; the guard stops it at
// 1000 where no limit exists.
UnsuspendableThread::UnsuspendableThread() {
    release_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, &WaitForRelease, release_, 0, nullptr);
    while (suspensions_ < kSuspendLimitGuard && SuspendThread(thread_) != static_cast<DWORD>(-1))
        ++suspensions_;
}

// The event is signalled first so the thread returns as soon as it runs. ResumeThread returns the
// previous count, so the loop stops after the call that found 1. The wait is bounded so teardown
// cannot hang.
UnsuspendableThread::~UnsuspendableThread() {
    SetEvent(release_);
    for (DWORD before = ResumeThread(thread_); before > 1 && before != static_cast<DWORD>(-1);)
        before = ResumeThread(thread_);
    WaitForSingleObject(thread_, 20000);
    CloseHandle(thread_);
    CloseHandle(release_);
}

} // namespace vantor::test
