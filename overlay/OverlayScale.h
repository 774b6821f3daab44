#pragma once
// The overlay's scale factor as it is used: every scaled size and font size goes through
// EffectiveUIScale, so a hand-edited settings value can neither hide the overlay nor build a font
// atlas the device cannot hold.

namespace vantor {

inline constexpr float kMinUIScale = 0.25f;
inline constexpr float kMaxUIScale = 4.0f;

// 1 for zero, a negative value or anything not finite; otherwise the value held to
// [kMinUIScale, kMaxUIScale].
float EffectiveUIScale(float uiScale);

// Horizontal and vertical font oversampling at a scale: 8 at 1 and below, lowered as the scale
// grows so that the glyphs, and so the atlas, never grow past their size at scale 1.
int FontOversample(float uiScale);

} // namespace vantor
