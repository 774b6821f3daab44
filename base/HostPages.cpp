/*
 * Answers whether a host range is readable by walking its pages, remembering readable stretches in
 * a small round-robin cache so each region is asked about once per walk.
 */
#include "base/HostPages.h"

namespace vantor {

std::uint64_t HostPageCache::knownEnd(std::uint64_t at) const {
    for (const Stretch& s : known_)
        if (at >= s.begin && at < s.end)
            return s.end;
    return at;
}

bool HostPageCache::readable(HostAddr address, std::uint32_t size) {
    const std::uint64_t end = std::uint64_t{address} + size;
    // Computed in 64 bits so it cannot wrap: address 0xFFFFF000 with size 0x2000 ends at
    // 0x100001000, past 2^32, and is refused.
    if (end > (std::uint64_t{1} << 32))
        return false;
    for (std::uint64_t at = address & ~std::uint64_t{kHostPageSize - 1}; at < end;) {
        std::uint64_t reach = knownEnd(at);
        if (reach == at) {
            reach = HostReadableEnd(static_cast<HostAddr>(at));
            if (reach <= at)
                return false;
            // A new answer overwrites the oldest slot once all sixteen are filled.
            known_[next_] = {at, reach};
            next_ = (next_ + 1) % kStretches;
        }
        at = reach;
    }
    return true;
}

} // namespace vantor
