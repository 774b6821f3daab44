#pragma once
// File contents built by hand in tests, field by field, little-endian.
#include <bit>
#include <cstdint>
#include <vector>

namespace vantor::test {

using Bytes = std::vector<std::uint8_t>;

inline void Put32(Bytes& b, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

inline void PutF(Bytes& b, float f) {
    Put32(b, std::bit_cast<std::uint32_t>(f));
}

} // namespace vantor::test
