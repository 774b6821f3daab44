#pragma once
// The MISC tab: the game tweaks, each widget showing its host value as it is in this frame and
// writing it only when the user changes the widget.
#include "base/HostFunctions.h"
#include "base/Shared.h"
#include "tweaks/GameTweaks.h"

namespace vantor {

// Draws the tab body into the current window. The game speed slider takes input only while
// gameSpeedOverride is set; the time widgets only while the host has its time object.
void DrawMiscTab(TweakState& tweaks, Shared<bool>& gameSpeedOverride, const HostFunctions& host,
                 float scale);

} // namespace vantor
