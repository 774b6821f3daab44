/*
 * Tests for building a hook trampoline from the first bytes of a target function, placed at
 * kTarget, with the trampoline given the address kTramp. Each expected trampoline is spelled out
 * byte by byte, with relative displacements computed by Rel, so the tests check that relative
 * branches keep their absolute targets and short jumps are widened. They also check that a jump
 * back follows the copied bytes and that target instruction starts map to trampoline offsets.
 * Refusals must return their own HookStatus and leave the trampoline empty, and every status must
 * have distinct text.
 */
#include "hook/Trampoline.h"
#include "tests/support/HookStatusPrinter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vantor::hook {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Every expected displacement below is derived from these two addresses, so changing one changes
// every expected encoding.
constexpr std::uint32_t kTarget = 0x00401000;
constexpr std::uint32_t kTramp = 0x10000000;

// Appends the 32-bit displacement of a branch whose encoding ends at `end`.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Bytes Rel(std::uint32_t end, std::uint32_t to) {
    // Unsigned subtraction wraps, giving the two's-complement displacement for a backward branch:
    // from 0x10000005 to 0x00401000 it is 0xF0400FFB, stored little-endian as FB 0F 40 F0.
    const std::uint32_t r = to - end;
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(r >> 8),
            static_cast<std::uint8_t>(r >> 16), static_cast<std::uint8_t>(r >> 24)};
}

// Bytes are compared as text so that a failed expectation prints both runs in readable hex; b
// holds two digits, a space and the terminator.
std::string Hex(const std::uint8_t* p, std::size_t n) {
    std::string s;
    char b[4];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02X ", p[i]);
        s += b;
    }
    return s;
}

// copied counts the target bytes moved into the trampoline, and patched counts the bytes the
// 5-byte jump overwrites. patched can exceed copied when padding after a jump or return is taken
// over, as in the last two cases.
struct RelocationCase {
    const char* name;
    Bytes code;
    Bytes trampoline;
    int copied;
    int patched;
    std::vector<std::pair<int, int>> offsets; // target offset -> trampoline offset
};

// In the widened case, 78 05 at offset 2 ends at kTarget+4 and so aims at kTarget+9. As 0F 88
// rel32 it takes six bytes, which moves the instruction at target offset 4 to trampoline offset 8.
std::vector<RelocationCase> RelocationCases() {
    return {
        {"hot-patch prologue is copied whole and followed by the jump back",
         {0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0x8D, 0x04, 0x09},
         Bytes{0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0xE9} + Rel(kTramp + 10, kTarget + 5),
         5,
         5,
         {{0, 0}, {2, 2}, {3, 3}}},
        {"call rel32 keeps its absolute target",
         Bytes{0xE8} + Rel(kTarget + 5, 0x402000) + Bytes{0x83, 0xC0, 0x05, 0xC3},
         Bytes{0xE8} + Rel(kTramp + 5, 0x402000) + Bytes{0xE9} + Rel(kTramp + 10, kTarget + 5),
         5,
         5,
         {{0, 0}}},
        {"short conditional jump is widened and later offsets move by four",
         {0x85, 0xC9, 0x78, 0x05, 0x8D, 0x04, 0x09, 0xC3},
         Bytes{0x85, 0xC9, 0x0F, 0x88} + Rel(kTramp + 8, kTarget + 9) +
             Bytes{0x8D, 0x04, 0x09, 0xE9} + Rel(kTramp + 16, kTarget + 7),
         7,
         7,
         {{0, 0}, {2, 2}, {4, 8}}},
        {"frame set-up with sub esp, imm8 is copied up to its end",
         {0x55, 0x8B, 0xEC, 0x83, 0xEC, 0x08, 0x89, 0x4D, 0xFC},
         Bytes{0x55, 0x8B, 0xEC, 0x83, 0xEC, 0x08, 0xE9} + Rel(kTramp + 11, kTarget + 6),
         6,
         6,
         {{0, 0}, {1, 1}, {3, 3}}},
        {"near conditional jump keeps its condition",
         Bytes{0x0F, 0x84} + Rel(kTarget + 6, 0x400F00) + Bytes{0xC3},
         Bytes{0x0F, 0x84} + Rel(kTramp + 6, 0x400F00) + Bytes{0xE9} +
             Rel(kTramp + 11, kTarget + 6),
         6,
         6,
         {{0, 0}}},
        {"short jump followed by padding needs no jump back",
         {0xEB, 0x10, 0xCC, 0xCC, 0xCC, 0x55},
         Bytes{0xE9} + Rel(kTramp + 5, kTarget + 0x12),
         2,
         5,
         {{0, 0}}},
        {"return followed by padding", {0xC3, 0x90, 0x90, 0x90, 0x90}, {0xC3}, 1, 5, {{0, 0}}},
    };
}

