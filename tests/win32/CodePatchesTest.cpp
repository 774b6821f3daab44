#include "host/win32/CodePatches.h"
#include "base/HostMemory.h"
#include "hook/InstructionDecoder.h"
#include "host/win32/CallGates.h"
#include "standin/CodeWriter.h"
#include "tests/support/HostMemoryFixture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <array>

extern "C" {
// Written only by GateTargetRecorder: how many times it ran, the ECX it saw, and the return
// address on top of its stack.
volatile std::uint32_t gateSeenCalls = 0, gateSeenThis = 0, gateSeenReturn = 0;
void GateTargetRecorder();
}

// Stands for the host function 0x585290: notes its object and its return address.
asm(R"(
    .text
    .globl _GateTargetRecorder
_GateTargetRecorder:
    movl (%esp), %eax
    movl %eax, _gateSeenReturn
    movl %ecx, _gateSeenThis
    incl _gateSeenCalls
    ret
)");

namespace vantor {
namespace {

using standin::AddressOf;
using standin::CodeWriter;

constexpr HostAddr kObject = 0x9A0000;
volatile std::uint32_t espSlot = 0, espMismatches = 0;

// The assembly uses 32-bit registers, so code addresses fit in 32 bits.
std::uint32_t Address(void (*f)()) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(f));
}

void ResetGateRecord() {
    gateSeenCalls = 0;
    gateSeenThis = 0;
    gateSeenReturn = 0;
}

DWORD Protection(HostAddr at) {
    MEMORY_BASIC_INFORMATION info{};
    VirtualQuery(HostPtr(at), &info, sizeof info);
    return info.Protect;
}

void Protect(HostAddr at, DWORD protection) {
    DWORD old = 0;
    // VirtualProtect works on whole pages, so the address is rounded down to its 4 KiB page. The
    // old protection is discarded.
    VirtualProtect(HostPtr(at & ~0xFFFu), 0x1000, protection, &old);
}

template <std::size_t N> std::array<std::uint8_t, N> BytesAt(HostAddr at) {
    std::array<std::uint8_t, N> b;
    std::memcpy(b.data(), HostPtr(at), N);
    return b;
}

std::array<std::uint8_t, 5> CallBytes(HostAddr at, std::uint32_t to) {
    // The displacement counts from the end of the five-byte instruction and is stored low byte
    // first. For at 0x1000 and to 0x2000 it is 0xFFB.
    const std::uint32_t rel = to - (at + 5);
    return {0xE8, static_cast<std::uint8_t>(rel), static_cast<std::uint8_t>(rel >> 8),
            static_cast<std::uint8_t>(rel >> 16), static_cast<std::uint8_t>(rel >> 24)};
}

void RunRoutine(HostAddr routine) {
    reinterpret_cast<void (*)()>(static_cast<std::uintptr_t>(routine))();
}

class CodePatchesTest : public test::HostMemoryTest {
protected:
    void SetUp() override {
        test::HostMemoryTest::SetUp();
        ResetGateRecord();
        espMismatches = 0;
        // Every call the gate passes on lands in the recorder.
        CodeWriter(host::kCallGateTarget).jmpRel(Address(&GateTargetRecorder));
    }
    // The fixture zeroes host memory before each test, so every page must be writable again.
    void TearDown() override {
        Protect(host::kSkipJump, PAGE_EXECUTE_READWRITE);
        Protect(host::kNullCallSite, PAGE_EXECUTE_READWRITE);
        Protect(host::kCallGateSite, PAGE_EXECUTE_READWRITE);
    }

    // mov ecx, object; call `to` placed at `site`; ESP checked afterwards.
    HostAddr MemberCallSite(HostAddr site, std::uint32_t to) {
        // Starting 11 bytes before site puts the call instruction at site itself, so its return
        // address is site + 5, which the gate test expects.
        CodeWriter w(site - 11);
        w.saveEsp(AddressOf(&espSlot));
        w.movEcxImm(kObject);
        w.callRel(to);
        w.checkEsp(AddressOf(&espSlot), AddressOf(&espMismatches));
        w.ret();
        return site - 11;
    }
};

