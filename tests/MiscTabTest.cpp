// The game tweaks driven through the MISC tab: every widget against its host value, with host
// values the game itself may hold (a HUD byte of 2, no time object yet).
#include "overlay/MiscTab.h"

#include "base/HostMemory.h"
#include "overlay/OverlayFonts.h"
#include "overlay/OverlayShell.h"
#include "tests/support/FakeHostFunctions.h"
#include "tests/support/HostMemoryFixture.h"
#include "tests/support/OverlayDriver.h"
#include "tests/support/TabFrame.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>
#include <cstdint>
#include <string>

namespace vantor {
namespace {

using test::OverlayDriver;

constexpr HostAddr kTimeAt = 0xB00000; // a time object placed in unused host memory
// A combo reports no label; it is found by its identifier.
const test::ItemRef kForceLodCombo =
    test::ItemRef::Path(kMainWindowName, {"MiscTabTable", "##ForceLOD"});

class MiscTab : public test::HostMemoryTest {
protected:
    // The fonts are built at the scale the tab is drawn at.
    explicit MiscTab(float uiScale = 1.0f) : scale(uiScale) {}

    void SetUp() override {
        HostMemoryTest::SetUp();
        HostWrite<std::uint32_t>(host::kTimeObject, kTimeAt);
        HostWrite(kTimeAt + host::kTimeUpdateRate, 2.0f);
        HostWrite(kTimeAt + host::kTimeOfDay, 0.5f);
        HostWrite(host::kGameSpeed, 1.0f);
        driver.frame();
    }

    // What a number widget shows: the text it opens with when clicked into (Ctrl+click for a
    // slider), left again with Escape.
    std::string Shown(const char* label, bool slider) {
        if (slider)
            ImGui::GetIO().AddKeyEvent(ImGuiMod_Ctrl, true);
        EXPECT_TRUE(driver.click(label));
        ImGui::GetIO().AddKeyEvent(ImGuiMod_Ctrl, false);
        const ImGuiInputTextState& text = driver.context().InputTextState;
        const test::RecordedItem* item = driver.find(label);
        std::string shown = item && text.ID == item->id && driver.context().ActiveId == item->id
                                ? std::string(text.InitialTextA.Data)
                                : "<not editable>";
        driver.pressKey(ImGuiKey_Escape);
        return shown;
    }

    // Ctrl+click into a slider, type, Enter.
    void TypeIntoSlider(const char* label, const char* typed) {
        ImGui::GetIO().AddKeyEvent(ImGuiMod_Ctrl, true);
        EXPECT_TRUE(driver.click(label));
        ImGui::GetIO().AddKeyEvent(ImGuiMod_Ctrl, false);
        driver.typeText(typed);
        driver.pressKey(ImGuiKey_Enter);
        driver.frame();
    }

    void PickForceLod(const char* entry) {
        ASSERT_TRUE(driver.click(kForceLodCombo));
        driver.frame(); // the list lays itself out in its first frame
        ASSERT_TRUE(driver.click(entry));
        driver.frame();
    }

    TweakState tweaks;
    Shared<bool> gameSpeedOverride = false;
    test::FakeHostFunctions host;
    float scale;
    OverlayDriver driver{
        [this] {
            test::DrawInTabWindow(
                [this] { DrawMiscTab(tweaks, gameSpeedOverride, host.functions(), scale); }, scale);
        },
        {.uiScale = scale}};
};

TEST_F(MiscTab, ForceLodWritesBothCellsOnlyWhenAnotherEntryIsPicked) {
    constexpr std::int32_t kUntouched = 9;
    const auto setCells = [](std::int32_t v) {
        HostWrite(host::kForcedLod1, v);
        HostWrite(host::kForcedLod2, v);
    };
    setCells(kUntouched); // the game's own level, which the list does not show
    driver.frame(2);

    const struct {
        const char* entry;
        std::int32_t written;
    } picks[] = {
        {"3", 3}, {"Default", -1}, {"Default", kUntouched}, {"4", 4}, {"0", 0}, {"0", kUntouched},
    };
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.entry);
        setCells(kUntouched);
        PickForceLod(pick.entry);
        EXPECT_EQ(HostRead<std::int32_t>(host::kForcedLod1), pick.written);
        EXPECT_EQ(HostRead<std::int32_t>(host::kForcedLod2), pick.written);
    }
    EXPECT_EQ(tweaks.forceLodIndex, 1);
}

