/*
 * Tests InstallDetours, which hooks four functions as one unit. Each target is a fresh executable
 * copy of a fixture block. Every refusal, whether from one bad target or from a thread that cannot
 * be suspended, must leave all four targets' leading bytes unchanged and hand out no trampoline. A
 * final install on the same targets then checks each written jump and each trampoline's result.
 */
#include "host/win32/Detours.h"
#include "tests/support/HookStatusPrinter.h"
#include "tests/win32/HookFixtures.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <cstring>
#include <optional>

namespace vantor {
namespace {

using hook::HookStatus;
using test::Address;
using test::CodeCopy;

using Bytes = std::array<unsigned char, 8>;

// A snapshot of a target's first eight bytes; comparing snapshots taken before and after shows
// whether anything at its start was rewritten.
Bytes BytesAt(const void* at) {
    Bytes b;
    std::memcpy(b.data(), at, b.size());
    return b;
}

std::uint32_t JumpTarget(const void* at) {
    const auto* code = static_cast<const unsigned char*>(at);
    std::uint32_t rel = 0;
    std::memcpy(&rel, code + 1, 4);
    // Decodes a jmp rel32 (0xE9), whose displacement counts from the end of the five-byte
    // instruction: a jump at 0x1000 with displacement 0x20 lands at 0x1025. Any other first byte
    // gives 0, which matches no detour's address.
    return code[0] == 0xE9 ? Address(code) + 5 + rel : 0;
}

// The fixtures' calling convention, whatever the trampoline's type says.
template <class F> test::Fn AsFn(F trampoline) {
    return reinterpret_cast<test::Fn>(reinterpret_cast<void*>(trampoline));
}

// The test expects all four to be null after every failure.
bool Empty(const DetourTrampolines& t) {
    return !t.reset && !t.endScene && !t.present && !t.setCameraMatrix;
}

// The four targets stand for the device's Reset, EndScene and Present and the host's camera
// function. When any of them cannot be hooked, or the hooks cannot be enabled, none is: all four
// keep their code and no trampoline is handed out. The hooks made before the failure are
// forgotten, so a later install on the same targets is not refused as a second hook.
TEST(InstallDetours, AllFourOrNone) {
    const CodeCopy reset(HookCaseHotPatch, HookCaseHotPatchEnd);
    const CodeCopy endScene(HookCaseFrame, HookCaseFrameEnd);
    const CodeCopy present(HookCaseHotPatch, HookCaseHotPatchEnd);
    const CodeCopy camera(HookCaseCallFirst, HookCaseCallFirstEnd);
    const DetourTargets good{reset.code(), endScene.code(), present.code(), camera.code()};
    const Bytes before[4] = {BytesAt(good.reset), BytesAt(good.endScene), BytesAt(good.present),
                             BytesAt(good.setCameraMatrix)};

    CodeCopy breakpoint(HookCaseHotPatch, HookCaseHotPatchEnd);
    // The only difference from a good target, so the breakpoint alone causes the refusal.
    breakpoint.code()[0] = 0xCC;
    const unsigned char returnThenCode[] = {0xC3, 0x55, 0x8B, 0xEC, 0x5D, 0xC3};
    const CodeCopy tooShort(returnThenCode, returnThenCode + sizeof returnThenCode);
    // A valid function body placed in a page that is readable and writable but not executable.
    void* data = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    std::memcpy(data, HookCaseFrame, HookCaseFrameEnd - HookCaseFrame);

    const struct {
        const char* name;
        DetourTargets targets;
        bool stuckThread;
        HookStatus want;
    } failures[] = {
        {"Reset begins with int3",
         {breakpoint.code(), good.endScene, good.present, good.setCameraMatrix},
         false,
         HookStatus::BreakpointAtTarget},
        {"EndScene too short",
         {good.reset, tooShort.code(), good.present, good.setCameraMatrix},
         false,
         HookStatus::FunctionTooShort},
        {"Present too short",
         {good.reset, good.endScene, tooShort.code(), good.setCameraMatrix},
         false,
         HookStatus::FunctionTooShort},
        {"camera function not executable",
         {good.reset, good.endScene, good.present, data},
         false,
         HookStatus::NotExecutable},
        {"a thread cannot be stopped while enabling", good, true, HookStatus::ThreadsNotFrozen},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        // Created only for the last case and destroyed at the end of its iteration, so later
        // installs can suspend every thread again.
        std::optional<test::UnsuspendableThread> stuck;
        if (f.stuckThread)
            stuck.emplace();
        DetourTrampolines trampolines;
        const HookStatus got = InstallDetours(f.targets, trampolines);
        EXPECT_EQ(got, f.want) << HookStatusText(got);
        EXPECT_TRUE(Empty(trampolines));
        // The good targets are checked even when another target caused the failure, showing that
        // no hook was written before the refusal.
        EXPECT_EQ(BytesAt(good.reset), before[0]);
        EXPECT_EQ(BytesAt(good.endScene), before[1]);
        EXPECT_EQ(BytesAt(good.present), before[2]);
        EXPECT_EQ(BytesAt(good.setCameraMatrix), before[3]);
        EXPECT_EQ(breakpoint.code()[0], 0xCC);
        EXPECT_EQ(std::memcmp(tooShort.code(), returnThenCode, sizeof returnThenCode), 0);
    }

    // Uses the same targets the failed attempts used, so Ok shows their half-made hooks were
    // forgotten rather than counted as already created.
    DetourTrampolines trampolines;
    const HookStatus got = InstallDetours(good, trampolines);
    ASSERT_EQ(got, HookStatus::Ok) << HookStatusText(got);
    EXPECT_EQ(JumpTarget(good.reset), Address(reinterpret_cast<void*>(&ResetHook)));
    EXPECT_EQ(JumpTarget(good.endScene), Address(reinterpret_cast<void*>(&EndSceneHook)));
    EXPECT_EQ(JumpTarget(good.present), Address(reinterpret_cast<void*>(&PresentHook)));
    EXPECT_EQ(JumpTarget(good.setCameraMatrix),
              Address(reinterpret_cast<void*>(&CameraMatrixDetour)));
    // Each trampoline leads to the code its detour replaced.
    ASSERT_TRUE(trampolines.reset && trampolines.endScene && trampolines.present &&
                trampolines.setCameraMatrix);
    // With 3, HotPatch gives 2·3+1 = 7, Frame gives 3+7 = 10 and CallFirst gives 3·3+5 = 14.
    EXPECT_EQ(AsFn(trampolines.reset)(3), 7);
    EXPECT_EQ(AsFn(trampolines.endScene)(3), 10);
    EXPECT_EQ(AsFn(trampolines.present)(3), 7);
    EXPECT_EQ(AsFn(trampolines.setCameraMatrix)(3), 14);
}

} // namespace
} // namespace vantor
