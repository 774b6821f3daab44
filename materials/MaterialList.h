#pragma once
// The game's car materials: one circular list whose links are the address of each record's
// next field, closed by the list head itself.
#include "base/HostMemory.h"
#include "materials/CarMaterial.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace vantor {

// Far more than the game ever holds. A list that changes under the walk or is corrupt may never
// lead back to the head; the walk stops after this many records rather than loop for ever.
inline constexpr std::uint32_t kMaxHostMaterials = 4096;

// The game's list one record at a time, in list order, allocating nothing. A null link ends it,
// and so does the bound.
class HostMaterialWalk {
public:
    HostMaterialWalk() : link_(HostReadPointer(host::kMaterialListHead)) {}

    // The next record's address into record; false at the end of the list.
    bool next(HostAddr& record) {
        if (seen_ >= kMaxHostMaterials || link_ == 0 || link_ == host::kMaterialListHead)
            return false;
        ++seen_;
        record = link_ - static_cast<HostAddr>(offsetof(CarMaterial, next));
        link_ = HostReadPointer(link_);
        return true;
    }

private:
    HostAddr link_;
    std::uint32_t seen_ = 0;
};

// Calls visit(record address) for each record of the game's list, in list order. A visitor that
// returns bool ends the walk by returning false.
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
