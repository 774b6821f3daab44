#include "overlay/OverlayFonts.h"

#include "overlay/OverlayScale.h"

#include <imgui.h>

#include <climits>

namespace vantor {

namespace {
// The atlas's width at scale 1 (Dear ImGui picks it for the glyphs at 8x oversampling). Fixed, so
// that the narrower width Dear ImGui would pick for a slightly smaller glyph surface at a large
// scale cannot make the atlas twice as high instead.
constexpr int kAtlasWidth = 4096;
} // namespace

void AddOverlayFonts(ImFontAtlas& atlas, FontSource& source, float uiScale) {
    const float scale = EffectiveUIScale(uiScale);
    const int oversample = FontOversample(scale);
    atlas.TexDesiredWidth = kAtlasWidth;
    for (const OverlayFontSpec& spec : kOverlayFonts) {
        const float size = spec.pixelSize * scale;
        const FontBytes bytes = source.font(spec.resource);
        if (bytes.data && bytes.size > 0 && bytes.size <= INT_MAX) {
            ImFontConfig config;
            // The atlas takes a copy of its own and never frees the source's bytes.
            config.FontDataOwnedByAtlas = false;
            config.OversampleH = oversample;
            config.OversampleV = oversample;
            // The rasteriser only reads the bytes; the parameter is not const.
            atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(bytes.data),
                                       static_cast<int>(bytes.size), size, &config);
        } else {
            ImFontConfig config;
            config.SizePixels = size;
            atlas.AddFontDefault(&config);
        }
    }
}

ImFont* OverlayFont(int index) {
    const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    return index >= 0 && index < atlas->Fonts.Size ? atlas->Fonts[index] : nullptr;
}

} // namespace vantor
