// The depth-of-field tab driven as a user drives it: the master checkbox, the five fields it
// greys out, and the one clean-up of the player camera's values after each switch.
#include "overlay/VisualsTab.h"

#include "base/HostMemory.h"
#include "tests/support/HostMemoryFixture.h"
#include "tests/support/OverlayDriver.h"
#include "tests/support/TabFrame.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <array>

namespace vantor {
namespace {

using CameraDof = std::array<float, 5>; // camera + 192 .. 208
constexpr CameraDof kHostDof = {10.0f, 20.0f, 0.5f, 0.25f, 0.8f};
constexpr CameraDof kCleared = {};

class VisualsTab : public test::HostMemoryTest {
protected:
    void SetUp() override {
        HostMemoryTest::SetUp();
        SetCameraDof(kHostDof);
        driver.frame();
    }

    static void SetCameraDof(const CameraDof& values) {
        HostWrite(host::kPlayerCamera + host::kCameraDepthOfField, values);
    }
    static CameraDof CameraDofNow() {
        return HostRead<CameraDof>(host::kPlayerCamera + host::kCameraDepthOfField);
    }

    DofOverride dof;
    VisualsTabState tab;
    bool tabDrawn = true; // false: the overlay is hidden or another tab is shown
    test::OverlayDriver driver{[this] {
        if (tabDrawn)
            test::DrawInTabWindow([this] { DrawVisualsTab(dof, tab, 1.0f); }, 1.0f);
    }};
};

TEST_F(VisualsTab, FieldsAreGreyedUntilTheOverrideIsOnThenEachEditsItsOwnValue) {
    struct Field {
        const char* id;
        float DofOverride::*value;
        const char* typed;
        float expected;
    };
    // Negative values and values above 1 are taken as typed.
    const Field fields[] = {
        {"##DepthOfField", &DofOverride::depthOfField, "-2.5", -2.5f},
        {"##FocalDistance", &DofOverride::focalDistance, "12", 12.0f},
        {"##TargetDistance", &DofOverride::targetDistance, "3.25", 3.25f},
        {"##DofFalloff", &DofOverride::falloff, "0.125", 0.125f},
        {"##DofMaxIntensity", &DofOverride::maxIntensity, "1.5", 1.5f},
    };
    for (const Field& f : fields) {
        const test::RecordedItem* item = driver.find(f.id);
        ASSERT_NE(item, nullptr) << f.id;
        EXPECT_TRUE(item->disabled()) << f.id;
        ASSERT_TRUE(driver.type(f.id, f.typed));
        EXPECT_EQ(dof.*f.value, 0.0f) << f.id << " took input while greyed";
    }

    ASSERT_TRUE(driver.click("Override visuals"));
    EXPECT_TRUE(dof.enabled);
    driver.frame();
    for (const Field& f : fields) {
        EXPECT_FALSE(driver.find(f.id)->disabled()) << f.id;
        ASSERT_TRUE(driver.type(f.id, f.typed));
    }
    for (const Field& f : fields)
        EXPECT_EQ(dof.*f.value, f.expected) << f.id;
}

TEST_F(VisualsTab, EachSwitchClearsTheCameraOnceInTheNextFrame) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "ticked" : "unticked");
        ASSERT_TRUE(driver.click("Override visuals")); // the click lands in the last frame
        EXPECT_EQ(dof.enabled, on);
        EXPECT_EQ(CameraDofNow(), kHostDof) << "cleared in the frame of the click";
        driver.frame();
        EXPECT_EQ(CameraDofNow(), kCleared);

        SetCameraDof(kHostDof); // the camera hook, or the game, writes again
        driver.frame(3);
        EXPECT_EQ(CameraDofNow(), kHostDof) << "cleared more than once";
    }
}

TEST_F(VisualsTab, TheClearingWaitsForTheNextFrameTheTabIsDrawn) {
    ASSERT_TRUE(driver.click("Override visuals"));
    tabDrawn = false;
    driver.frame(5);
    EXPECT_EQ(CameraDofNow(), kHostDof);
    tabDrawn = true;
    driver.frame();
    EXPECT_EQ(CameraDofNow(), kCleared);
}

// A mouse click registers at most every other frame, so the second switch comes from the
// keyboard: Space, then Enter in the very next frame, on the focused checkbox.
TEST_F(VisualsTab, SwitchesInConsecutiveFramesClearOnceAfterTheLast) {
    ImGuiIO& io = ImGui::GetIO();
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    driver.pressKey(ImGuiKey_Tab); // focus the checkbox, the tab's first widget
    ASSERT_EQ(driver.context().NavId, driver.find("Override visuals")->id);

    io.AddKeyEvent(ImGuiKey_Space, true);
    driver.frame();
    ASSERT_TRUE(dof.enabled);
    io.AddKeyEvent(ImGuiKey_Enter, true);
    driver.frame();
    ASSERT_FALSE(dof.enabled);
    EXPECT_EQ(CameraDofNow(), kHostDof) << "cleared between the two switches";
    io.AddKeyEvent(ImGuiKey_Space, false);
    io.AddKeyEvent(ImGuiKey_Enter, false);
    driver.frame();
    EXPECT_FALSE(dof.enabled);
    EXPECT_EQ(CameraDofNow(), kCleared);
}

} // namespace
} // namespace vantor
