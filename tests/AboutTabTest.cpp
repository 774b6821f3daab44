// The ABOUT tab: its button at a fixed place in the window, greyed without a web link, and
// opening the link once per click.
#include "overlay/AboutTab.h"

#include "overlay/OverlayShell.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/OverlayDriver.h"
#include "tests/support/TabFrame.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

namespace vantor {
namespace {

using test::OverlayDriver;

struct AboutFixture {
    std::string link = "https://chat.example.org/invite/vantor";
    float scale = 1.0f;
    test::FakePlatform platform;
    OverlayDriver driver{
        [this] { test::DrawInTabWindow([this] { DrawAboutTab(link, platform, scale); }, scale); },
        {.uiScale = scale}};

    AboutFixture(std::string l, float s) : link(std::move(l)), scale(s) { driver.frame(2); }
    const test::RecordedItem& button() const { return *driver.find("DISCORD"); }
};

// The lowest point of anything drawn in the text colour outside `except`.
float LowestTextOutside(const ImDrawList& list, const ImRect& except) {
    const ImU32 text = ImGui::GetColorU32(ImGuiCol_Text);
    float lowest = 0.0f;
    for (const ImDrawVert& v : list.VtxBuffer)
        if (v.col == text && !except.Contains(v.pos) && v.pos.y > lowest)
            lowest = v.pos.y;
    return lowest;
}

class AboutTabScale : public ::testing::TestWithParam<float> {};

TEST_P(AboutTabScale, ButtonSitsAtItsFixedPlaceBelowTheText) {
    const float u = GetParam();
    AboutFixture about("https://chat.example.org/invite/vantor", u);
    ASSERT_NE(about.driver.find("DISCORD"), nullptr);
    const ImRect rect = about.button().rect;
    const ImVec2 window = *about.driver.windowPos(kMainWindowName);
    EXPECT_EQ(rect.Min, ImVec2(window.x + 10 * u, window.y + 340 * u));
    EXPECT_EQ(rect.GetSize(), ImVec2(120 * u, 30 * u));

    const ImGuiWindow* main = ImGui::FindWindowByName(kMainWindowName);
    ASSERT_NE(main, nullptr);
    const float lowestText = LowestTextOutside(*main->DrawList, rect);
    EXPECT_GT(lowestText, window.y + 250 * u) << "the credits are not drawn";
    EXPECT_LE(lowestText, rect.Min.y) << "the text above runs into the button";
}

INSTANTIATE_TEST_SUITE_P(Scales, AboutTabScale, ::testing::Values(1.0f, 2.0f));

// Only web links are opened; with anything else the button stays greyed and a click does nothing.
TEST(AboutTabLink, OnlyHttpAndHttpsLinksCanBeOpened) {
    const struct {
        std::string link;
        bool opens;
    } cases[] = {
        {"https://chat.example.org/invite/vantor", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG/A", true},
        {"hTtP://example.org", true},
        {"", false},
        {"example.org/invite", false},
        {"ftp://example.org/file", false},
        {"file:///C:/Windows/System32/calc.exe", false},
        {"javascript:alert(1)", false},
        {"C:\\Windows\\notepad.exe", false},
        {"https:/example.org", false},
        {" https://example.org", false},
        {"https://" + std::string(kMaxLinkLength - 8, 'a'), true},
        {"https://" + std::string(kMaxLinkLength - 7, 'a'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.substr(0, 60));
        AboutFixture about(c.link, 1.0f);
        EXPECT_EQ(about.button().disabled(), !c.opens);
        ASSERT_TRUE(about.driver.click("DISCORD"));
        EXPECT_EQ(about.platform.openedLinks,
                  c.opens ? std::vector<std::string>{c.link} : std::vector<std::string>{});
    }
}

TEST(AboutTabLink, EachClickOpensTheLinkOnceHoldingOpensNothingMore) {
    AboutFixture about("https://chat.example.org/invite/vantor", 1.0f);
    ASSERT_TRUE(about.driver.hold("DISCORD", 30));
    EXPECT_EQ(about.platform.openedLinks.size(), 1u);
    ASSERT_TRUE(about.driver.click("DISCORD"));
    EXPECT_EQ(about.platform.openedLinks,
              std::vector<std::string>(2, "https://chat.example.org/invite/vantor"));
}

} // namespace
} // namespace vantor
