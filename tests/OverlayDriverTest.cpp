// The overlay test driver itself: other tests trust it to find the right widget and to reach it
// the way a user's mouse and keyboard do.
#include "tests/support/OverlayDriver.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <imgui.h>

namespace vantor::test {
namespace {

struct Panel {
    float speed = 10.0f;
    bool ticked = false;
    int saves = 0;
    bool locked = true;

    void draw() {
        ImGui::SetNextWindowSize(ImVec2(600, 400), ImGuiCond_Always);
        ImGui::Begin("Panel", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize);
        if (ImGui::BeginTable("PanelTable", 2)) {
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            ImGui::InputFloat("##Speed", &speed, 1.0f, 3.0f, "%.3f");
            ImGui::TableSetColumnIndex(1);
            ImGui::Checkbox("Tick me", &ticked);
            ImGui::EndTable();
        }
        if (ImGui::Button("Save##first"))
            ++saves;
        for (int i = 0; i < 2; ++i) // two rows with the same text and so the same identifier
            ImGui::Selectable("1) Time=5.00");
        ImGui::BeginDisabled(locked);
        ImGui::Button("Locked");
        ImGui::EndDisabled();
        ImGui::End();
    }
};

TEST(OverlayDriver, FindsItemsByLabelVisibleTextIdentifierPathAndScope) {
    Panel panel;
    OverlayDriver driver([&] { panel.draw(); });
    driver.frame();

    const RecordedItem* field = driver.find("##Speed");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->window, "Panel");
    EXPECT_EQ(field->id, IdPath("Panel", {"PanelTable", "##Speed"}));
    EXPECT_EQ(driver.find(ItemRef::Path("Panel", {"PanelTable", "##Speed"})), field);

    // The step buttons are found within the field's scope; the plain label is shared.
    const RecordedItem* plus = driver.find(ItemRef("+", field->id));
    ASSERT_NE(plus, nullptr);
    EXPECT_GT(plus->rect.Min.x, field->rect.Min.x);

    ASSERT_NE(driver.find("Save"), nullptr);
    EXPECT_EQ(driver.find("Save")->label, "Save##first");
    EXPECT_EQ(driver.find("Save##other"), nullptr);
    EXPECT_EQ(driver.find("Nothing"), nullptr);

    // Same label twice is no single item: a test clicking it must fail, not pick one.
    EXPECT_EQ(driver.findAll("1) Time=5.00").size(), 2u);
    EXPECT_EQ(driver.find("1) Time=5.00"), nullptr);
    EXPECT_FALSE(driver.click("1) Time=5.00"));

    EXPECT_TRUE(driver.find("Locked")->disabled());
    EXPECT_FALSE(driver.find("Save")->disabled());
}

TEST(OverlayDriver, ClicksTypesStepsAndHovers) {
    Panel panel;
    OverlayDriver driver([&] { panel.draw(); });
    driver.frame();

    ASSERT_TRUE(driver.click("Save"));
    EXPECT_EQ(panel.saves, 1);
    ASSERT_TRUE(driver.click("Tick me"));
    EXPECT_TRUE(panel.ticked);
    driver.frame();
    EXPECT_TRUE(driver.find("Tick me")->checked());

    ASSERT_TRUE(driver.type("##Speed", "-5.5"));
    EXPECT_EQ(panel.speed, -5.5f);
    ASSERT_TRUE(driver.click(ItemRef("+", driver.find("##Speed")->id)));
    EXPECT_EQ(panel.speed, -4.5f);

    ASSERT_TRUE(driver.click("Locked")); // a disabled button takes the click and does nothing
    const RecordedItem* save = driver.find("Save");
    driver.moveMouse(save->centre());
    EXPECT_TRUE(driver.isHovered(*driver.find("Save")));
    EXPECT_FALSE(driver.isHovered(*driver.find("Tick me")));
}

TEST(OverlayDriver, DragsAWindowByItsEmptySpace) {
    Panel panel;
    OverlayDriver driver([&] { panel.draw(); });
    driver.frame();
    const ImVec2 before = *driver.windowPos("Panel");
    driver.dragAt(ImVec2(before.x + 500, before.y + 350), ImVec2(120, 40));
    driver.frame();
    EXPECT_EQ(*driver.windowPos("Panel"), ImVec2(before.x + 120, before.y + 40));
}

TEST(OverlayDriver, DearImGuiAssertionsFailTheTest) {
    OverlayDriver driver([] {
        ImGui::Begin("Unbalanced");
        ImGui::PushStyleColor(ImGuiCol_Text, 0xFF0000FFu);
        ImGui::End();
        ImGui::PopStyleColor();
    });
    EXPECT_NONFATAL_FAILURE(driver.frame(), "PushStyleColor/PopStyleColor Mismatch");
}

} // namespace
} // namespace vantor::test
