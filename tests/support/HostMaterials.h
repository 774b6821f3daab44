#pragma once
// Car material records laid out in the mapped host range and chained in the game's list, for
// tests and benchmarks.
#include "materials/CarMaterial.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vantor::test {

inline constexpr HostAddr kMaterialsBase = 0x700000;

// Writes a record at `at`: the key, the name (NUL-padded to 64 bytes, or all 64 bytes with no
// NUL when it is that long), parameter k = first + k, and reserved words 0xA0A0A0A0 + offset.
// The link is left for LinkHostMaterials.
void PutHostMaterial(HostAddr at, std::uint32_t key, std::string_view name, float first);

// Chains the records into the game's list in this order, closed by the head; none gives the
// empty list (the head holding its own address).
void LinkHostMaterials(std::span<const HostAddr> records);

// count records packed one after another (every 244 bytes, so only 4-byte aligned) from
// kMaterialsBase, keys 1000 + i, names "MATERIAL_<i>", parameters from i, linked in order.
std::vector<HostAddr> LayOutHostMaterials(int count);

} // namespace vantor::test
