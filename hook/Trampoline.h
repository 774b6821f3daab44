#pragma once
// Building a trampoline: the whole instructions that the 5-byte jump at a target overwrites,
// copied to another address with their relative branches re-aimed, followed by a jump back to
// the first instruction that was left in place. Works on plain bytes and 32-bit addresses, so
// nothing here touches memory protection or threads.
#include "hook/Hook.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vantor::hook {

inline constexpr std::size_t kJumpSize = 5;           // E9 rel32
inline constexpr std::size_t kMaxTrampolineSize = 32; // room for the worst case, rounded up
inline constexpr std::size_t kMaxCopiedInstructions = 5;

struct Trampoline {
    std::array<std::uint8_t, kMaxTrampolineSize> code{};
    std::uint8_t size = 0;         // bytes of code in use
    std::uint8_t copiedLength = 0; // bytes of the target's instructions that were copied
    std::uint8_t patchLength = 0;  // bytes at the target that must not run once the jump is in
    std::uint8_t count = 0;        // instructions copied
    // Where each copied instruction starts, at the target and in the trampoline.
    std::array<std::uint8_t, kMaxCopiedInstructions> targetOffset{};
    std::array<std::uint8_t, kMaxCopiedInstructions> trampolineOffset{};
};

// Builds the trampoline for the code at targetAddress, of which `available` bytes can be read
// from `code`, to be placed at trampolineAddress.
HookStatus BuildTrampoline(const std::uint8_t* code, std::size_t available,
                           std::uint32_t targetAddress, std::uint32_t trampolineAddress,
                           Trampoline& out);

// The trampoline offset at which a thread stopped at `targetOffset` within the patched bytes
// carries on, or -1 when no copied instruction starts there.
int TrampolineOffsetFor(const Trampoline& t, std::uint32_t targetOffset);

// The bytes of a jump from `from` to `to`: E9 and the 32-bit displacement.
std::array<std::uint8_t, kJumpSize> JumpBytes(std::uint32_t from, std::uint32_t to);

} // namespace vantor::hook
