// The depth-of-field tab driven as a user drives it: the master checkbox, the five fields and the
// auto-focus box it greys out, and the one clean-up of the player camera's values after each
// switch.
#include "overlay/VisualsTab.h"

#include "base/HostMemory.h"
#include "settings/SettingsFile.h"
#include "tests/support/HostMemoryFixture.h"
#include "tests/support/OverlayDriver.h"
#include "tests/support/TabFrame.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <vector>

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
    test::TempFolder folder;
    ToolSettings settings;
    IniDocument settingsFile{folder.fileSystem(), kSettingsFileName, folder.hostPath("Vantor.asi")};
    bool tabDrawn = true; // false: the overlay is hidden or another tab is shown
    test::OverlayDriver driver{[this] {
        if (tabDrawn)
            test::DrawInTabWindow(
                [this] {
                    DrawVisualsTab(dof, tab, settings, settingsFile, folder.fileSystem(), 1.0f);
                },
                1.0f);
    }};
};

// The fields of a row stand on one line: a cell after the first is not lowered to the text line
// of the fields before it.
TEST_F(VisualsTab, TheFieldsOfARowStandOnOneLine) {
    for (const auto& row :
         {std::vector<const char*>{"##DepthOfField", "##FocalDistance", "##TargetDistance"},
          std::vector<const char*>{"##DofFalloff", "##DofMaxIntensity"}}) {
        const float y = driver.find(row[0])->rect.Min.y;
        for (const char* field : row) {
            ASSERT_NE(driver.find(field), nullptr) << field;
            EXPECT_FLOAT_EQ(driver.find(field)->rect.Min.y, y) << field;
        }
    }
}

TEST_F(VisualsTab, FieldsAreGreyedUntilTheOverrideIsOnThenEachEditsItsOwnValue) {
    struct Field {
        const char* id;
        float DofValues::*value;
        const char* typed;
        float expected;
    };
    // Negative values and values above 1 are taken as typed.
    const Field fields[] = {
        {"##DepthOfField", &DofValues::depthOfField, "-2.5", -2.5f},
        {"##FocalDistance", &DofValues::focalDistance, "12", 12.0f},
        {"##TargetDistance", &DofValues::targetDistance, "3.25", 3.25f},
        {"##DofFalloff", &DofValues::falloff, "0.125", 0.125f},
        {"##DofMaxIntensity", &DofValues::maxIntensity, "1.5", 1.5f},
    };
    for (const Field& f : fields) {
        const test::RecordedItem* item = driver.find(f.id);
        ASSERT_NE(item, nullptr) << f.id;
        EXPECT_TRUE(item->disabled()) << f.id;
        ASSERT_TRUE(driver.type(f.id, f.typed));
        EXPECT_EQ(dof.values.*f.value, 0.0f) << f.id << " took input while greyed";
    }

    ASSERT_TRUE(driver.click("Override visuals"));
    EXPECT_TRUE(dof.enabled);
    driver.frame();
    for (const Field& f : fields) {
        EXPECT_FALSE(driver.find(f.id)->disabled()) << f.id;
        ASSERT_TRUE(driver.type(f.id, f.typed));
    }
    for (const Field& f : fields)
        EXPECT_EQ(dof.values.*f.value, f.expected) << f.id;
}

// Auto-focus is a setting: greyed with the override off, and each change written to the settings
// file's GENERAL section, from which the next start reads it.
TEST_F(VisualsTab, TheAutoFocusBoxIsASavedSettingUsableOnlyWithTheOverride) {
    folder.writeText("Vantor.ini", "[GENERAL]\r\nUIScale=1\r\n");
    const char* const box = "On the car##FocusOnCar";
    ASSERT_NE(driver.find(box), nullptr);
    EXPECT_TRUE(driver.find(box)->disabled());
    ASSERT_TRUE(driver.click(box));
    EXPECT_FALSE(settings.FocusOnCar);
    EXPECT_EQ(folder.readText("Vantor.ini"), "[GENERAL]\r\nUIScale=1\r\n");

    ASSERT_TRUE(driver.click("Override visuals"));
    driver.frame();
    for (const bool on : {true, false}) {
        ASSERT_TRUE(driver.click(box));
        EXPECT_EQ(settings.FocusOnCar, on);
        EXPECT_EQ(driver.find(box)->checked(), on);
        ToolSettings read;
        ReadSettings(
            IniDocument(folder.fileSystem(), kSettingsFileName, folder.hostPath("Vantor.asi")),
            read);
        EXPECT_EQ(read.FocusOnCar, on);
    }
    EXPECT_EQ(folder.readText("Vantor.ini"), "[GENERAL]\r\nUIScale=1\r\nFocusOnCar= 0\r\n");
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
