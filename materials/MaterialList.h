#pragma once
// The game's car materials: one circular list whose links are the address of each record's
// next field, closed by the list head itself.
#include "base/HostMemory.h"
#include "base/HostPages.h"
#include "materials/CarMaterial.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace vantor {

// Far more than the game ever holds. A list that changes under the walk or is corrupt may never
// lead back to the head; the walk stops after this many records rather than loop for ever.
inline constexpr std::uint32_t kMaxHostMaterials = 4096;

// The game's list one record at a time, in list order, allocating nothing. A null link ends it,
// and so does the bound, and so does a link to a record that is not 4-byte aligned or not wholly
// readable: the walk reads nothing it has not checked. The page answers last as long as the walk.
class HostMaterialWalk {
public:
    HostMaterialWalk() {
        if (pages_.readable(host::kMaterialListHead, sizeof(HostAddr)))
            link_ = HostReadPointer(host::kMaterialListHead);
    }

    // The next record's address into record; false at the end of the list.
    bool next(HostAddr& record) {
        constexpr HostAddr nextOffset = offsetof(CarMaterial, next);
        if (seen_ >= kMaxHostMaterials || link_ == 0 || link_ == host::kMaterialListHead)
            return false;
        const HostAddr at = link_ - nextOffset;
        if (link_ % alignof(CarMaterial) != 0 || link_ < nextOffset ||
            !pages_.readable(at, kCarMaterialSize)) {
            link_ = 0; // ended for good, even if the memory becomes readable later
            return false;
        }
        ++seen_;
        record = at;
        link_ = HostReadPointer(link_);
        return true;
    }

private:
    HostPageCache pages_;
    HostAddr link_ = 0;
    std::uint32_t seen_ = 0;
};

// Calls visit(record address) for each record of the game's list, in list order, under the
// walk's checks. A visitor that returns bool ends the walk by returning false.
template <class Visitor> void ForEachHostMaterial(Visitor&& visit) {
    HostMaterialWalk walk;
    for (HostAddr record; walk.next(record);) {
        if constexpr (std::is_same_v<std::invoke_result_t<Visitor&, HostAddr>, bool>) {
            if (!visit(record))
                return;
        } else {
            visit(record);
        }
    }
}

} // namespace vantor
