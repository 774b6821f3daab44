/*
 * Splits a host range into pages and asks about each page through a small direct-mapped table, so
 * a walk asks about a page again only when another page took its slot.
 */
#include "host/HostPages.h"

namespace vantor {

bool HostPageCache::readable(HostAddr address, std::uint32_t size) {
    if (size == 0)
        return true;
    const std::uint64_t last = std::uint64_t{address} + size - 1;
    if (last > UINT32_MAX)
        return false;
    const HostAddr lastPage = static_cast<HostAddr>(last) & ~(kHostPageSize - 1);
    for (HostAddr page = address & ~(kHostPageSize - 1);; page += kHostPageSize) {
        if (!pageReadable(page))
            return false;
        if (page == lastPage)
            return true;
    }
}

bool HostPageCache::pageReadable(HostAddr page) {
    // Page 0 becomes number 1, so a zeroed slot never matches a real page.
    const std::uint32_t number = page / kHostPageSize + 1;
    Slot& slot = slots_[number % kSlots];
    if (slot.pageNumber != number)
        slot = {number, HostPageReadable(page)};
    return slot.readable;
}

} // namespace vantor
