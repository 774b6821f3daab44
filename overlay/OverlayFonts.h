#pragma once
// The overlay's five fonts, added to the atlas in a fixed order so that each keeps its index, and
// the seam they are read through: the DLL's own resources on Windows, files natively.
#include <array>
#include <cstddef>

struct ImFont;
struct ImFontAtlas;

namespace vantor {

inline constexpr int kBodyFaceResource = 104;  // Roboto Bold
inline constexpr int kTitleFaceResource = 110; // League Spartan Black

// Indices in the atlas.
enum OverlayFontIndex : int {
    kFontDefault = 0, // the context's default font
    kFontTitle = 1,   // the banner title
    kFontTab = 2,     // tab buttons
    kFontBody = 3,    // tab and popup bodies
    kFontSmall = 4,   // popup titles, the About tab
};

struct OverlayFontSpec {
    int resource;
    float pixelSize; // at scale 1
};
inline constexpr std::array<OverlayFontSpec, 5> kOverlayFonts = {{
    {kBodyFaceResource, 10.0f},
    {kTitleFaceResource, 30.0f},
    {kBodyFaceResource, 22.0f},
    {kBodyFaceResource, 18.0f},
    {kBodyFaceResource, 16.0f},
}};

// A font file's bytes; empty when the font cannot be had. The bytes stay valid while the source
// lives; the atlas copies them and never frees them.
struct FontBytes {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

class FontSource {
public:
    virtual ~FontSource() = default;
    virtual FontBytes font(int resource) = 0;
};

// Adds the five fonts to the atlas, in order, at their sizes times the effective scale. A font the
// source cannot give is replaced by Dear ImGui's built-in font at the same index and size, so the
// overlay still comes up and the other indices stay put.
void AddOverlayFonts(ImFontAtlas& atlas, FontSource& source, float uiScale);

// The current context's font at an index, or null (Dear ImGui's PushFont then uses the default).
ImFont* OverlayFont(int index);

} // namespace vantor
