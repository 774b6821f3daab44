// The overlay window as the user meets it: its size and banner at each scale, the tab row and the
// height each tab gives the next frame, the Tracks tab held during playback, and the main window
// out of reach while a popup is open.
#include "actions/ToolActions.h"
#include "host/FrameDriver.h"
#include "overlay/Overlay.h"
#include "overlay/OverlayShell.h"
#include "overlay/OverlayStyle.h"
#include "overlay/TracksTab.h"
#include "tests/support/FakeHostFunctions.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/HostMaterials.h"
#include "tests/support/HostMemoryFixture.h"
#include "tests/support/OverlayDriver.h"
#include "tests/support/TempFolder.h"
#include "tracks/TrackFocus.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

namespace vantor {
namespace {

using test::OverlayDriver;
using test::RecordedItem;

// The order must follow the tab indices: the tests click kTabLabels[tab] and compare the result
// with selectedTab, so a label out of place would click the wrong tab.
constexpr std::array<const char*, kTabCount> kTabLabels = {"CAMERA",    "TRACKS", "VISUALS",
                                                           "MATERIALS", "MISC",   "ABOUT"};

// The driver is declared after the fakes and ctx, so it is destroyed before them while its draw
// callback still reaches them through `this`.
class OverlayWindow : public test::HostMemoryTest {
protected:
    test::TempFolder folder;
    test::FakePlatform platform;
    test::FakeHostFunctions host;
    ToolContext ctx;
    // Empty until Open runs, so every test calls Open before it uses the driver or Height.
    std::unique_ptr<OverlayDriver> driver;

    // The overlay drawn by the test driver, its fonts built at `scale`.
    void Open(float uiScaleSetting = 1.0f, float scale = 1.0f) {
        // ctx is pointed at the fakes before the driver is built, so the first frame already draws
        // against them.
        ctx.platform = &platform;
        ctx.fileSystem = &folder.fileSystem();
        ctx.host = &host.functions();
        ctx.settings.UIScale = uiScaleSetting;
        driver = std::make_unique<OverlayDriver>(
            [this] {
                OverlayRecords records = OverlayRecordsOf(ctx);
                DrawOverlay(records);
            },
            test::DriverOptions{.uiScale = scale});
        // One frame is drawn here so the items exist for find and click straight after Open.
        driver->frame();
    }
    // Dereferences without a check, so it holds only once the main window has been drawn.
    float Height() const { return driver->windowSize(kMainWindowName)->y; }
    // The selected tab's button is white and every other one black; an ASSERT in here ends only
    // this helper, not the calling test.
    void ExpectSelected(int tab) {
        for (int i = 0; i < kTabCount; ++i) {
            const RecordedItem* button = driver->find(kTabLabels[i]);
            ASSERT_NE(button, nullptr) << kTabLabels[i];
            EXPECT_EQ(button->buttonColour, i == tab ? kColourWhite : kColourBlack)
                << kTabLabels[i];
        }
    }
};

// The box around the window's vertices of one colour above a line (the title's glyphs).
ImRect BoxAbove(const ImGuiWindow& window, ImU32 colour, float y) {
    // The box starts inverted so the first Add sets both corners; with no match its width stays
    // negative, which the caller catches.
    ImRect box(ImVec2(FLT_MAX, FLT_MAX), ImVec2(-FLT_MAX, -FLT_MAX));
    for (const ImDrawVert& v : window.DrawList->VtxBuffer)
        if (v.col == colour && v.pos.y < y)
            box.Add(v.pos);
    return box;
}

// The first filled rectangle of a colour the window drew: its four vertices come together.
ImRect FirstQuad(const ImGuiWindow& window, ImU32 colour) {
    const ImVector<ImDrawVert>& vertices = window.DrawList->VtxBuffer;
    // `i + 4 <= Size` keeps the four reads in range; the first vertex of the colour is taken as
    // the start of its quad.
    for (int i = 0; i + 4 <= vertices.Size; ++i)
        if (vertices[i].col == colour) {
            ImRect box(vertices[i].pos, vertices[i].pos);
            for (int k = 1; k < 4; ++k)
                box.Add(vertices[i + k].pos);
            return box;
        }
    // No vertex of that colour gives a zero rect, which fails the width and height checks.
    return {};
}

struct ScaleCase {
    // `setting` is what the user stored in UIScale and `effective` the scale the overlay should
    // draw at; 0, -2 and NaN all fall back to 1.
    float setting, effective;
};
// The case is named by its setting alone, which also shows the NaN case readably.
void PrintTo(const ScaleCase& c, std::ostream* out) {
    *out << "UIScale " << c.setting;
}

class OverlayWindowScale : public OverlayWindow, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(OverlayWindowScale, FirstFrameShowsTheCameraTabUnderTheBannerAtTheEffectiveScale) {
    const float u = GetParam().effective;
    Open(GetParam().setting, u);
    driver->frame();

