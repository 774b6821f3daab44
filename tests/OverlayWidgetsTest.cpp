// The guarded widgets every tab uses, driven as a user would: typed numbers that are not finite,
// sliders typed past their range, and a slider's value kept clear of its grab.
#include "overlay/Widgets.h"
#include "tests/support/OverlayDriver.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace vantor {
namespace {

using test::OverlayDriver;

struct FieldCase {
    std::string typed;
    float expected; // the value the record holds afterwards
};

class TypedIntoFloatField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(TypedIntoFloatField, KeepsOnlyFiniteValues) {
    float value = 10.0f;
    int changes = 0;
    OverlayDriver driver([&] {
        ImGui::Begin("w");
        changes += InputFloatField("##Field", value, 1.0f, 3.0f) ? 1 : 0;
        ImGui::End();
    });
    driver.frame();
    ASSERT_TRUE(driver.type("##Field", GetParam().typed));
    EXPECT_EQ(value, GetParam().expected);
    EXPECT_EQ(changes > 0, GetParam().expected != 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Values, TypedIntoFloatField,
                         ::testing::Values(FieldCase{"2.5", 2.5f}, FieldCase{"-7", -7.0f},
                                           FieldCase{"1e39", 10.0f}, FieldCase{"-1e39", 10.0f},
                                           FieldCase{"nan", 10.0f}, FieldCase{"inf", 10.0f}));

TEST(SliderFloatField, TypedValuesAreHeldToTheRangeAndNonFiniteOnesDropped) {
    float value = 0.5f;
    OverlayDriver driver([&] {
        ImGui::Begin("w");
        SliderFloatField("Speed", value, 0.0f, 1.0f);
        ImGui::End();
    });
    driver.frame();
    const auto typeIntoSlider = [&](const char* text) {
        // Ctrl+click turns a slider into a text field.
        ImGui::GetIO().AddKeyEvent(ImGuiMod_Ctrl, true);
        EXPECT_TRUE(driver.click("Speed"));
        ImGui::GetIO().AddKeyEvent(ImGuiMod_Ctrl, false);
        driver.typeText(text);
        driver.pressKey(ImGuiKey_Enter);
        driver.frame(2);
    };
    typeIntoSlider("7");
    EXPECT_EQ(value, 1.0f);
    typeIntoSlider("-3");
    EXPECT_EQ(value, 0.0f);
    typeIntoSlider("0.25");
    EXPECT_EQ(value, 0.25f);
    typeIntoSlider("1e39");
    EXPECT_EQ(value, 0.25f);
}

// The value a slider shows is never under its grab, wherever the grab is, and the label stays
// beside the track.
TEST(SliderFloatField, TheGrabNeverCoversTheValue) {
    for (float v : {0.0f, 0.2f, 0.45f, 0.5f, 0.55f, 0.8f, 1.0f}) {
        float value = v;
        ImVec2 frameMin, frameMax;
        OverlayDriver driver([&] {
            ImGui::SetNextWindowSize(ImVec2(400, 200)); // all of it in view from the first frame
            ImGui::Begin("w");
            ImGui::SetNextItemWidth(150.0f);
            SliderFloatField("Speed", value, 0.0f, 1.0f);
            frameMin = ImGui::GetItemRectMin();
            frameMax = ImVec2(frameMin.x + 150.0f, frameMin.y + ImGui::GetFrameHeight());
            ImGui::End();
        });
        driver.frame();
        const ImU32 grab = ImGui::GetColorU32(ImGuiCol_SliderGrab);
        const ImU32 text = ImGui::GetColorU32(ImGuiCol_Text);
        float grabLeft = INFINITY, grabRight = -INFINITY, textLeft = INFINITY,
              textRight = -INFINITY;
        int labelVertices = 0;
        for (const ImDrawVert& vert : ImGui::FindWindowByName("w")->DrawList->VtxBuffer) {
            if (vert.pos.y < frameMin.y || vert.pos.y > frameMax.y)
                continue;
            if (vert.col == text && vert.pos.x > frameMax.x) {
                ++labelVertices;
            } else if (vert.col == grab) {
                grabLeft = std::min(grabLeft, vert.pos.x);
                grabRight = std::max(grabRight, vert.pos.x);
            } else if (vert.col == text) {
                textLeft = std::min(textLeft, vert.pos.x);
                textRight = std::max(textRight, vert.pos.x);
            }
        }
        ASSERT_LT(grabLeft, grabRight) << v;
        ASSERT_LT(textLeft, textRight) << v << ": no value drawn";
        EXPECT_TRUE(textRight <= grabLeft || textLeft >= grabRight)
            << v << ": text " << textLeft << " to " << textRight << ", grab " << grabLeft << " to "
            << grabRight;
        EXPECT_GE(textLeft, frameMin.x) << v;
        EXPECT_LE(textRight, frameMax.x) << v;
        EXPECT_EQ(labelVertices, 5 * 4) << v; // "Speed", one quad a letter
    }
}

} // namespace
} // namespace vantor
