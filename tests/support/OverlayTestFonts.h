#pragma once
// The overlay's fonts as this build has them: natively the font files the build names, on Windows
// the resources compiled into the test program, as the DLL has them. Building an atlas costs tens
// of milliseconds, so tests share one per scale.
#include "overlay/OverlayFonts.h"

namespace vantor::test {

FontSource& BuildFontSource();

// The overlay's five fonts at a scale, built once and kept for the program's life.
ImFontAtlas& SharedOverlayAtlas(float uiScale);

} // namespace vantor::test