// Each case checks the bytes, both lengths, the number of mapped instruction starts and every
// mapping.
TEST(HookTrampoline, RelocatesWholeInstructions) {
    for (const RelocationCase& c : RelocationCases()) {
        SCOPED_TRACE(c.name);
        Trampoline t;
        ASSERT_EQ(BuildTrampoline(c.code.data(), c.code.size(), kTarget, kTramp, t),
                  HookStatus::Ok);
        EXPECT_EQ(Hex(t.code.data(), t.size), Hex(c.trampoline.data(), c.trampoline.size()));
        EXPECT_EQ(t.copiedLength, c.copied);
        EXPECT_EQ(t.patchLength, c.patched);
        ASSERT_EQ(t.count, c.offsets.size());
        for (auto [from, to] : c.offsets)
            EXPECT_EQ(TrampolineOffsetFor(t, from), to) << "target offset " << from;
    }
}

// Only instruction starts map: a stopped thread is never in the middle of one.
TEST(HookTrampoline, OffsetsInsideAnInstructionOrPastTheCopyDoNotMap) {
    // Instruction starts here are 0, 2 and 3. Offsets 1 and 4 fall inside instructions, and offset
    // 5 lies past the five copied bytes.
    const Bytes code{0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0x8D, 0x04, 0x09};
    Trampoline t;
    ASSERT_EQ(BuildTrampoline(code.data(), code.size(), kTarget, kTramp, t), HookStatus::Ok);
    EXPECT_EQ(TrampolineOffsetFor(t, 1), -1);
    EXPECT_EQ(TrampolineOffsetFor(t, 4), -1);
    EXPECT_EQ(TrampolineOffsetFor(t, 5), -1);
}

TEST(HookTrampoline, RefusesWhatItCannotRelocate) {
    const struct {
        const char* name;
        Bytes code;
        HookStatus want;
    } cases[] = {
        {"loop back to the first byte",
         {0x49, 0x75, 0xFD, 0x89, 0xC8, 0xC3},
         HookStatus::BranchIntoPatch},
        {"forward jump into the copied bytes",
         {0x74, 0x01, 0x90, 0x55, 0x8B, 0xEC},
         HookStatus::BranchIntoPatch},
        {"jump into the padding the jump takes over",
         {0xEB, 0x01, 0xCC, 0xCC, 0xCC},
         HookStatus::BranchIntoPatch},
        {"jecxz has no long form",
         {0x51, 0xE3, 0x10, 0x59, 0x5A, 0xC3},
         HookStatus::UnsupportedInstruction},
        {"16-bit jump cuts the target",
         {0x66, 0xE9, 0x10, 0x00, 0x90, 0x90},
         HookStatus::UnsupportedInstruction},
        {"call of the next instruction reads its own address",
         {0xE8, 0, 0, 0, 0, 0x58, 0xC3},
         HookStatus::UnsupportedInstruction},
        {"return followed by code", {0xC3, 0x55, 0x8B, 0xEC, 0x5D}, HookStatus::FunctionTooShort},
        {"return at the end of what can be read", {0x90, 0xC3}, HookStatus::FunctionTooShort},
        {"invalid opcode", {0xFF, 0xFF, 0x90, 0x90, 0x90}, HookStatus::InvalidInstruction},
        {"breakpoint on the first instruction",
         {0xCC, 0x55, 0x8B, 0xEC, 0x5D},
         HookStatus::BreakpointAtTarget},
        {"breakpoint on a later instruction the jump overwrites",
         {0x55, 0x8B, 0xEC, 0xCC, 0x5D, 0xC3},
         HookStatus::BreakpointAtTarget},
        {"instruction cut off by the end of memory",
         {0x55, 0x8B, 0xEC, 0x81},
         HookStatus::InvalidInstruction},
    };
    // A branch landing anywhere in the bytes the jump overwrites is refused, including the CC
    // padding in the third case, where EB 01 aims at offset 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Trampoline t;
        const HookStatus got = BuildTrampoline(c.code.data(), c.code.size(), kTarget, kTramp, t);
        EXPECT_EQ(got, c.want) << HookStatusText(got);
        // Every refusal must leave nothing built.
        EXPECT_EQ(t.size, 0);
    }
}

TEST(HookTrampoline, JumpBytesReachBackwardsAcrossTheAddressSpace) {
    // The displacement is taken from the end of the 5-byte E9 jump. The backward case wraps across
    // the address space, matching the bytes traced at Rel.
    const auto forward = JumpBytes(0x00401000, 0x10000000);
    const auto back = JumpBytes(0x10000000, 0x00401000);
    EXPECT_EQ(Hex(forward.data(), 5), Hex((Bytes{0xE9} + Rel(0x00401005, 0x10000000)).data(), 5));
    EXPECT_EQ(Hex(back.data(), 5), "E9 FB 0F 40 F0 ");
}

TEST(HookStatusText, EveryStatusHasItsOwnText) {
    std::vector<std::string> seen;
    // Walks every value from 0 through ThreadsNotFrozen. Each value must have its own text,
    // distinct from every earlier one and from the fallback text.
    for (int s = 0; s <= static_cast<int>(HookStatus::ThreadsNotFrozen); ++s) {
        const std::string text = HookStatusText(static_cast<HookStatus>(s));
        EXPECT_NE(text, "unknown status") << s;
        for (const std::string& other : seen)
            EXPECT_NE(text, other) << s;
        seen.push_back(text);
    }
}

} // namespace
} // namespace vantor::hook
