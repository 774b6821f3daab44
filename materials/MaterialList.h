#pragma once
// The game's car materials: one circular list whose links are the address of each record's
// next field, closed by the list head itself.
#include "base/HostMemory.h"
#include "base/HostPages.h"
#include "materials/CarMaterial.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace vantor {

// Far more than the game ever holds. A list that changes under the walk or is corrupt may never
// lead back to the head; the walk stops after this many records rather than loop for ever.
inline constexpr std::uint32_t kMaxHostMaterials = 4096;

// Calls visit(record address) for each record of the game's list, in list order, allocating
// nothing. A visitor that returns bool ends the walk by returning false. A null link ends it
// too, and so does a link to a record that is not 4-byte aligned or not wholly readable: the
// walk reads nothing it has not checked.
template <class Visitor> void ForEachHostMaterial(Visitor&& visit) {
    constexpr HostAddr nextOffset = offsetof(CarMaterial, next);
    HostPageCache pages;
    if (!pages.readable(host::kMaterialListHead, sizeof(HostAddr)))
        return;
    HostAddr link = HostReadPointer(host::kMaterialListHead);
    for (std::uint32_t seen = 0;
         seen < kMaxHostMaterials && link != 0 && link != host::kMaterialListHead; ++seen) {
        const HostAddr record = link - nextOffset;
        if (link % alignof(CarMaterial) != 0 || link < nextOffset ||
            !pages.readable(record, kCarMaterialSize))
            return;
        if constexpr (std::is_same_v<std::invoke_result_t<Visitor&, HostAddr>, bool>) {
            if (!visit(record))
                return;
        } else {
            visit(record);
        }
        link = HostReadPointer(link);
    }
}

} // namespace vantor
