#pragma once
// A tab body drawn where the shell draws it: inside the main window at the shell's size for the
// tab (700 x 380, scaled), below the banner and the tab row, in the body font.
#include "overlay/FunctionRef.h"

namespace vantor::test {

// Where the shell starts a tab body, in window coordinates at scale 1: the tab row at 58, 40
// high, and 10 below it.
inline constexpr float kTabBodyTop = 108.0f;

// One window of the frame, named as the shell's main window, at a fixed place: DrawTabFrame with
// no popup and no text log.
void DrawInTabWindow(FunctionRef body, float uiScale);

} // namespace vantor::test
