#include "hook/win32/HookTable.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

// Functions to hook, each in a block of code that can be copied anywhere (it branches only
// within itself), so every test hooks fresh copies. All take their argument in ECX (fastcall).
extern "C" {
extern const unsigned char HookCaseHotPatch[], HookCaseHotPatchEnd[];
extern const unsigned char HookCaseCallFirst[], HookCaseCallFirstEnd[];
extern const unsigned char HookCaseShortJcc[], HookCaseShortJccEnd[];
extern const unsigned char HookCaseFrame[], HookCaseFrameEnd[];
extern const unsigned char HookCaseLoopBack[], HookCaseLoopBackEnd[];
extern volatile int parkedResult;
void ParkedReturn();
void SpinForever();
}
volatile int parkedResult = 0;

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

namespace vantor::hook {
namespace {

using Fn = int(__fastcall*)(int);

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

// Detours add 1000 to what the original returns through the trampoline; one per slot so that
// several hooks can be live at once.
Fn trampolines[4];
std::atomic<int> detourCalls[4];
template <int I> int __fastcall Detour(int x) {
    ++detourCalls[I];
    return trampolines[I](x) + 1000;
}
void* const detours[4] = {reinterpret_cast<void*>(&Detour<0>), reinterpret_cast<void*>(&Detour<1>),
                          reinterpret_cast<void*>(&Detour<2>), reinterpret_cast<void*>(&Detour<3>)};

struct HookCase {
    const char* name;
    const unsigned char* begin;
    const unsigned char* end;
    std::function<int(int)> original;
};

const HookCase kCases[4] = {
    {"hot-patch prologue", HookCaseHotPatch, HookCaseHotPatchEnd, [](int x) { return 2 * x + 1; }},
    {"call rel32 first", HookCaseCallFirst, HookCaseCallFirstEnd, [](int x) { return 3 * x + 5; }},
    {"short conditional jump", HookCaseShortJcc, HookCaseShortJccEnd,
     [](int x) { return x >= 0 ? 2 * x : -x; }},
    {"push ebp; mov ebp, esp; sub esp, imm8", HookCaseFrame, HookCaseFrameEnd,
     [](int x) { return x + 7; }},
};

const int kInputs[] = {0, 1, 17, -5, -1000};

TEST(HookTable, DetourRunsAndTrampolineReachesTheOriginal) {
    for (int i = 0; i < 4; ++i) {
        const HookCase& c = kCases[i];
        SCOPED_TRACE(c.name);
        CodeCopy copy(c.begin, c.end);
        for (int x : kInputs)
            ASSERT_EQ(copy.fn()(x), c.original(x)) << "the copy itself, x = " << x;

        HookTable table;
        void* trampoline = nullptr;
        const HookStatus created = table.create(copy.code(), detours[i], &trampoline);
        ASSERT_EQ(created, HookStatus::Ok) << HookStatusText(created);
        trampolines[i] = reinterpret_cast<Fn>(trampoline);
        EXPECT_EQ(copy.fn()(3), c.original(3)) << "the target changes only when enabled";

        ASSERT_EQ(table.enableAll(), HookStatus::Ok);
        EXPECT_EQ(copy.code()[0], 0xE9);
        const int before = detourCalls[i];
        for (int x : kInputs) {
            EXPECT_EQ(copy.fn()(x), c.original(x) + 1000) << "x = " << x;
            EXPECT_EQ(trampolines[i](x), c.original(x)) << "x = " << x;
        }
        EXPECT_EQ(detourCalls[i] - before, static_cast<int>(std::size(kInputs)));
    }
}

TEST(HookTable, RefusalsLeaveTheTargetUntouched) {
    CodeCopy loop(HookCaseLoopBack, HookCaseLoopBackEnd);
    CodeCopy frame(HookCaseFrame, HookCaseFrameEnd);
    void* data = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    std::memcpy(data, HookCaseFrame, HookCaseFrameEnd - HookCaseFrame);

    HookTable table;
    void* trampoline = nullptr;
    EXPECT_EQ(table.create(loop.code(), detours[0], &trampoline), HookStatus::BranchIntoPatch);
    EXPECT_EQ(table.create(data, detours[0], &trampoline), HookStatus::NotExecutable);
    EXPECT_EQ(table.create(frame.code(), data, &trampoline), HookStatus::NotExecutable);
    EXPECT_EQ(trampoline, nullptr);
    ASSERT_EQ(table.create(frame.code(), detours[0], &trampoline), HookStatus::Ok);
    void* second = nullptr;
    EXPECT_EQ(table.create(frame.code(), detours[1], &second), HookStatus::AlreadyCreated);
    EXPECT_EQ(second, nullptr);

    ASSERT_EQ(table.enableAll(), HookStatus::Ok);
    EXPECT_EQ(std::memcmp(loop.code(), HookCaseLoopBack, loop.size()), 0);
    EXPECT_EQ(loop.fn()(5), 0);
    EXPECT_EQ(frame.code()[0], 0xE9);
}

TEST(HookTable, ProcessTableNeedsInitialisingOnce) {
    CodeCopy copy(HookCaseHotPatch, HookCaseHotPatchEnd);
    void* trampoline = nullptr;
    EXPECT_EQ(HookCreate(copy.code(), detours[0], &trampoline), HookStatus::NotInitialised);
    EXPECT_EQ(HookEnableAll(), HookStatus::NotInitialised);
    ASSERT_EQ(HookInitialise(), HookStatus::Ok);
    EXPECT_EQ(HookInitialise(), HookStatus::AlreadyInitialised);
    ASSERT_EQ(HookCreate(copy.code(), detours[0], &trampoline), HookStatus::Ok);
    trampolines[0] = reinterpret_cast<Fn>(trampoline);
    ASSERT_EQ(HookEnableAll(), HookStatus::Ok);
    EXPECT_EQ(copy.fn()(4), 1009);
}

// Another thread calls every target all the while; each call must give either the original's
// result or the detour's, before, during and after the rewrite.
// Calls the targets round and round on its own thread until it is destroyed, sorting each
// result as the original's, the detour's, or wrong.
class Caller {
public:
    explicit Caller(const CodeCopy (&copies)[4])
        : thread_([this, &copies] {
              for (int n = 0; !stop_; ++n) {
                  const int i = n % 4, x = (n % 41) - 20;
                  const int got = copies[i].fn()(x), want = kCases[i].original(x);
                  if (got == want + 1000)
                      ++detoured;
                  else if (got != want)
                      ++wrong;
                  ++calls;
              }
          }) {}
    ~Caller() {
        stop_ = true;
        thread_.join();
    }
    std::atomic<int> calls{0}, wrong{0}, detoured{0};

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Waits boundedly, so that a stuck thread fails the test rather than hanging it.
bool WaitFor(const std::function<bool()>& done) {
    const DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < 30000)
        Sleep(1);
    return done();
}

// Another thread calls every target all the while; each call must give either the original's
// result or the detour's, before, during and after the rewrite.
TEST(HookTable, ThreadCallingTheTargetsKeepsWorkingWhileHooksAreEnabled) {
    const CodeCopy copies[4] = {{kCases[0].begin, kCases[0].end},
                                {kCases[1].begin, kCases[1].end},
                                {kCases[2].begin, kCases[2].end},
                                {kCases[3].begin, kCases[3].end}};
    Caller caller(copies);
    ASSERT_TRUE(WaitFor([&] { return caller.calls >= 200; })) << "the calling thread does not run";

    HookTable table;
    for (int i = 0; i < 4; ++i) {
        void* trampoline = nullptr;
        ASSERT_EQ(table.create(copies[i].code(), detours[i], &trampoline), HookStatus::Ok);
        trampolines[i] = reinterpret_cast<Fn>(trampoline);
    }
    ASSERT_EQ(table.enableAll(), HookStatus::Ok);
    EXPECT_TRUE(WaitFor([&] { return caller.detoured >= 200; }));
    EXPECT_EQ(caller.wrong, 0);
}

// A thread stopped on the second instruction of a target goes on at that instruction's copy in
// the trampoline and finishes the function with the right result.
TEST(HookTable, ThreadStoppedInsideOverwrittenBytesMovesToTheTrampoline) {
    CodeCopy copy(HookCaseFrame, HookCaseFrameEnd);
    // SpinForever never returns, so how it would return does not matter.
    HANDLE thread = CreateThread(nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(&SpinForever),
                                 nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    Sleep(50);
    ASSERT_NE(SuspendThread(thread), static_cast<DWORD>(-1));

    // As if `push ebp` had just run: the saved EBP on top, the return address above it.
    static std::uint32_t stack[16384];
    std::uint32_t* top = stack + 16000;
    top[0] = 0;
    top[1] = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&ParkedReturn));
    CONTEXT c{};
    c.ContextFlags = CONTEXT_FULL;
    ASSERT_TRUE(GetThreadContext(thread, &c));
    const auto base = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(copy.code()));
    c.Eip = base + 1;
    c.Esp = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(top));
    c.Ecx = 35;
    ASSERT_TRUE(SetThreadContext(thread, &c));

    HookTable table;
    void* trampoline = nullptr;
    ASSERT_EQ(table.create(copy.code(), detours[3], &trampoline), HookStatus::Ok);
    ASSERT_EQ(table.enableAll(), HookStatus::Ok);

    c.ContextFlags = CONTEXT_CONTROL;
    ASSERT_TRUE(GetThreadContext(thread, &c));
    EXPECT_EQ(c.Eip, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(trampoline)) + 1);
    ResumeThread(thread);
    ASSERT_EQ(WaitForSingleObject(thread, 20000), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(parkedResult, 42);
}

} // namespace
} // namespace vantor::hook
