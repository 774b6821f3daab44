#include "hook/Trampoline.h"

#include "hook/InstructionDecoder.h"

#include <cstring>

namespace vantor::hook {

namespace {

class CodeBuffer {
public:
    explicit CodeBuffer(Trampoline& t, std::uint32_t base) : t_(t), base_(base) {}
    std::uint32_t here() const { return base_ + t_.size; }
    void byte(std::uint8_t b) { t_.code[t_.size++] = b; }
    void bytes(const std::uint8_t* p, std::size_t n) {
        std::memcpy(t_.code.data() + t_.size, p, n);
        t_.size = static_cast<std::uint8_t>(t_.size + n);
    }
    // The displacement is measured from the end of the instruction, which ends with it.
    void rel32To(std::uint32_t target) {
        const std::uint32_t rel = target - (here() + 4);
        for (int i = 0; i < 4; ++i)
            byte(static_cast<std::uint8_t>(rel >> (8 * i)));
    }

private:
    Trampoline& t_;
    std::uint32_t base_;
};

constexpr std::uint8_t kInt3 = 0xCC;

bool IsPadding(std::uint8_t b) {
    return b == kInt3 || b == 0x90;
}

bool IsBranch(InstructionKind k) {
    return k == InstructionKind::Call || k == InstructionKind::Jump ||
           k == InstructionKind::ConditionalJump || k == InstructionKind::CounterJump;
}

// The copy of one instruction, with a relative branch re-aimed at its original target and a
// short form widened to 32 bits.
HookStatus Relocate(const std::uint8_t* src, const Instruction& in, CodeBuffer& out) {
    switch (in.kind) {
    case InstructionKind::Call:
        out.byte(0xE8);
        out.rel32To(in.target);
        return HookStatus::Ok;
    case InstructionKind::Jump:
        out.byte(0xE9);
        out.rel32To(in.target);
        return HookStatus::Ok;
    case InstructionKind::ConditionalJump:
        out.byte(0x0F);
        out.byte(static_cast<std::uint8_t>(0x80 | in.condition));
        out.rel32To(in.target);
        return HookStatus::Ok;
    case InstructionKind::CounterJump: // no form reaches further than 127 bytes
        return HookStatus::UnsupportedInstruction;
    default:
        out.bytes(src, in.length);
        return HookStatus::Ok;
    }
}

} // namespace

HookStatus BuildTrampoline(const std::uint8_t* code, std::size_t available,
                           std::uint32_t targetAddress, std::uint32_t trampolineAddress,
                           Trampoline& out) {
    out = Trampoline{};
    CodeBuffer buffer(out, trampolineAddress);
    Instruction in;
    std::size_t copied = 0;
    bool flowEnded = false;

    // Decode and check first: a refused target leaves nothing half built.
    Instruction list[kMaxCopiedInstructions];
    std::size_t count = 0;
    while (copied < kJumpSize) {
        if (!DecodeInstruction(code + copied, available - copied,
                               targetAddress + static_cast<std::uint32_t>(copied), in))
            return HookStatus::InvalidInstruction;
        // A debugger's or another tool's breakpoint: copied, it would trap where its owner
        // does not expect it.
        if (code[copied] == kInt3)
            return HookStatus::BreakpointAtTarget;
        list[count++] = in;
        copied += in.length;
        if (EndsFlow(in)) {
            flowEnded = true;
            break;
        }
    }
    // Code that ends before the jump fits may only be followed by padding, which the jump can
    // take over.
    if (copied < kJumpSize) {
        if (available < kJumpSize)
            return HookStatus::FunctionTooShort;
        for (std::size_t i = copied; i < kJumpSize; ++i)
            if (!IsPadding(code[i]))
                return HookStatus::FunctionTooShort;
    }
    const std::size_t patchLength = copied < kJumpSize ? kJumpSize : copied;

    std::uint32_t address = targetAddress;
    for (std::size_t i = 0; i < count; ++i) {
        const Instruction& c = list[i];
        if (IsBranch(c.kind)) {
            if (c.operand16)
                return HookStatus::UnsupportedInstruction;
            if (c.target - targetAddress < patchLength)
                return HookStatus::BranchIntoPatch;
            // A call of the very next instruction reads its own address from the stack.
            if (c.kind == InstructionKind::Call && c.target == address + c.length)
                return HookStatus::UnsupportedInstruction;
        }
        address += c.length;
    }

    std::size_t offset = 0;
    for (std::size_t i = 0; i < count; ++i) {
        out.targetOffset[i] = static_cast<std::uint8_t>(offset);
        out.trampolineOffset[i] = out.size;
        const HookStatus s = Relocate(code + offset, list[i], buffer);
        if (s != HookStatus::Ok) {
            out = Trampoline{};
            return s;
        }
        offset += list[i].length;
    }
    if (!flowEnded) {
        buffer.byte(0xE9);
        buffer.rel32To(targetAddress + static_cast<std::uint32_t>(copied));
    }
    out.count = static_cast<std::uint8_t>(count);
    out.copiedLength = static_cast<std::uint8_t>(copied);
    out.patchLength = static_cast<std::uint8_t>(patchLength);
    return HookStatus::Ok;
}

int TrampolineOffsetFor(const Trampoline& t, std::uint32_t targetOffset) {
    for (std::size_t i = 0; i < t.count; ++i)
        if (t.targetOffset[i] == targetOffset)
            return t.trampolineOffset[i];
    return -1;
}

std::array<std::uint8_t, kJumpSize> JumpBytes(std::uint32_t from, std::uint32_t to) {
    const std::uint32_t rel = to - (from + kJumpSize);
    return {0xE9, static_cast<std::uint8_t>(rel), static_cast<std::uint8_t>(rel >> 8),
            static_cast<std::uint8_t>(rel >> 16), static_cast<std::uint8_t>(rel >> 24)};
}

} // namespace vantor::hook
