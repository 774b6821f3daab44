#include "hook/win32/HookTable.h"
#include "tests/support/HookStatusPrinter.h"
#include "tests/win32/HookFixtures.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace vantor::hook {
namespace {

using test::Address;
using test::CodeCopy;
using test::Fn;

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
    CodeCopy breakpoint(HookCaseFrame, HookCaseFrameEnd);
    breakpoint.code()[0] = 0xCC; // as a debugger leaves it
    void* data = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    std::memcpy(data, HookCaseFrame, HookCaseFrameEnd - HookCaseFrame);

    HookTable table;
    void* trampoline = nullptr;
    EXPECT_EQ(table.create(loop.code(), detours[0], &trampoline), HookStatus::BranchIntoPatch);
    EXPECT_EQ(table.create(breakpoint.code(), detours[0], &trampoline),
              HookStatus::BreakpointAtTarget);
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
    EXPECT_EQ(breakpoint.code()[0], 0xCC);
    EXPECT_EQ(std::memcmp(breakpoint.code() + 1, HookCaseFrame + 1, breakpoint.size() - 1), 0);
    EXPECT_EQ(frame.code()[0], 0xE9);
}

// The process's table is made once for the whole program, before any test; until then every
// call refuses.
class ProcessTableSetUp : public ::testing::Environment {
public:
    void SetUp() override {
        CodeCopy copy(HookCaseHotPatch, HookCaseHotPatchEnd);
        void* trampoline = nullptr;
        EXPECT_EQ(HookCreate(copy.code(), detours[0], &trampoline), HookStatus::NotInitialised);
        EXPECT_EQ(HookEnableAll(), HookStatus::NotInitialised);
        EXPECT_EQ(HookDiscardPending(), HookStatus::NotInitialised);
        EXPECT_EQ(HookInitialise(), HookStatus::Ok);
    }
};
[[maybe_unused]] ::testing::Environment* const processTableSetUp =
    ::testing::AddGlobalTestEnvironment(new ProcessTableSetUp);

TEST(HookTable, ProcessTableNeedsInitialisingOnce) {
    CodeCopy copy(HookCaseHotPatch, HookCaseHotPatchEnd);
    void* trampoline = nullptr;
    EXPECT_EQ(HookInitialise(), HookStatus::AlreadyInitialised);
    ASSERT_EQ(HookCreate(copy.code(), detours[0], &trampoline), HookStatus::Ok);
    trampolines[0] = reinterpret_cast<Fn>(trampoline);
    ASSERT_EQ(HookEnableAll(), HookStatus::Ok);
    EXPECT_EQ(copy.fn()(4), 1009);
}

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

std::uint32_t JumpTarget(const unsigned char* at) {
    std::uint32_t rel = 0;
    std::memcpy(&rel, at + 1, 4);
    return Address(at) + 5 + rel;
}