TEST_F(CodePatchesTest, WritesTheThreePatchesAndRestoresProtection) {
    // The instructions at each site before patching.
    CodeWriter(host::kSkipJump).bytes({0x74, 0x06});
    CodeWriter(host::kNullCallSite).bytes({0xFF, 0x15, 0x00, 0x10, 0x9A, 0x00});
    CodeWriter(host::kCallGateSite).callRel(host::kCallGateTarget);
    // Read-only code pages, as a host may have them: patched all the same, protection kept.
    Protect(host::kSkipJump, PAGE_EXECUTE_READ);
    Protect(host::kNullCallSite, PAGE_EXECUTE_READ);
    Protect(host::kCallGateSite, PAGE_EXECUTE_READ);

    const CodePatchResults done = ApplyCodePatches();

    EXPECT_TRUE(done.skipJump && done.nullCall && done.callGate);
    // Only the first byte of the short jump changes; its displacement stays the same.
    EXPECT_EQ((BytesAt<2>(host::kSkipJump)), (std::array<std::uint8_t, 2>{0xEB, 0x06}));
    const auto nullCall = CallBytes(host::kNullCallSite, Address(&NullCall));
    const auto site = BytesAt<6>(host::kNullCallSite);
    EXPECT_TRUE(std::equal(nullCall.begin(), nullCall.end(), site.begin()));
    // A five-byte call replaces the six-byte original, and the left-over byte is filled with 0x90.
    EXPECT_EQ(site[5], 0x90);
    EXPECT_EQ(BytesAt<5>(host::kCallGateSite),
              CallBytes(host::kCallGateSite, Address(&HostCallGate)));
    // Protection is read back for each page, showing it was restored after the write.
    EXPECT_EQ(Protection(host::kSkipJump), static_cast<DWORD>(PAGE_EXECUTE_READ));
    EXPECT_EQ(Protection(host::kNullCallSite), static_cast<DWORD>(PAGE_EXECUTE_READ));
    EXPECT_EQ(Protection(host::kCallGateSite), static_cast<DWORD>(PAGE_EXECUTE_READ));
}

// The gate is entered by the host's own call: it passes the object on in ECX and jumps, so the
// host function returns straight to the host's call site.
TEST_F(CodePatchesTest, HostCallGateCallsTheHostOnlyWhileOverlayAndCameraAreOff) {
    const HostAddr routine = MemberCallSite(host::kCallGateSite, Address(&HostCallGate));
    const struct {
        bool overlay, camera, called;
    } cases[] = {
        {false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}};
    // Only the row with both the overlay and the camera off reaches the host function.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "overlay " << c.overlay << ", camera " << c.camera);
        ToolState state;
        state.overlayVisible = c.overlay;
        state.cameraEnabled = c.camera;
        SetCallGateState(state);
        ResetGateRecord();
        RunRoutine(routine);
        EXPECT_EQ(gateSeenCalls, c.called ? 1u : 0u);
        if (c.called) {
            EXPECT_EQ(gateSeenThis, kObject);
            // The host function must return to just after the host's own call, which shows the
            // gate jumped rather than called.
            EXPECT_EQ(gateSeenReturn, host::kCallGateSite + 5);
        }
        // ESP must balance in every case, including when the gate skips the host function.
        EXPECT_EQ(espMismatches, 0u);
    }
}

TEST_F(CodePatchesTest, NullCallRemovesItsOneArgumentAndDoesNothingElse) {
    // Starting 8 bytes early places the call at the site, after the saved ESP and the push.
    CodeWriter w(host::kNullCallSite - 8);
    w.saveEsp(AddressOf(&espSlot));
    w.bytes({0x6A, 0x2A}); // push 42
    w.callRel(Address(&NullCall));
    w.checkEsp(AddressOf(&espSlot), AddressOf(&espMismatches));
    w.ret();
    RunRoutine(host::kNullCallSite - 8);
    // A balanced ESP after pushing one argument shows that NullCall removed exactly that argument.
    EXPECT_EQ(espMismatches, 0u);

    hook::Instruction in;
    const auto* code = reinterpret_cast<const std::uint8_t*>(&NullCall);
    // The first decoded instruction must be a return, and its bytes are compared exactly, so
    // NullCall does nothing before returning.
    ASSERT_TRUE(hook::DecodeInstruction(code, 16, Address(&NullCall), in));
    EXPECT_EQ(in.kind, hook::InstructionKind::Return);
    EXPECT_EQ((std::array<std::uint8_t, 3>{code[0], code[1], code[2]}),
              (std::array<std::uint8_t, 3>{0xC2, 0x04, 0x00}));
}

} // namespace
} // namespace vantor
