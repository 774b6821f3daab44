#pragma once
// The overlay's colours: Dear ImGui's default style with nine entries of its colour table
// replaced. Nothing else of the style changes, and the style is not scaled.

struct ImGuiStyle;

namespace vantor {

// Colours pushed while drawing, packed as IM_COL32 packs them.
inline constexpr unsigned kColourWhite = 0xFFFFFFFFu;
inline constexpr unsigned kColourBlack = 0xFF000000u;
inline constexpr unsigned kColourRed = 0xFF0000FFu;     // warnings and failed file operations
inline constexpr unsigned kColourCaption = 0xFFE6E6E6u; // the captions over combos

void ApplyOverlayColours(ImGuiStyle& style);

} // namespace vantor
