/*
 * Holds the editor's selected game material and the car and wheel paint overrides, each kept as an
 * address plus the key read when it was chosen. selectMaterial keeps one snapshot per key, and
 * confirmReset copies that snapshot's editable block back. DropVanishedMaterials walks the game's
 * list and clears any held address that is no longer there with the same key.
 */
#include "materials/MaterialEditor.h"

#include "materials/MaterialList.h"

#include <cstring>

namespace vantor {

namespace {

void ToggleOverride(HostAddr selected, std::uint32_t selectedKey, Shared<HostAddr>& override,
                    std::uint32_t& overrideKey) {
    // With nothing selected, nothing changes. Choosing the held address again clears the override
    // and leaves its key unused.
    if (!selected)
        return;
    if (override == selected) {
        override = 0;
        return;
    }
    override = selected;
    overrideKey = selectedKey;
}

} // namespace

void MaterialEditorState::selectMaterial(HostAddr record) {
    if (!record)
        return;
    selected = record;
    selectedKey = HostMaterialKey(record);
    saveFailed = false;
    // try_emplace keeps an existing snapshot, so a reset returns to the values first seen for that
    // key, not those at the latest selection.
    snapshots.try_emplace(selectedKey, HostRead<CarMaterial>(record)); // the first copy stays
}

void MaterialEditorState::toggleCarPaint(Shared<HostAddr>& carPaintOverride) {
    ToggleOverride(selected, selectedKey, carPaintOverride, carPaintKey);
}

void MaterialEditorState::toggleWheelPaint(Shared<HostAddr>& wheelPaintOverride) {
    ToggleOverride(selected, selectedKey, wheelPaintOverride, wheelPaintKey);
}

bool MaterialEditorState::isCarPaint(HostAddr carPaintOverride) const {
    return selected && selected == carPaintOverride;
}

bool MaterialEditorState::isWheelPaint(HostAddr wheelPaintOverride) const {
    return selected && selected == wheelPaintOverride;
}

void MaterialEditorState::requestReset() {
    if (selected)
        resetRequested = true;
}

void MaterialEditorState::confirmReset() {
    resetRequested = false;
    if (!selected)
        return;
    // The lookup uses the key stored in the record now, not `selectedKey`.
    const auto found = snapshots.find(HostMaterialKey(selected));
    if (found == snapshots.end())
        return;
    // Only what the editor can change: a link from the snapshot may be stale by now.
    const auto* from = reinterpret_cast<const unsigned char*>(&found->second);
    // Copies bytes 84 to 236 of the record: the 38 editable floats, 152 bytes.
    std::memcpy(HostPtr(selected + kMaterialParameterOffset), from + kMaterialParameterOffset,
                kMaterialParameterEnd - kMaterialParameterOffset);
}

void MaterialEditorState::cancelReset() {
    resetRequested = false;
}

void DropVanishedMaterials(MaterialEditorState& editor, PaintOverrides overrides) {
    const HostAddr car = overrides.car, wheel = overrides.wheel;
    // Nothing held, the usual frame, returns before anything is set up for a walk.
    if (editor.selected == 0 && car == 0 && wheel == 0)
        return;
    struct Held {
        HostAddr address;
        std::uint32_t key;
        bool found;
    } held[] = {{editor.selected, editor.selectedKey, false},
                {car, editor.carPaintKey, false},
                {wheel, editor.wheelPaintKey, false}};
    int missing = 0;
    for (Held& h : held) {
        // Empty slots count as found, so `missing` counts only held addresses. With a selection
        // and a car override but no wheel override, `missing` starts at 2.
        h.found = h.address == 0;
        missing += h.found ? 0 : 1;
    }
    ForEachHostMaterial([&](HostAddr record) {
        for (Held& h : held) {
            // The address and the key must both match. A different record now at the same address
            // counts as gone.
            if (!h.found && h.address == record && HostMaterialKey(record) == h.key) {
                h.found = true;
                --missing;
            }
        }
        // The walk stops as soon as every held record has been found.
        return missing > 0;
    });
    if (!held[0].found) {
        editor.selected = 0;
        editor.resetRequested = false; // it asked about the material that is gone
    }
    if (!held[1].found)
        overrides.car = 0;
    if (!held[2].found)
        overrides.wheel = 0;
}

} // namespace vantor
