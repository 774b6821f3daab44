/*
 * Builds car material records in host memory and chains them into the game's list. PutHostMaterial
 * writes one record's fields, LinkHostMaterials rewrites the links, and LayOutHostMaterials does
 * both for a packed run.
 */
#include "tests/support/HostMaterials.h"

#include "base/HostMemory.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace vantor::test {

void PutHostMaterial(HostAddr at, std::uint32_t key, std::string_view name, float first) {
    CarMaterial m{};
    constexpr std::uint32_t reserved = 0xA0A0A0A0;
    m.reserved0 = reserved + offsetof(CarMaterial, reserved0);
    m.reserved8 = reserved + offsetof(CarMaterial, reserved8);
    m.reserved16 = reserved + offsetof(CarMaterial, reserved16);
    m.reservedTail[0] = reserved + offsetof(CarMaterial, reservedTail);
    m.reservedTail[1] = reserved + offsetof(CarMaterial, reservedTail) + 4;
    m.key = key;
    // A longer name is cut to the field's size; the bytes after a shorter one stay zero from the
    // value-initialized record.
    std::memcpy(m.name, name.data(), std::min(name.size(), sizeof m.name));
    float parameters[kMaterialParameterCount];
    for (std::uint32_t k = 0; k < kMaterialParameterCount; ++k)
        parameters[k] = first + static_cast<float>(k);
    std::memcpy(reinterpret_cast<unsigned char*>(&m) + kMaterialParameterOffset, parameters,
                sizeof parameters);
    // Read before the whole record is written over, so a link already set survives.
    m.next = HostRead<std::uint32_t>(at + offsetof(CarMaterial, next)); // keep the link
    HostWrite(at, m);
}

void LinkHostMaterials(std::span<const HostAddr> records) {
    constexpr HostAddr nextOffset = offsetof(CarMaterial, next);
    HostAddr link = host::kMaterialListHead;
    for (const HostAddr r : records) {
        // Each link holds the address of the next record's link field, not its start: with records
        // A and B the head holds A's next address, A's link holds B's, and B's link holds the
        // head.
        HostWrite<std::uint32_t>(link, r + nextOffset);
        link = r + nextOffset;
    }
    HostWrite<std::uint32_t>(link, host::kMaterialListHead);
}

std::vector<HostAddr> LayOutHostMaterials(int count) {
    std::vector<HostAddr> records;
    for (int i = 0; i < count; ++i) {
        const HostAddr at = kMaterialsBase + static_cast<HostAddr>(i) * kCarMaterialSize;
        PutHostMaterial(at, 1000u + static_cast<std::uint32_t>(i), "MATERIAL_" + std::to_string(i),
                        static_cast<float>(i));
        records.push_back(at);
    }
    LinkHostMaterials(records);
    return records;
}

} // namespace vantor::test
