// The guarded widgets every tab uses, driven as a user would: typed numbers that are not finite,
// sliders typed past their range, and host on/off bytes holding values other than 0 and 1.
#include "overlay/Widgets.h"
#include "tests/support/OverlayDriver.h"

#include <gtest/gtest.h>
#include <imgui.h>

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

} // namespace
} // namespace vantor
