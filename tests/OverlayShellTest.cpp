// The shell's shared pieces, driven as a user drives them: the tab row, the banner band, the popup
// windows and the main window staying behind an open popup.
#include "overlay/OverlayShell.h"
#include "overlay/OverlayFonts.h"
#include "overlay/OverlayStyle.h"
#include "tests/support/OverlayDriver.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <array>

namespace vantor {
namespace {

using test::OverlayDriver;

// A main window with the tab row and, while `popupOpen`, the "Save" popup drawn as the shell
// draws it: the main window disabled, the popup submitted before the main window ends.
struct ShellFixture {
    float scale = 1.0f;
    int selectedTab = 0;
    bool popupOpen = false;
    bool mended = true; // the main window's flags as built, or the plain ones
    int bodyCalls = 0;
    float bodyFontSize = 0.0f;

    // Forces the main window's size every frame, so the tab width follows only from 700 * scale
    // and the window padding, whatever the window measured the frame before.
    void draw() {
        ImGui::SetNextWindowSize(ImVec2(700 * scale, 380 * scale), ImGuiCond_Always);
        // These flags lack whatever MainWindowFlags adds for an open popup; the click test draws
        // with them to show the main window coming up over the popup.
        const int plain =
            ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar;
        ImGui::Begin(kMainWindowName, nullptr, mended ? MainWindowFlags(popupOpen) : plain);
        // The tab row is greyed and ignores clicks while the popup is open, which is why a click
        // on a tab then leaves selectedTab at 0.
        ImGui::BeginDisabled(popupOpen);
        // This is the top of the tab row; the tests expect each tab's top at the window's y plus
        // 58 * scale.
        ImGui::SetCursorPosY(58 * scale);
        ImGui::PushFont(OverlayFont(kFontTab));
        for (int i = 0; i < kTabCount; ++i)
            TabButton(kTabPages[i].label, i, selectedTab, scale);
        ImGui::PopFont();
        ImGui::EndDisabled();
        // The popup is submitted while the main window is still current, inside its Begin/End
        // pair; the X-button tests expect a click on X to clear shell.popupOpen.
        DrawPopupWindow(
            kSavePopup, popupOpen,
            [this] {
                ++bodyCalls;
                bodyFontSize = ImGui::GetFontSize();
            },
            scale);
        ImGui::End();
    }
};

// This suite is parameterised on the UI scale, so every measure below is checked at each scale it
// is instantiated with.
class OverlayShell : public ::testing::TestWithParam<float> {};

TEST_P(OverlayShell, FontsTabRowAndPopupScaleWithUIScale) {
    ShellFixture shell;
    shell.scale = GetParam();
    shell.popupOpen = true;
    // The driver gets the same scale as the fixture, so the font sizes and the drawn geometry are
    // scaled alike.
    OverlayDriver driver([&] { shell.draw(); }, {.uiScale = shell.scale});
    // Two frames are run, so the main window and the popup have been laid out once before they are
    // measured.
    driver.frame(2);
    const float u = shell.scale;

    // These are the expected sizes of font slots 0 to 4 at scale 1; each must be exactly the scale
    // times this, for example slot 1 is 60 at scale 2.
    const float fontSizes[] = {10, 30, 22, 18, 16};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(driver.fontSize(i), fontSizes[i] * u) << "font " << i;

    // Six buttons side by side without gaps across the content width, 40 high.
    const ImVec2 mainPos = *driver.windowPos(kMainWindowName);
    const float padding = ImGui::GetStyle().WindowPadding.x;
    // With a padding of 8 at scale 1, the six tabs would each be (700 - 16) / 6 = 114 wide.
    const float width = (700 * u - 2 * padding) / kTabCount;
    for (int i = 0; i < kTabCount; ++i) {
        SCOPED_TRACE(kTabPages[i].label);
        const test::RecordedItem* tab = driver.find(kTabPages[i].label);
        ASSERT_NE(tab, nullptr);
        // The half-pixel tolerance lets the tab edges land on rounded positions, since a width
        // such as 114 need not split evenly.
        EXPECT_NEAR(tab->rect.Min.x, mainPos.x + padding + i * width, 0.5f);
        EXPECT_NEAR(tab->rect.GetWidth(), width, 0.5f);
        EXPECT_FLOAT_EQ(tab->rect.GetHeight(), 40 * u);
        EXPECT_FLOAT_EQ(tab->rect.Min.y, mainPos.y + 58 * u);
    }

    // The popup: its size, the "X" 30 from its right edge, its body in the body font.
    EXPECT_EQ(*driver.windowSize("Save"), ImVec2(480 * u, 150 * u));
    const ImVec2 popupPos = *driver.windowPos("Save");
    const test::RecordedItem* close = driver.find(test::ItemRef::Path("Save", {"X"}));
    ASSERT_NE(close, nullptr);
    // 450 of the popup's 480 puts the X 30 from the right edge; being 20 wide, it ends 10 short of
    // that edge.
    EXPECT_FLOAT_EQ(close->rect.Min.x, popupPos.x + 450 * u);
    EXPECT_FLOAT_EQ(close->rect.GetWidth(), 20 * u);
    EXPECT_FLOAT_EQ(close->rect.GetHeight(), 20 * u);
    // 18 is font slot 3 in the list above, so the body is drawn in that font and not in the tab
    // font pushed around the row.
    EXPECT_EQ(shell.bodyFontSize, 18 * u);
}

INSTANTIATE_TEST_SUITE_P(Scales, OverlayShell, ::testing::Values(1.0f, 2.0f));

TEST(OverlayShellTabs, ClickSelectsATabAndOnlyTheSelectedOneIsWhiteOnBlack) {
    ShellFixture shell;
    OverlayDriver driver([&] { shell.draw(); });
    driver.frame();
    // The targets go to a neighbour, then to the last tab, then back to the first, covering both
    // ends and a move off a selected tab.
    for (int target : {1, 5, 0}) {
        ASSERT_TRUE(driver.click(kTabPages[target].label));
        EXPECT_EQ(shell.selectedTab, target);
        // The click changes the selection during its own frame, so one more frame is drawn before
        // the colours are read.
        driver.frame();
        for (int i = 0; i < kTabCount; ++i) {
            SCOPED_TRACE(kTabPages[i].label);
            const test::RecordedItem* tab = driver.find(kTabPages[i].label);
            ASSERT_NE(tab, nullptr);
            EXPECT_EQ(tab->buttonColour, i == target ? kColourWhite : kColourBlack);
            EXPECT_EQ(tab->textColour, i == target ? kColourBlack : kColourWhite);
        }
    }
}

TEST(OverlayShellPopup, DrawsNothingWhileClosedAndItsXClosesIt) {
    ShellFixture shell;
    OverlayDriver driver([&] { shell.draw(); });
    driver.frame(2);
    // A missing size means no "Save" window was drawn, and the body count shows its callback never
    // ran.
    EXPECT_FALSE(driver.windowSize("Save"));
    EXPECT_EQ(shell.bodyCalls, 0);

    shell.popupOpen = true;
    driver.frame(2);
    EXPECT_TRUE(driver.windowSize("Save"));
    // Two open frames give two body calls: the body runs once per frame while the popup is open.
    EXPECT_EQ(shell.bodyCalls, 2);

    ASSERT_TRUE(driver.click(test::ItemRef::Path("Save", {"X"})));
    EXPECT_FALSE(shell.popupOpen);
    driver.frame();
    EXPECT_FALSE(driver.windowSize("Save"));
}

// A click on the greyed main window must not bring it over the open popup: the popup would be
// hidden and its X out of reach, and the overlay would look frozen.
TEST(OverlayShellPopup, ClickOnTheDisabledMainWindowLeavesThePopupOnTopAndUsable) {
    // With plain flags each expectation flips, which shows the failure that the built flags
    // prevent.
    for (bool mended : {true, false}) {
        SCOPED_TRACE(mended ? "main window flags as built" : "plain flags");
        ShellFixture shell;
        shell.mended = mended;
        OverlayDriver driver([&] { shell.draw(); });
        driver.frame();
        shell.popupOpen = true;
        driver.frame(2);

        const ImVec2 mainPos = *driver.windowPos(kMainWindowName);
        const ImVec2 popupPos = *driver.windowPos("Save");
        const ImVec2 popupSize = *driver.windowSize("Save");
        // This point is 10 in from the main window's lower-right corner; the next line checks that
        // it misses the popup.
        const ImVec2 emptyMain(mainPos.x + 690, mainPos.y + 370);
        ASSERT_NE(driver.topWindowAt(emptyMain), "Save") << "the click must miss the popup";
        const test::RecordedItem* close = driver.find(test::ItemRef::Path("Save", {"X"}));
        ASSERT_NE(close, nullptr);
        const ImVec2 xCentre = close->centre();
        ASSERT_TRUE(ImRect(popupPos, popupPos + popupSize).Contains(xCentre));
        ASSERT_EQ(driver.topWindowAt(xCentre), "Save");

        driver.clickAt(emptyMain);
        // y 78 is 58 plus half of the 40-high row, in the middle of the tab row.
        driver.clickAt(ImVec2(mainPos.x + 100, mainPos.y + 78)); // the disabled CAMERA tab
        EXPECT_EQ(shell.selectedTab, 0);
        // With plain flags the click on the empty main window raises it, so it now covers the X.
        EXPECT_EQ(driver.topWindowAt(xCentre), mended ? "Save" : kMainWindowName);

        driver.clickAt(xCentre);
        // Under plain flags the click lands on the main window instead of X, and the popup stays
        // open.
        EXPECT_EQ(shell.popupOpen, !mended);
    }
}

TEST(OverlayShellRule, FilledBandAcrossTheContentWidthScaledHighCursorStays) {
    struct Case {
        float height, scale;
    };
    // These are a band 50 high at scale 1, one 24 high at scale 2 that must be 48 high, and the
    // thinnest possible band.
    for (const Case c : {Case{50, 1}, Case{24, 2}, Case{1, 1}}) {
        SCOPED_TRACE(c.height * 10 + c.scale);
        ImVec2 cursorBefore, cursorAfter, windowPos;
        float windowWidth = 0;
        ImDrawVert corners[4];
        OverlayDriver driver(
            [&] {
                ImGui::SetNextWindowSize(ImVec2(700, 380), ImGuiCond_Always);
                ImGui::Begin("Rule");
                ImGui::Text("above");
                cursorBefore = ImGui::GetCursorScreenPos();
                // The rule must leave the layout cursor where it was; the check compares the
                // cursor before and after.
                DrawRule(0xFF102030u, c.height, c.scale);
                cursorAfter = ImGui::GetCursorScreenPos();
                // The last four vertices are taken as the band's corners, which holds only while
                // the rule is the last thing drawn in this window.
                const ImDrawList* list = ImGui::GetWindowDrawList();
                for (int i = 0; i < 4; ++i)
                    corners[i] = list->VtxBuffer[list->VtxBuffer.Size - 4 + i];
                windowPos = ImGui::GetWindowPos();
                windowWidth = ImGui::GetWindowWidth();
                ImGui::End();
            },
            {.uiScale = c.scale});
        driver.frame();

        EXPECT_EQ(cursorAfter, cursorBefore);
        const float padding = ImGui::GetStyle().WindowPadding.x;
        // The rectangle starts as one corner and grows with each Add into the box around all four
        // corners.
        ImRect band(corners[0].pos, corners[0].pos);
        for (const ImDrawVert& v : corners) {
            EXPECT_EQ(v.col, 0xFF102030u);
            band.Add(v.pos);
        }
        EXPECT_EQ(band.Min, cursorBefore);
        EXPECT_FLOAT_EQ(band.GetWidth(), windowWidth - 2 * padding);
        EXPECT_FLOAT_EQ(band.GetHeight(), c.height * c.scale);
        EXPECT_FLOAT_EQ(band.Min.x, windowPos.x + padding);
    }
}

} // namespace
} // namespace vantor