    // Every size scales with u: at u = 2 the window is 1400 by 760 and the tab buttons 80 high.
    EXPECT_EQ(*driver->windowSize(kMainWindowName), ImVec2(700 * u, 380 * u));
    ExpectSelected(kTabCamera);
    EXPECT_FLOAT_EQ(driver->find("CAMERA")->rect.GetHeight(), 40 * u);

    // A white band 50 high across the content width, and the black title centred on it.
    const ImGuiWindow* window = ImGui::FindWindowByName(kMainWindowName);
    ASSERT_NE(window, nullptr);
    const float padding = ImGui::GetStyle().WindowPadding.x;
    // The tab row starts 58*u below the window's top, so black glyphs above that line can only be
    // the title's.
    const float tabRowY = window->Pos.y + 58 * u;
    const ImRect band = FirstQuad(*window, kColourWhite);
    EXPECT_EQ(band.Min, window->Pos + ImGui::GetStyle().WindowPadding);
    EXPECT_FLOAT_EQ(band.GetWidth(), 700 * u - 2 * padding);
    EXPECT_FLOAT_EQ(band.GetHeight(), 50 * u);
    const ImRect title = BoxAbove(*window, kColourBlack, tabRowY);
    ASSERT_GT(title.GetWidth(), 0.0f) << "no title drawn";
    // At u = 2 the title's centre may sit at most 4 px from window->Pos.x + 700.
    EXPECT_NEAR(title.GetCenter().x, window->Pos.x + 350 * u, 2 * u);
    EXPECT_GT(title.Min.y, band.Min.y);
    EXPECT_LT(title.Max.y, band.Max.y);
    EXPECT_GT(title.GetHeight(), 15 * u); // drawn in the 30 px title font, not the 10 px default
}

// The zero, negative and NaN settings check the fallback; the first two check that the setting is
// used as it stands.
INSTANTIATE_TEST_SUITE_P(Scales, OverlayWindowScale,
                         ::testing::Values(ScaleCase{1, 1}, ScaleCase{2, 2}, ScaleCase{0, 1},
                                           ScaleCase{-2, 1},
                                           ScaleCase{std::numeric_limits<float>::quiet_NaN(), 1}));

TEST_F(OverlayWindow, ATabClickResizesTheWindowFromTheNextFrame) {
    Open();
    struct Case {
        int tab;
        float height;
    };
    // 380 is the CAMERA tab's height, which Open selects.
    float before = 380;
    for (const Case c : {Case{kTabTracks, 490}, Case{kTabMaterials, 800}, Case{kTabVisuals, 380},
                         Case{kTabMaterials, 800}, Case{kTabMisc, 380}, Case{kTabAbout, 380},
                         Case{kTabTracks, 490}, Case{kTabCamera, 380}}) {
        SCOPED_TRACE(kTabLabels[c.tab]);
        ASSERT_TRUE(driver->click(kTabLabels[c.tab]));
        EXPECT_EQ(ctx.overlay.selectedTab, c.tab);
        // The selection changes on the click, but the window keeps its old height for that frame
        // and takes the new one on the next.
        EXPECT_EQ(Height(), before); // the frame of the click kept its height
        driver->frame();
        EXPECT_EQ(Height(), c.height);
        ExpectSelected(c.tab);
        before = c.height;
    }

    // The current track's focus values add their row to TRACKS.
    ASSERT_TRUE(driver->click(kTabLabels[kTabTracks]));
    driver->frame();
    // The focus row is added only after a frame, once the height comes from TracksTabExtraHeight.
    SetTrackFocus(*ctx.tracks.currentTrackRef(), true, {});
    driver->frame();
    EXPECT_EQ(Height(), 490 + TracksTabExtraHeight(ctx.tracks));
    EXPECT_GT(Height(), 490);
}

TEST_F(OverlayWindow, TheTracksTabStaysWhileATrackPlays) {
    // Both camera nodes are added and played before Open, so the first frame already sees a
    // playing track.
    ctx.state.cameraEnabled = true;
    for (float x : {0.0f, 1.0f}) {
        ctx.camera.position = {x, 0, 0};
        AddCameraNode(ctx.tracks, ctx.camera, ctx.state, ctx.dof);
    }
    PlayTrack(ctx.tracks, ctx.camera, ctx.state);
    ASSERT_TRUE(ctx.tracks.playing);
    Open();
    EXPECT_EQ(ctx.overlay.selectedTab, kTabTracks);
    driver->frame();
    EXPECT_EQ(Height(), 490);

    // While the track plays, clicks on other tabs leave the selection, height and highlight on
    // TRACKS.
    for (int tab : {kTabCamera, kTabMaterials}) {
        ASSERT_TRUE(driver->click(kTabLabels[tab]));
        driver->frame();
        EXPECT_EQ(ctx.overlay.selectedTab, kTabTracks);
        EXPECT_EQ(Height(), 490);
        ExpectSelected(kTabTracks);
    }

    StopTrack(ctx.tracks, ctx.camera);
    ASSERT_TRUE(driver->click("CAMERA"));
    // Checked straight after the click, with no frame: once playback stops the click takes effect
    // at once.
    EXPECT_EQ(ctx.overlay.selectedTab, kTabCamera);
}

// The tables hand every tab and popup the tool's own records: what each does shows in them.
TEST_F(OverlayWindow, EachTabAndPopupActsOnTheToolsOwnRecords) {
    // Two materials are laid out in the fake host memory; the second is the one picked on the
    // MATERIALS tab.
    const std::vector<HostAddr> materials = test::LayOutHostMaterials(2);
    ctx.settings.CommunityLink = "https://example.org/vantor";
    // The tracks folder must exist for the save to write wired.bin.
    std::filesystem::create_directories(folder.at("scripts\\Vantor\\Tracks"));
    Open();
    // A frame after the click so the new tab's items are recorded before the test looks for them.
    const auto show = [&](int tab) {
        ASSERT_TRUE(driver->click(kTabLabels[tab]));
        driver->frame();
    };
    // The window name is matched as a prefix, so items in child windows of the named window count
    // too; the first match wins.
    const auto inWindow = [&](std::string_view window, std::string_view label) {
        for (const RecordedItem* item : driver->findAll(label))
            if (item->window.starts_with(window))
                return item;
        return static_cast<const RecordedItem*>(nullptr);
    };

    ASSERT_TRUE(driver->click("ENABLE"));
    EXPECT_TRUE(ctx.state.cameraEnabled);

    show(kTabTracks);
    ASSERT_TRUE(driver->click("ADD NODE"));
    EXPECT_EQ(ctx.tracks.currentTrackRef()->nodes.size(), 1u);
    ASSERT_TRUE(driver->click("SAVE"));
    ASSERT_TRUE(ctx.trackFiles.savePopupOpen);
    // The popup needs a frame to be drawn before its field can be typed into.
    driver->frame();
    ASSERT_TRUE(driver->type("##FileName", "wired"));
    ASSERT_TRUE(driver->click(test::ItemRef::Path("Save", {"Save"})));
    EXPECT_FALSE(ctx.trackFiles.savePopupOpen);
    EXPECT_TRUE(folder.exists("scripts\\Vantor\\Tracks\\wired.bin"));

    ASSERT_TRUE(driver->click("REMOVE TRACK"));
    driver->frame();
    ASSERT_TRUE(driver->click(test::ItemRef::Path("Remove track", {"Yes"})));
    EXPECT_TRUE(ctx.tracks.tracks.empty());
    EXPECT_FALSE(ctx.overlay.removeTrackPopupOpen);

    ASSERT_TRUE(driver->click("LOAD"));
    driver->frame();
    const RecordedItem* row = inWindow("Load", "##row");
    ASSERT_NE(row, nullptr);
    // Selects the saved file's row before Load, so the track is read back with its single node.
    driver->clickAt(row->centre());
    ASSERT_TRUE(driver->click(test::ItemRef::Path("Load", {"Load"})));
    ASSERT_EQ(ctx.tracks.tracks.size(), 1u);
    EXPECT_EQ(ctx.tracks.currentTrackRef()->name, "wired.bin");
    EXPECT_EQ(ctx.tracks.currentTrackRef()->nodes.size(), 1u);

    show(kTabVisuals);
    ASSERT_TRUE(driver->click("Override visuals"));
    EXPECT_TRUE(ctx.dof.enabled);

    show(kTabMaterials);
    const RecordedItem* entry = inWindow(kMainWindowName, "##MATERIAL_1");
    ASSERT_NE(entry, nullptr);
    // Clicks 5 px inside the entry's left edge; the frame after lets the selection reach
    // ctx.materials.
    driver->clickAt(ImVec2(entry->rect.Min.x + 5, entry->centre().y));
    driver->frame();
    EXPECT_EQ(ctx.materials.selected, materials[1]);
    ASSERT_TRUE(driver->click("Car paint"));
    EXPECT_EQ(ctx.state.carPaintOverride, materials[1]);
    ASSERT_TRUE(driver->click("Reset"));
    ASSERT_TRUE(ctx.materials.resetRequested);
    driver->frame();
    ASSERT_TRUE(driver->click(test::ItemRef::Path("Reset", {"Cancel"})));
    EXPECT_FALSE(ctx.materials.resetRequested);

    show(kTabMisc);
    ASSERT_TRUE(driver->click("Override game speed"));
    EXPECT_TRUE(ctx.state.gameSpeedOverride);
    ASSERT_TRUE(driver->click("Remove tire skids"));
    EXPECT_EQ(host.removeTireSkidsCalls, 1);

    show(kTabAbout);
    ASSERT_TRUE(driver->click("DISCORD"));
    // The click only sets linkRequested; OpenRequestedLink, called outside the frame, opens the
    // link through the platform and clears the flag.
    EXPECT_TRUE(platform.openedLinks.empty()); // only asked for, inside the frame
    OpenRequestedLink(ctx);
    EXPECT_EQ(platform.openedLinks, std::vector<std::string>{"https://example.org/vantor"});
    EXPECT_FALSE(ctx.overlay.linkRequested);
}

struct PopupCase {
    const char* title;
    // Returns a reference to the ToolContext flag that opens the popup, so the test can set it and
    // later see X clear it.
    bool& (*flag)(ToolContext&);
    ImVec2 size;
};
void PrintTo(const PopupCase& c, std::ostream* out) {
    *out << c.title;
}

class OverlayWindowPopup : public OverlayWindow, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(OverlayWindowPopup, WhileOpenTheMainWindowIsDisabledAndStaysBehindUntilXClosesIt) {
    const PopupCase& popup = GetParam();
    Open();
    bool& open = popup.flag(ctx);
    open = true;
    // Two frames so the popup is open and sized before its size is checked.
    driver->frame(2);
    EXPECT_EQ(*driver->windowSize(popup.title), popup.size);
    for (const char* tab : kTabLabels)
        EXPECT_TRUE(driver->find(tab)->disabled()) << tab;

