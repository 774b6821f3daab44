/*
 * Compares each frame's vertices and indices, list after list, with the copies kept from the last
 * upload, and reports which of the two changed. update runs Refresh once for each buffer, then
 * marks the copies known. forget clears that mark, so both buffers report a change on the next
 * update.
 */
#include "overlay/DrawDataUpload.h"

#include <cstring>

namespace vantor {

namespace {

// Whether the lists' elements, one after another, are those of `kept`; then `kept` holds them.
template <class T, class Of>
bool Refresh(ImVector<T>& kept, const ImDrawData& data, bool known, int total, Of elementsOf) {
    // An unknown copy or a different total skips the comparison: 300 kept vertices against 320 new
    // ones counts as changed at once.
    bool same = known && kept.Size == total;
    int at = 0;
    for (int n = 0; same && n < data.CmdListsCount; ++n) {
        const ImVector<T>& list = elementsOf(*data.CmdLists[n]);
        // An empty list matches without a memcmp, since its Data may be null.
        same = list.Size == 0 || std::memcmp(kept.Data + at, list.Data, sizeof(T) * list.Size) == 0;
        at += list.Size;
    }
    if (same)
        return false;
    // ImVector's resize keeps its capacity, so once the largest frame has been seen, the copy is
    // rewritten in place.
    kept.resize(total);
    at = 0;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImVector<T>& list = elementsOf(*data.CmdLists[n]);
        if (list.Size > 0)
            std::memcpy(kept.Data + at, list.Data, sizeof(T) * list.Size);
        at += list.Size;
    }
    return true;
}

} // namespace

DrawDataUpload::Changes DrawDataUpload::update(const ImDrawData& data) {
    Changes changes;
    changes.vertices = Refresh(
        vertices_, data, known_, data.TotalVtxCount,
        [](const ImDrawList& l) -> const auto& { return l.VtxBuffer; });
    changes.indices = Refresh(
        indices_, data, known_, data.TotalIdxCount,
        [](const ImDrawList& l) -> const auto& { return l.IdxBuffer; });
    known_ = true;
    return changes;
}

} // namespace vantor