// The host's on/off bytes are off at 0 and on at any other value; a click writes 0 or 1, and the
// box follows the byte whoever changed it (the HUD hotkey, the game).
TEST_F(MiscTab, HudAndRainBoxesShowAnyNonZeroByteAsOnAndSwitchIt) {
    const struct {
        const char* label;
        HostAddr byte;
    } boxes[] = {{"Draw HUD", host::kDrawHud}, {"Force rain", host::kForceRain}};
    for (const auto& box : boxes) {
        for (const std::uint8_t start : {0, 1, 2, 0x80}) {
            SCOPED_TRACE(std::string(box.label) + " from " + std::to_string(start));
            HostWrite(box.byte, start);
            driver.frame();
            EXPECT_EQ(driver.find(box.label)->checked(), start != 0);
            ASSERT_TRUE(driver.click(box.label));
            EXPECT_EQ(HostRead<std::uint8_t>(box.byte), start ? 0 : 1);
            ASSERT_TRUE(driver.click(box.label));
            EXPECT_EQ(HostRead<std::uint8_t>(box.byte), start ? 1 : 0);
            HostWrite<std::uint8_t>(box.byte, start ? 0 : 3); // switched by someone else
            driver.frame();
            EXPECT_EQ(driver.find(box.label)->checked(), start == 0);
        }
    }
}

TEST_F(MiscTab, GameSpeedSliderFollowsTheHostAndTakesInputOnlyWithTheOverride) {
    HostWrite(host::kGameSpeed, 0.25f);
    driver.frame();
    EXPECT_TRUE(driver.find("Game speed")->disabled());
    ASSERT_TRUE(driver.drag("Game speed", ImVec2(80, 0)));
    TypeIntoSlider("Game speed", "0.9");
    EXPECT_EQ(HostRead<float>(host::kGameSpeed), 0.25f);

    HostWrite(host::kGameSpeed, 0.0f); // the pause hotkey
    ASSERT_TRUE(driver.click("Override game speed"));
    EXPECT_TRUE(gameSpeedOverride);
    EXPECT_EQ(HostRead<float>(host::kGameSpeed), 0.0f) << "ticking wrote a speed";
    driver.frame();
    EXPECT_FALSE(driver.find("Game speed")->disabled());
    EXPECT_EQ(Shown("Game speed", true), "0.000");

    TypeIntoSlider("Game speed", "0.75");
    EXPECT_EQ(HostRead<float>(host::kGameSpeed), 0.75f);
    TypeIntoSlider("Game speed", "4");
    EXPECT_EQ(HostRead<float>(host::kGameSpeed), 1.0f);

    HostWrite(host::kGameSpeed, 0.5f);
    EXPECT_EQ(Shown("Game speed", true), "0.500");
    ASSERT_TRUE(driver.click("Override game speed"));
    EXPECT_FALSE(gameSpeedOverride);
    EXPECT_EQ(HostRead<float>(host::kGameSpeed), 0.5f) << "unticking wrote a speed";
}

TEST_F(MiscTab, RemoveTireSkidsCallsTheHostOncePerClick) {
    ASSERT_TRUE(driver.click("Remove tire skids"));
    EXPECT_EQ(host.removeTireSkidsCalls, 1);
    ASSERT_TRUE(driver.click("Remove tire skids"));
    EXPECT_EQ(host.removeTireSkidsCalls, 2);
    ASSERT_TRUE(driver.hold("Remove tire skids", 20));
    EXPECT_EQ(host.removeTireSkidsCalls, 3);
}

// Update rate edits a copy: the host gets a typed value that the field accepts, and otherwise
// keeps whatever the game writes, which the field shows from the next frame.
TEST_F(MiscTab, UpdateRateAndTimeReachTheTimeObject) {
    EXPECT_EQ(Shown("##Updaterate", false), "2.000");
    ASSERT_TRUE(driver.type("##Updaterate", "7.5"));
    EXPECT_EQ(HostRead<float>(kTimeAt + host::kTimeUpdateRate), 7.5f);
    ASSERT_TRUE(driver.type("##Updaterate", "1e39"));
    EXPECT_EQ(HostRead<float>(kTimeAt + host::kTimeUpdateRate), 7.5f);

    HostWrite(kTimeAt + host::kTimeUpdateRate, 1.25f);
    driver.frame(2);
    EXPECT_EQ(HostRead<float>(kTimeAt + host::kTimeUpdateRate), 1.25f);
    EXPECT_EQ(Shown("##Updaterate", false), "1.250");

    EXPECT_EQ(Shown("Time", true), "0.500");
    TypeIntoSlider("Time", "0.75");
    EXPECT_EQ(HostRead<float>(kTimeAt + host::kTimeOfDay), 0.75f);
    TypeIntoSlider("Time", "-2");
    EXPECT_EQ(HostRead<float>(kTimeAt + host::kTimeOfDay), 0.0f);
    EXPECT_EQ(HostRead<float>(kTimeAt + host::kTimeUpdateRate), 1.25f);
}

