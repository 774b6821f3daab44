#pragma once
// The MATERIALS tab: the game's car materials listed by name, the picked one edited in place in
// the game's memory, saved to a file, made the car's body or wheel paint, and put back as it was
// first seen after the Reset question. Scaled sizes are multiplied by scale, the effective UI
// scale.
#include "base/FileSystem.h"
#include "materials/MaterialEditor.h"

namespace vantor {

// The tab body in the current window: the list of the game's materials on the left, the picked
// one's header row and editor on the right. Edits are written straight into the game's record.
void DrawMaterialsTab(MaterialEditorState& editor, PaintOverrides overrides, FileSystem& fs,
                      float scale);

// The body of the "Reset" popup window: the question with the picked material's name, "Yes"
// puts its parameters back as first seen, "Cancel" only closes the question.
void DrawMaterialResetPopup(MaterialEditorState& editor, float scale);

} // namespace vantor
