#pragma once
// Decoding of one 32-bit x86 instruction, reduced to what relocating it needs: its length,
// whether it branches, where to, and whether control can fall through to the next instruction.
#include <cstddef>
#include <cstdint>

namespace vantor::hook {

enum class InstructionKind : std::uint8_t {
    Plain,           // runs the same from any address
    Call,            // call rel32
    Jump,            // jmp rel8 / rel32
    ConditionalJump, // jcc rel8 / rel32
    CounterJump,     // loop, loope, loopne, jcxz, jecxz: rel8 only, no long form exists
    Return,          // ret, ret imm16
    IndirectJump,    // jmp through a register or memory
};

struct Instruction {
    std::uint8_t length = 0;
    InstructionKind kind = InstructionKind::Plain;
    std::uint32_t target = 0;   // absolute target of a relative branch
    std::uint8_t condition = 0; // ConditionalJump: the condition nibble (0x74 / 0F 84 -> 4)
    bool operand16 = false;     // operand-size prefix on a branch: the target is cut to 16 bits
};

// Decodes the instruction at code, of which available bytes may be read, as if it lay at
// address. Returns false for bytes that are no valid instruction or that run past available.
bool DecodeInstruction(const std::uint8_t* code, std::size_t available, std::uint32_t address,
                       Instruction& out);

// Whether execution never continues with the following instruction.
inline bool EndsFlow(const Instruction& in) {
    return in.kind == InstructionKind::Jump || in.kind == InstructionKind::Return ||
           in.kind == InstructionKind::IndirectJump;
}

} // namespace vantor::hook
