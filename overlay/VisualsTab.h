#pragma once
// The VISUALS tab: the depth-of-field override, switched by one checkbox, with its five values.
#include "base/FileSystem.h"
#include "camera/DofOverride.h"
#include "settings/IniDocument.h"
#include "settings/ToolSettings.h"

namespace vantor {

// What the tab remembers between its frames.
struct VisualsTabState {
    bool dofToggledLastFrame = false; // the override was switched in the tab's previous frame
};

// Draws the tab body into the current window. In the first frame of the tab after the override
// is switched (on or off), the player camera's five depth-of-field values are cleared once, so
// nothing of a previous override lingers. Its "On the car" box (auto-focus) is the FocusOnCar
// setting, written back to the settings file when changed.
void DrawVisualsTab(DofOverride& dof, VisualsTabState& tab, ToolSettings& settings,
                    const IniDocument& settingsFile, FileSystem& files, float scale);

} // namespace vantor
