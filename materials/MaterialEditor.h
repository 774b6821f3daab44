#pragma once
// The Materials tab's state: the material shown, the first-seen copy of every material picked,
// the Reset question and the last save's outcome; and how the tab sets the two paint overrides
// (ToolState's carPaintOverride and wheelPaintOverride) that the frame copies into the car.
#include "base/HostAddresses.h"
#include "base/Shared.h"
#include "materials/CarMaterial.h"

#include <cstdint>
#include <map>

namespace vantor {

// The two paint overrides of ToolState: game CarMaterial addresses, 0 for none.
struct PaintOverrides {
    Shared<HostAddr>& car;
    Shared<HostAddr>& wheel;
};

struct MaterialEditorState {
    HostAddr selected = 0; // game CarMaterial, 0 for none
    bool resetRequested = false;
    bool saveFailed = false; // the last Save of the selected material wrote nothing
    // The keys the selection and the overrides had when they were set: an address the game has
    // since given to another material no longer counts as the same one.
    std::uint32_t selectedKey = 0;
    std::uint32_t carPaintKey = 0;
    std::uint32_t wheelPaintKey = 0;
    // By key, each material as it was when first picked in this process; never replaced.
    std::map<std::uint32_t, CarMaterial> snapshots;

    // Shows the record in the editor and keeps its first-seen copy.
    void selectMaterial(HostAddr record);
    // Makes the selected material the override, or clears the override if it already is.
    void toggleCarPaint(Shared<HostAddr>& carPaintOverride);
    void toggleWheelPaint(Shared<HostAddr>& wheelPaintOverride);
    bool isCarPaint(HostAddr carPaintOverride) const;
    bool isWheelPaint(HostAddr wheelPaintOverride) const;
    void requestReset();
    // Puts the parameters of the selected material back as they were when first picked; the
    // list link, key, name and the game's reserved words stay as the game has them now.
    void confirmReset();
    void cancelReset();
};

// The game may free or relink its records while the tool holds their addresses. Clears the
// selection (and its Reset question) and each override that is no longer a record of the
// game's list with the key it had when set. One walk of the list, and none while nothing is
// held.
void DropVanishedMaterials(MaterialEditorState& editor, PaintOverrides overrides);

} // namespace vantor