    // Clicks on the greyed window (a tab beside the popup, empty space) change nothing and leave
    // the popup in front.
    const RecordedItem* close = driver->find(test::ItemRef::Path(popup.title, {"X"}));
    ASSERT_NE(close, nullptr);
    const ImVec2 xCentre = close->centre();
    // Confirms that the ABOUT click below lands on the greyed main window, not the popup.
    ASSERT_EQ(driver->topWindowAt(driver->find("ABOUT")->centre()), kMainWindowName);
    ASSERT_TRUE(driver->click("ABOUT"));
    const ImVec2 mainPos = *driver->windowPos(kMainWindowName);
    // Empty space near the lower right corner of the 700 by 380 main window.
    driver->clickAt(ImVec2(mainPos.x + 690, mainPos.y + 370));
    EXPECT_EQ(ctx.overlay.selectedTab, kTabCamera);
    EXPECT_EQ(driver->topWindowAt(xCentre), popup.title);

    driver->clickAt(xCentre);
    // X clears the flag on the click itself; the window disappears only after the next frame.
    EXPECT_FALSE(open);
    driver->frame();
    EXPECT_FALSE(driver->windowSize(popup.title));
    EXPECT_FALSE(driver->find("TRACKS")->disabled());
    ASSERT_TRUE(driver->click("TRACKS"));
    EXPECT_EQ(ctx.overlay.selectedTab, kTabTracks);
}

INSTANTIATE_TEST_SUITE_P(
    Popups, OverlayWindowPopup,
    ::testing::Values(
        PopupCase{"Save", [](ToolContext& c) -> bool& { return c.trackFiles.savePopupOpen; },
                  ImVec2(480, 150)},
        PopupCase{"Load", [](ToolContext& c) -> bool& { return c.trackFiles.loadPopupOpen; },
                  ImVec2(480, 310)},
        PopupCase{"Remove track",
                  [](ToolContext& c) -> bool& { return c.overlay.removeTrackPopupOpen; },
                  ImVec2(365, 170)},
        PopupCase{"Reset", [](ToolContext& c) -> bool& { return c.materials.resetRequested; },
                  ImVec2(480, 150)}),
    [](const auto& info) {
        // Spaces are removed because Google Test parameter names may hold only letters, digits and
        // underscores: "Remove track" becomes "Removetrack".
        std::string name = info.param.title;
        std::erase(name, ' ');
        return name;
    });

} // namespace
} // namespace vantor