// Something rewrote a target between create and enableAll: nothing at all is written, not even to
// the other target of the same table, and the target stays as the change left it.
TEST(HookTable, TargetChangedSinceItsHookWasMadeWritesNothing) {
    const struct {
        const char* name;
        void (*change)(unsigned char* code);
    } cases[] = {
        {"another tool hooked it",
         [](unsigned char* code) {
             HookTable otherTool;
             void* trampoline = nullptr;
             ASSERT_EQ(otherTool.create(code, detours[1], &trampoline), HookStatus::Ok);
             trampolines[1] = reinterpret_cast<Fn>(trampoline);
             ASSERT_EQ(otherTool.enableAll(), HookStatus::Ok);
         }},
        {"a breakpoint on its first byte", [](unsigned char* code) { code[0] = 0xCC; }},
        {"a byte of its second instruction", [](unsigned char* code) { code[2] = 0x90; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CodeCopy changed(HookCaseHotPatch, HookCaseHotPatchEnd);
        CodeCopy untouched(HookCaseFrame, HookCaseFrameEnd);
        HookTable table;
        void* trampoline = nullptr;
        ASSERT_EQ(table.create(changed.code(), detours[0], &trampoline), HookStatus::Ok);
        ASSERT_EQ(table.create(untouched.code(), detours[3], &trampoline), HookStatus::Ok);
        c.change(changed.code());
        unsigned char afterChange[8];
        std::memcpy(afterChange, changed.code(), sizeof afterChange);

        const HookStatus got = table.enableAll();
        EXPECT_EQ(got, HookStatus::TargetChanged) << HookStatusText(got);
        EXPECT_EQ(std::memcmp(changed.code(), afterChange, sizeof afterChange), 0);
        EXPECT_EQ(std::memcmp(untouched.code(), HookCaseFrame, untouched.size()), 0);
        EXPECT_EQ(untouched.fn()(3), 10);
    }
}

// Detours that note the order in which they run.
std::string chainLog;
Fn ourTrampoline, otherToolTrampoline;
int __fastcall OurDetour(int x) {
    chainLog += "ours ";
    return ourTrampoline(x) + 1000;
}
int __fastcall OtherToolDetour(int x) {
    chainLog += "other ";
    return otherToolTrampoline(x) + 100;
}

// Another overlay or recorder got there first, so the target begins with its jump. Our
// trampoline carries that jump, re-aimed: a call runs our detour, the other tool's, then the
// original.
TEST(HookTable, TargetHookedByAnotherToolBeforeUsRunsBothDetours) {
    CodeCopy copy(HookCaseFrame, HookCaseFrameEnd);
    HookTable otherTool, ours;
    void* trampoline = nullptr;
    ASSERT_EQ(otherTool.create(copy.code(), reinterpret_cast<void*>(&OtherToolDetour), &trampoline),
              HookStatus::Ok);
    otherToolTrampoline = reinterpret_cast<Fn>(trampoline);
    ASSERT_EQ(otherTool.enableAll(), HookStatus::Ok);
    ASSERT_EQ(JumpTarget(copy.code()), Address(reinterpret_cast<void*>(&OtherToolDetour)));

    ASSERT_EQ(ours.create(copy.code(), reinterpret_cast<void*>(&OurDetour), &trampoline),
              HookStatus::Ok);
    ourTrampoline = reinterpret_cast<Fn>(trampoline);
    ASSERT_EQ(ours.enableAll(), HookStatus::Ok);
    EXPECT_EQ(JumpTarget(copy.code()), Address(reinterpret_cast<void*>(&OurDetour)));
    for (int x : kInputs) {
        chainLog.clear();
        EXPECT_EQ(copy.fn()(x), x + 7 + 1100) << "x = " << x;
        EXPECT_EQ(chainLog, "ours other ");
    }
    chainLog.clear();
    EXPECT_EQ(ourTrampoline(5), 5 + 7 + 100);
    EXPECT_EQ(chainLog, "other ");
}

// Five bytes of jump across two pages whose protections differ: each page gets its own back.
TEST(HookTable, JumpAcrossAPageBoundaryKeepsEachPagesProtection) {
    const struct {
        DWORD first, second;
    } cases[] = {{PAGE_EXECUTE_READ, PAGE_EXECUTE_READWRITE},
                 {PAGE_EXECUTE_READWRITE, PAGE_EXECUTE_READ}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "pages " << c.first << ", " << c.second);
        test::TwoPages pages(PAGE_EXECUTE_READWRITE, PAGE_EXECUTE_READWRITE);
        unsigned char* code = pages.boundary() - 2;
        std::memcpy(code, HookCaseHotPatch, HookCaseHotPatchEnd - HookCaseHotPatch);
        pages.protect(0, c.first);
        pages.protect(1, c.second);

        HookTable table;
        void* trampoline = nullptr;
        ASSERT_EQ(table.create(code, detours[0], &trampoline), HookStatus::Ok);
        trampolines[0] = reinterpret_cast<Fn>(trampoline);
        ASSERT_EQ(table.enableAll(), HookStatus::Ok);
        EXPECT_EQ(JumpTarget(code), Address(detours[0]));
        EXPECT_EQ(pages.protection(0), c.first);
        EXPECT_EQ(pages.protection(1), c.second);
        EXPECT_EQ(reinterpret_cast<Fn>(code)(3), 1007);
    }
}

// Holding every other thread fails on one that is already suspended as often as the system
// allows: the jump is not written while that thread could be anywhere.
TEST(HookTable, ThreadThatCannotBeStoppedMeansNothingIsWritten) {
    test::UnsuspendableThread stuck;
    ASSERT_LT(stuck.suspensions(), 1000u) << "no suspension limit to run into";
    CodeCopy copy(HookCaseFrame, HookCaseFrameEnd);
    HookTable table;
    void* trampoline = nullptr;
    ASSERT_EQ(table.create(copy.code(), detours[3], &trampoline), HookStatus::Ok);

    const HookStatus got = table.enableAll();
    EXPECT_EQ(got, HookStatus::ThreadsNotFrozen) << HookStatusText(got);
    EXPECT_EQ(std::memcmp(copy.code(), HookCaseFrame, copy.size()), 0);
    EXPECT_EQ(copy.fn()(3), 10);
}

} // namespace
} // namespace vantor::hook
