#pragma once
// Writes x86 machine code at a fixed address, for the host's functions and routines that must
// sit at exact places.
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace vantor::standin {

inline std::uint32_t AddressOf(const volatile void* p) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

class CodeWriter {
public:
    explicit CodeWriter(std::uint32_t at) : at_(at) {}
    std::uint32_t at() const { return at_; }

    void bytes(std::initializer_list<std::uint8_t> b) {
        for (std::uint8_t v : b)
            put(v);
    }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            put(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void rel32(std::uint32_t target) { u32(target - (at_ + 4)); }

    void callRel(std::uint32_t target) { bytes({0xE8}), rel32(target); }
    void jmpRel(std::uint32_t target) { bytes({0xE9}), rel32(target); }
    void ret() { bytes({0xC3}); }
    void incMem(std::uint32_t addr) { bytes({0xFF, 0x05}), u32(addr); } // inc dword [addr]
    void movEaxMem(std::uint32_t addr) { bytes({0xA1}), u32(addr); }    // mov eax, [addr]
    void movEcxMem(std::uint32_t addr) { bytes({0x8B, 0x0D}), u32(addr); }
    void movEcxImm(std::uint32_t v) { bytes({0xB9}), u32(v); }
    void pushMem(std::uint32_t addr) { bytes({0xFF, 0x35}), u32(addr); }
    void callMem(std::uint32_t addr) { bytes({0xFF, 0x15}), u32(addr); } // 6 bytes

    // Keeps ESP in `slot` and, after the code between, counts a mismatch in `counter` and
    // puts ESP back so the routine still returns.
    void saveEsp(std::uint32_t slot) { bytes({0x89, 0x25}), u32(slot); }
    void checkEsp(std::uint32_t slot, std::uint32_t counter) {
        bytes({0x3B, 0x25}), u32(slot); // cmp esp, [slot]
        bytes({0x74, 0x0C});            // je +12
        incMem(counter);                // 6 bytes
        bytes({0x8B, 0x25}), u32(slot); // mov esp, [slot]
    }

private:
    void put(std::uint8_t v) {
        std::memcpy(reinterpret_cast<void*>(static_cast<std::uintptr_t>(at_)), &v, 1);
        ++at_;
    }
    std::uint32_t at_;
};

} // namespace vantor::standin
