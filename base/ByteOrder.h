#pragma once
// Little-endian words in the tool's files, whatever the build's byte order and alignment.
#include <bit>
#include <cstdint>

namespace vantor {

inline void PutU32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

inline std::uint32_t GetU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline void PutI32(std::uint8_t* p, std::int32_t v) {
    PutU32(p, static_cast<std::uint32_t>(v));
}
// Floats travel by reference, so no bit pattern passes through an x87 register on 32-bit x86,
// which would quieten a signalling NaN.
inline void PutF32(std::uint8_t* p, const float& v) {
    PutU32(p, std::bit_cast<std::uint32_t>(v));
}
inline std::int32_t GetI32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(GetU32(p));
}
inline void GetF32(const std::uint8_t* p, float& out) {
    out = std::bit_cast<float>(GetU32(p));
}

} // namespace vantor