// Without a time object nothing is read or written through the null pointer (natively, page 0
// is not mapped: a read would end the test), and the widgets come back with the object.
TEST_F(MiscTab, WithoutTheTimeObjectTheTimeWidgetsAreGreyedAndTouchNothing) {
    HostWrite<std::uint32_t>(host::kTimeObject, 0);
    driver.frame();
    for (const char* label : {"Time", "##Updaterate"}) {
        SCOPED_TRACE(label);
        EXPECT_TRUE(driver.find(label)->disabled());
        EXPECT_EQ(Shown(label, label[0] != '#'), "<not editable>");
    }
    ASSERT_TRUE(driver.type("##Updaterate", "3"));
    TypeIntoSlider("Time", "0.2");

    HostWrite<std::uint32_t>(host::kTimeObject, kTimeAt);
    driver.frame();
    EXPECT_FALSE(driver.find("Time")->disabled());
    EXPECT_EQ(Shown("##Updaterate", false), "2.000");
    EXPECT_EQ(HostRead<float>(kTimeAt + host::kTimeOfDay), 0.5f);
}

class MiscTabScale : public MiscTab, public ::testing::WithParamInterface<float> {
protected:
    MiscTabScale() : MiscTab(GetParam()) {}
};

// The skid button grows with the scale, at least 120 wide and wide enough for its whole label
// in the body font; the Force LOD list keeps its width.
TEST_P(MiscTabScale, SkidButtonScalesForceLodListDoesNot) {
    scale = GetParam();
    driver.frame(2);
    const test::RecordedItem* button = driver.find("Remove tire skids");
    ASSERT_NE(button, nullptr);
    ImFont* body = ImGui::GetIO().Fonts->Fonts[kFontBody];
    const float label = body->CalcTextSizeA(body->FontSize, FLT_MAX, 0.0f, "Remove tire skids").x;
    EXPECT_FLOAT_EQ(button->rect.GetHeight(), 30 * scale);
    EXPECT_GE(button->rect.GetWidth(), 120 * scale);
    EXPECT_GE(button->rect.GetWidth(), label + 2 * ImGui::GetStyle().FramePadding.x);
    ASSERT_NE(driver.find(kForceLodCombo), nullptr);
    EXPECT_EQ(driver.find(kForceLodCombo)->rect.GetWidth(), 180.0f);
}

// Each slider's label ends inside its own cell, before the next column's padding, so none is
// cut off by the cell: Game speed before Remove tire skids (moved 20 right in its cell), Time
// before Update rate.
TEST_P(MiscTabScale, SliderLabelsStayInsideTheirCells) {
    scale = GetParam();
    driver.frame(2);
    const float padding = 2 * ImGui::GetStyle().CellPadding.x;
    ImFont* body = ImGui::GetIO().Fonts->Fonts[kFontBody];
    // The recorded rectangle is the slider's frame; its label follows it.
    const auto labelEnd = [&](const test::RecordedItem& slider, const char* label) {
        return slider.rect.Max.x + ImGui::GetStyle().ItemInnerSpacing.x +
               body->CalcTextSizeA(body->FontSize, FLT_MAX, 0.0f, label).x;
    };
    struct Case {
        const char* slider;
        const char* next;
        float nextIndent;
    } cases[] = {{"Game speed", "Remove tire skids", 20}, {"Time", "##Updaterate", 0}};
    for (const Case& c : cases) {
        const test::RecordedItem* slider = driver.find(c.slider);
        const test::RecordedItem* next = driver.find(c.next);
        ASSERT_NE(slider, nullptr) << c.slider;
        ASSERT_NE(next, nullptr) << c.next;
        EXPECT_LE(labelEnd(*slider, c.slider), next->rect.Min.x - c.nextIndent * scale - padding)
            << c.slider;
    }
}

// The widgets of a row stand on one line, level with the Force LOD combo under its caption: a
// cell after the first is not lowered to the text line of the widgets before it.
TEST_P(MiscTabScale, TheWidgetsOfARowStandOnOneLine) {
    scale = GetParam();
    driver.frame(2);
    const std::vector<std::vector<test::ItemRef>> rows = {
        {kForceLodCombo, "Draw HUD", "Force rain"},
        {"Override game speed", "Game speed", "Remove tire skids"},
        {"Time", "##Updaterate"}};
    for (const auto& row : rows) {
        const test::RecordedItem* first = driver.find(row[0]);
        ASSERT_NE(first, nullptr);
        for (const test::ItemRef& ref : row) {
            const test::RecordedItem* widget = driver.find(ref);
            ASSERT_NE(widget, nullptr) << ref.describe();
            EXPECT_FLOAT_EQ(widget->rect.Min.y, first->rect.Min.y) << ref.describe();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, MiscTabScale, ::testing::Values(1.0f, 2.0f));

} // namespace
} // namespace vantor
