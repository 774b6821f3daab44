/*
 * Reduces one 32-bit x86 instruction, decoded by Zydis, to what relocation needs: its length, a
 * kind and, for a relative branch, the absolute target, the condition nibble and whether a 16-bit
 * operand size cuts the target. One decoder for legacy 32-bit mode is built on first use and
 * shared by every call.
 */
#include "hook/InstructionDecoder.h"

#include <Zydis/Zydis.h>

namespace vantor::hook {

namespace {

const ZydisDecoder& Decoder32() {
    // A function-local static is initialised once, even with concurrent first calls, and is only
    // read afterwards.
    static const ZydisDecoder decoder = [] {
        ZydisDecoder d;
        ZydisDecoderInit(&d, ZYDIS_MACHINE_MODE_LEGACY_32, ZYDIS_STACK_WIDTH_32);
        return d;
    }();
    return decoder;
}

// A call or jump through a register or memory does not depend on where it runs. A call becomes
// Plain and a jump becomes IndirectJump.
InstructionKind Classify(const ZydisDecodedInstruction& z) {
    const bool relative = (z.attributes & ZYDIS_ATTRIB_IS_RELATIVE) != 0;
    switch (z.meta.category) {
    case ZYDIS_CATEGORY_CALL:
        return relative ? InstructionKind::Call : InstructionKind::Plain;
    case ZYDIS_CATEGORY_UNCOND_BR:
        return relative ? InstructionKind::Jump : InstructionKind::IndirectJump;
    case ZYDIS_CATEGORY_COND_BR: {
        // jcc has a short form 70 to 7F and a near form 0F 80 to 8F, for example je as 74 or 0F
        // 84. Anything else in this category, such as loop or jecxz, has no near form.
        const bool shortJcc = z.opcode_map == ZYDIS_OPCODE_MAP_DEFAULT && (z.opcode & 0xF0) == 0x70;
        const bool nearJcc = z.opcode_map == ZYDIS_OPCODE_MAP_0F && (z.opcode & 0xF0) == 0x80;
        return shortJcc || nearJcc ? InstructionKind::ConditionalJump
                                   : InstructionKind::CounterJump;
    }
    case ZYDIS_CATEGORY_RET:
        return InstructionKind::Return;
    default:
        return InstructionKind::Plain;
    }
}

} // namespace

bool DecodeInstruction(const std::uint8_t* code, std::size_t available, std::uint32_t address,
                       Instruction& out) {
    ZydisDecoderContext context;
    ZydisDecodedInstruction z;
    if (!ZYAN_SUCCESS(ZydisDecoderDecodeInstruction(&Decoder32(), &context, code, available, &z)))
        return false;
    // Reset so that an instruction that is not a branch keeps target, condition and operand16 at
    // zero.
    out = Instruction{};
    out.length = z.length;
    out.kind = Classify(z);
    const bool branch = out.kind == InstructionKind::Call || out.kind == InstructionKind::Jump ||
                        out.kind == InstructionKind::ConditionalJump ||
                        out.kind == InstructionKind::CounterJump;
    if (branch) {
        // The signed displacement taken as unsigned: at 0x1000, a 2-byte branch with displacement
        // -4 gives 0x1000 + 2 + 0xFFFFFFFC = 0xFFE.
        const auto offset = static_cast<std::uint32_t>(z.raw.imm[0].value.s);
        out.target = address + z.length + offset; // wraps as the processor does
        out.condition = static_cast<std::uint8_t>(z.opcode & 0x0F);
        out.operand16 = z.operand_width == 16;
    }
    return true;
}

} // namespace vantor::hook
