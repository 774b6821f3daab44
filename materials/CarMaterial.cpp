/*
 * Reads a material's name and key, either from the tool's copy or in place from the game's record.
 * Each name is cut off at the 64-byte field, since the game's bytes need not hold a NUL.
 */
#include "materials/CarMaterial.h"

#include "base/HostMemory.h"

#include <cstring>

namespace vantor {

namespace {

std::string_view NameField(const char* name) {
    // For "Gloss" followed by a NUL this gives length 5. With no NUL in the field, the length is
    // the full 64.
    const void* end = std::memchr(name, '\0', sizeof CarMaterial::name);
    return {name, end ? static_cast<std::size_t>(static_cast<const char*>(end) - name)
                      : sizeof CarMaterial::name};
}

} // namespace

std::string_view MaterialName(const CarMaterial& material) {
    return NameField(material.name);
}

std::string_view HostMaterialName(HostAddr record) {
    // The view points straight into the game's record, at the name field's offset of 20.
    return NameField(static_cast<const char*>(HostPtr(record + offsetof(CarMaterial, name))));
}

std::uint32_t HostMaterialKey(HostAddr record) {
    return HostRead<std::uint32_t>(record + offsetof(CarMaterial, key));
}

} // namespace vantor
