// The overlay's scale, fonts and colours.
#include "overlay/OverlayFonts.h"
#include "overlay/OverlayScale.h"
#include "overlay/OverlayStyle.h"
#include "tests/support/OverlayTestFonts.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>

namespace vantor {
namespace {

// Not-a-number and the infinities stand for settings that no sensible scale can come from; the
// table below expects each of them to give scale 1.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(OverlayScale, HostileValuesBecomeAUsableScaleAndOversamplingFollowsIt) {
    struct Case {
        float setting, scale;
        int oversample;
    };
    // Non-positive and non-finite settings give 1, and finite ones are held to 0.25..4, so 0.1
    // becomes 0.25 and 1e30 becomes 4. Oversampling falls as the setting grows, and in every row
    // with a setting of 1 or more, scale times oversampling stays at or below 8: 1.5 x 5 = 7.5, 2
    // x 4 = 8, 3 x 2 = 6.
    const Case cases[] = {
        {1.0f, 1.0f, 8}, {2.0f, 2.0f, 4},   {1.5f, 1.5f, 5},  {3.0f, 3.0f, 2},  {4.0f, 4.0f, 2},
        {0.5f, 0.5f, 8}, {0.25f, 0.25f, 8}, {0.0f, 1.0f, 8},  {-2.0f, 1.0f, 8}, {kNaN, 1.0f, 8},
        {kInf, 1.0f, 8}, {-kInf, 1.0f, 8},  {0.1f, 0.25f, 8}, {10.0f, 4.0f, 2}, {1e30f, 4.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // Both functions take the raw setting, so a hostile value has to be handled inside each of
        // them.
        EXPECT_EQ(EffectiveUIScale(c.setting), c.scale);
        EXPECT_EQ(FontOversample(c.setting), c.oversample);
    }
}

// Hands out the build's fonts except the resources it is told to lose.
class LosingFontSource : public FontSource {
public:
    explicit LosingFontSource(std::set<int> lost) : lost_(std::move(lost)) {}
    FontBytes font(int resource) override {
        // A lost resource comes back as empty bytes, which is how the font code sees a face that
        // is missing.
        return lost_.count(resource) ? FontBytes{} : test::BuildFontSource().font(resource);
    }

private:
    std::set<int> lost_;
};

TEST(OverlayFonts, FiveFontsAtTheirIndicesSizesAndOversamplingAtEachScale) {
    // The setting 0 checks that font sizes follow the effective scale of 1 and not the raw
    // setting.
    for (float scale : {1.0f, 2.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        ImFontAtlas atlas;
        AddOverlayFonts(atlas, test::BuildFontSource(), scale);
        ASSERT_TRUE(atlas.Build());
        const float u = EffectiveUIScale(scale);
        // Pixel sizes at scale 1, in atlas order. Font 1 at scale 2, for example, must be 60.
        const float expectedSizes[] = {10, 30, 22, 18, 16};
        ASSERT_EQ(atlas.Fonts.Size, 5);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const ImFontConfig& config = atlas.ConfigData[i];
            EXPECT_EQ(atlas.Fonts[i]->FontSize, expectedSizes[i] * u);
            // The face's bytes, in a copy of the atlas's own: the source's bytes (the DLL's
            // resources) are never freed by the atlas.
            const FontBytes face = test::BuildFontSource().font(kOverlayFonts[i].resource);
            ASSERT_EQ(static_cast<std::size_t>(config.FontDataSize), face.size);
            EXPECT_NE(config.FontData, face.data);
            EXPECT_EQ(std::memcmp(config.FontData, face.data, face.size), 0);
            // The effective scale is passed here; for in-range settings it yields the same
            // oversampling as the raw setting, as the table above shows.
            EXPECT_EQ(config.OversampleH, FontOversample(u));
            EXPECT_EQ(config.OversampleV, FontOversample(u));
        }
    }
}

TEST(OverlayFonts, MissingFaceIsReplacedByTheBuiltInFontAtTheSameIndexAndSize) {
    const std::set<int> lostSets[] = {
        {kTitleFaceResource}, {kBodyFaceResource}, {kBodyFaceResource, kTitleFaceResource}};
    for (const auto& lost : lostSets) {
        // The trace names the lost resource number, or "both" for the set of two.
        SCOPED_TRACE(lost.size() == 2 ? "both" : std::to_string(*lost.begin()));
        LosingFontSource source(lost);
        ImFontAtlas atlas;
        AddOverlayFonts(atlas, source, 2.0f);
        ASSERT_TRUE(atlas.Build());
        ASSERT_EQ(atlas.Fonts.Size, 5);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const bool isLost = lost.count(kOverlayFonts[i].resource) > 0;
            const std::string name = atlas.ConfigData[i].Name;
            // rfind with position 0 is a prefix test. The built-in face must appear exactly where
            // a face was lost, so a face that was not lost still comes from the source.
            EXPECT_EQ(name.rfind("ProggyClean", 0) == 0, isLost) << name;
            EXPECT_EQ(atlas.Fonts[i]->FontSize, kOverlayFonts[i].pixelSize * 2.0f);
        }
    }
}

// 8x oversampling at every scale would grow the atlas with the square of the scale (at 2 past
// what a Direct3D 9 device reliably creates); neither side may grow past its length at scale 1.
TEST(OverlayFonts, AtlasNeverGrowsPastItsSizeAtScaleOne) {
    const ImFontAtlas& atScaleOne = test::SharedOverlayAtlas(1.0f);
    ASSERT_GT(atScaleOne.TexWidth, 0);
    ASSERT_GT(atScaleOne.TexHeight, 0);
    // Each atlas is compared side by side with the one at scale 1. The setting 100 is held to
    // scale 4, so it must fit as well.
    for (float scale : {0.5f, 1.25f, 1.5f, 2.0f, 3.0f, 4.0f, 100.0f}) {
        const ImFontAtlas& atlas = test::SharedOverlayAtlas(scale);
        SCOPED_TRACE(::testing::Message()
                     << "scale " << scale << ": " << atlas.TexWidth << " x " << atlas.TexHeight
                     << " against " << atScaleOne.TexWidth << " x " << atScaleOne.TexHeight);
        EXPECT_GT(atlas.TexHeight, 0);
        EXPECT_LE(atlas.TexWidth, atScaleOne.TexWidth);
        EXPECT_LE(atlas.TexHeight, atScaleOne.TexHeight);
    }
}

TEST(OverlayStyle, NineColoursReplacedAndNothingElse) {
    ImGuiStyle original;
    ImGuiStyle applied;
    // The style is copied byte for byte so that the final memcmp sees equal padding. An ordinary
    // copy need not carry padding bytes over.
    std::memcpy(static_cast<void*>(&applied), &original, sizeof applied);
    ApplyOverlayColours(applied);

    // The expected channels are compared with exact float equality, so they must match the stored
    // colours bit for bit.
    const float g = 234.0f / 255.0f;
    const float grey = 252.0f / 255.0f;
    struct Expected {
        ImGuiCol colour;
        ImVec4 rgba;
    };
    const Expected expected[] = {
        {ImGuiCol_FrameBg, {0, 0, 0, 1}},
        {ImGuiCol_FrameBgHovered, {0, g, 1, 2.0f / 3}},
        {ImGuiCol_FrameBgActive, {0, g, 1, 1}},
        {ImGuiCol_CheckMark, {0, g, 1, 1}},
        {ImGuiCol_SliderGrab, {grey, grey, grey, 1}},
        {ImGuiCol_SliderGrabActive, {grey, grey, grey, 1}},
        {ImGuiCol_Button, {0, 0, 0, 1}},
        {ImGuiCol_ButtonHovered, {0, g, 1, 2.0f / 3}},
        {ImGuiCol_ButtonActive, {0, g, 1, 1}},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(ImGui::GetStyleColorName(e.colour));
        const ImVec4& c = applied.Colors[e.colour];
        EXPECT_EQ(c.x, e.rgba.x);
        EXPECT_EQ(c.y, e.rgba.y);
        EXPECT_EQ(c.z, e.rgba.z);
        EXPECT_EQ(c.w, e.rgba.w);
        // Put the default back: what remains must be the default style to the byte.
        applied.Colors[e.colour] = original.Colors[e.colour];
    }
    // Every checked colour was put back, so any byte still differing was changed by
    // ApplyOverlayColours outside these nine.
    EXPECT_EQ(std::memcmp(&applied, &original, sizeof applied), 0);
}

} // namespace
} // namespace vantor
