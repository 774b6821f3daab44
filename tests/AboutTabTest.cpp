// The ABOUT tab: its button at a fixed place in the window, greyed without a plain web link, and
// asking once per click for the link to be opened after the frame.
#include "overlay/AboutTab.h"

#include "overlay/OverlayShell.h"
#include "tests/support/OverlayDriver.h"
#include "tests/support/TabFrame.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>

namespace vantor {
namespace {

using test::OverlayDriver;

struct AboutFixture {
    std::string link = "https://chat.example.org/invite/vantor";
    float scale = 1.0f;
    int requests = 0; // frames that asked for the link, as the frame driver takes them up
    OverlayDriver driver{[this] {
                             bool requested = false;
                             test::DrawInTabWindow([&] { DrawAboutTab(link, requested, scale); },
                                                   scale);
                             requests += requested;
                         },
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

// Only plain web links are opened: http or https, with an address after the scheme, written only
// with the characters of a web address. A quote, space or control byte could make the shell see
// something other than one address. With anything else the button stays greyed and a click does
// nothing.
TEST(AboutTabLink, OnlyPlainHttpAndHttpsLinksCanBeOpened) {
    const struct {
        std::string link;
        bool opens;
    } cases[] = {
        {"https://chat.example.org/invite/vantor", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG/A", true},
        {"hTtP://example.org", true},
        {"https://example.org/a?b=c&d=%20e#f(g)[h]*+,;=@!$~_-.", true},
        {"https://example.org/caf\xC3\xA9", true}, // text of another script
        {"", false},
        {"http://", false},
        {"example.org/invite", false},
        {"ftp://example.org/file", false},
        {"file:///C:/Windows/System32/calc.exe", false},
        {"javascript:alert(1)", false},
        {"C:\\Windows\\notepad.exe", false},
        {"https:/example.org", false},
        {" https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\" -x", false},
        {"https://example.org/'a'", false},
        {"https://example.org/\ta", false},
        {"https://example.org/\r\ncalc", false},
        {std::string("https://example.org/\0a", 22), false},
        {"https://example.org/\x7F", false},
        {"https://example.org/<a>", false},
        {"https://example.org/a|b", false},
        {"https://example.org/a\\b", false},
        {"https://example.org/{a}^`", false},
        {"https://" + std::string(kMaxLinkLength - 8, 'a'), true},
        {"https://" + std::string(kMaxLinkLength - 7, 'a'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.substr(0, 60));
        EXPECT_EQ(IsOpenableLink(c.link), c.opens);
        AboutFixture about(c.link, 1.0f);
        EXPECT_EQ(about.button().disabled(), !c.opens);
        ASSERT_TRUE(about.driver.click("DISCORD"));
        EXPECT_EQ(about.requests, c.opens ? 1 : 0);
    }
}

TEST(AboutTabLink, EachClickAsksOnceHoldingAsksNothingMore) {
    AboutFixture about("https://chat.example.org/invite/vantor", 1.0f);
    ASSERT_TRUE(about.driver.hold("DISCORD", 30));
    EXPECT_EQ(about.requests, 1);
    ASSERT_TRUE(about.driver.click("DISCORD"));
    EXPECT_EQ(about.requests, 2);
}

} // namespace
} // namespace vantor
