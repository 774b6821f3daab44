// The overlay in the frame driver: brought up at the first frame with its fonts, colours, layout
// file and the once-per-process set-up, drawn only while shown, torn down before a device reset and
// built again by the next frame with the same tab, the window measured anew; and the ToggleUI
// hotkey reaching it through the window procedure.
#include "host/FrameDriver.h"
#include "host/Hotkeys.h"
#include "overlay/HeadlessOverlayBackend.h"
#include "overlay/LayoutFile.h"
#include "overlay/OverlayShell.h"
#include "tests/support/FakeHostFunctions.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/HostMemoryFixture.h"
#include "tests/support/ItemRecorder.h"
#include "tests/support/OverlayTestFonts.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantor {
namespace {

constexpr HostAddr kWindowHandle = 0x00C0FFEE;
constexpr const char* kLayout = "scripts\\Vantor\\imgui.ini";
constexpr std::uint32_t kF1 = 0x70;

// The headless back-end, counting what the frame driver asks of it.
class CountingBackend : public HeadlessOverlayBackend {
public:
    int inits = 0, newFrames = 0, renders = 0, releases = 0, shutdowns = 0;
    bool failInit = false;
    void* window = nullptr;
    ImVec2 initSize;
    std::function<void()> duringNextFrame; // run once, inside the next overlay frame

    bool init(void* w, IDirect3DDevice9* device, std::int32_t width, std::int32_t height) override {
        ++inits;
        window = w;
        initSize = ImVec2(static_cast<float>(width), static_cast<float>(height));
        return !failInit && HeadlessOverlayBackend::init(w, device, width, height);
    }
    void newFrame() override {
        ++newFrames;
        HeadlessOverlayBackend::newFrame();
        if (duringNextFrame)
            std::exchange(duringNextFrame, nullptr)();
    }
    void render() override { ++renders; }
    void releaseDeviceObjects() override { ++releases; }
    void shutdown() override { ++shutdowns; }
};

// Records whether a link was opened while the overlay's frame still held its lock.
class LinkPlatform : public test::FakePlatform {
public:
    const ToolContext* tool = nullptr;
    std::vector<bool> openedInsideFrame;
    void openLink(std::string_view link) override {
        openedInsideFrame.push_back(tool->overlayFrameRunning);
        FakePlatform::openLink(link);
    }
};

class OverlayFrame : public test::HostMemoryTest {
protected:
    test::TempFolder folder;
    LinkPlatform platform;
    test::FakeHostFunctions host;
    CountingBackend backend;
    ToolContext ctx;

    void SetUp() override {
        HostMemoryTest::SetUp();
        HostWrite<std::uint32_t>(host::kMainWindow, kWindowHandle);
        platform.rect = WindowRect{100, 50, 900, 650};
        ctx.platform = &platform;
        platform.tool = &ctx;
        ctx.fileSystem = &folder.fileSystem();
        ctx.host = &host.functions();
        ctx.overlaySetup = {&backend, &test::BuildFontSource(), nullptr};
        std::filesystem::create_directories(folder.at("scripts\\Vantor")); // where the layout goes
    }
    void TearDown() override { BeforeDeviceReset(ctx); }

    // How many windows the context holds settings for.
    static int WindowEntries() {
        int count = 0;
        ImChunkStream<ImGuiWindowSettings>& all = ImGui::GetCurrentContext()->SettingsWindows;
        for (ImGuiWindowSettings* w = all.begin(); w; w = all.next_chunk(w))
            ++count;
        return count;
    }
    const ImGuiWindow* MainWindow() const {
        const ImGuiWindow* w = ImGui::FindWindowByName(kMainWindowName);
        return w && w->Active ? w : nullptr;
    }
    // The item of that label as the next frame draws it.
    std::optional<test::RecordedItem> FindInNextFrame(std::string_view label) {
        test::ItemRecorder recorder(*ImGui::GetCurrentContext());
        RunFrame(ctx);
        for (const test::RecordedItem& item : recorder.items())
            if (item.label == label)
                return item;
        return std::nullopt;
    }
    // A left click at a point of the display, over the frames Dear ImGui needs to see it.
    void ClickAt(ImVec2 p) {
        ImGui::GetIO().AddMousePosEvent(p.x, p.y);
        RunFrame(ctx);
        ImGui::GetIO().AddMouseButtonEvent(ImGuiMouseButton_Left, true);
        RunFrame(ctx);
        ImGui::GetIO().AddMouseButtonEvent(ImGuiMouseButton_Left, false);
        RunFrame(ctx);
    }
};

TEST_F(OverlayFrame, FirstFrameBringsItUpOnceWithItsSetUpAndTheProcessSetUpHappensOnce) {
    ctx.overlaySetup.layoutFile = kLayout;
    RunFrame(ctx);
    RunFrame(ctx);
    EXPECT_EQ(backend.inits, 1);
    ASSERT_TRUE(ctx.state.overlayInitialised);
    ASSERT_NE(ImGui::GetCurrentContext(), nullptr);
    const ImGuiIO& io = ImGui::GetIO();
    EXPECT_TRUE(io.ConfigFlags & ImGuiConfigFlags_NoMouseCursorChange);
    EXPECT_EQ(io.IniFilename, nullptr); // the tool reads and writes the layout itself
    EXPECT_EQ(io.Fonts->Fonts.Size, 5);
    EXPECT_EQ(ImGui::GetStyle().Colors[ImGuiCol_Button], ImVec4(0, 0, 0, 1));
    EXPECT_EQ(ImGui::GetStyle().Colors[ImGuiCol_ButtonHovered],
              ImVec4(0, 234.0f / 255.0f, 1, 2.0f / 3.0f));

    // The window from the host's handle, measured by its rectangle.
    EXPECT_EQ(backend.window, reinterpret_cast<void*>(std::uintptr_t{kWindowHandle}));
    EXPECT_EQ(ctx.state.windowWidth, 800);
    EXPECT_EQ(ctx.state.windowHeight, 600);
    EXPECT_EQ(backend.initSize, ImVec2(800, 600));

    const auto processSetUp = [&] {
        EXPECT_TRUE(ctx.state.windowProcInstalled);
        EXPECT_EQ(platform.windowProcsReplaced,
                  std::vector<void*>{reinterpret_cast<void*>(std::uintptr_t{kWindowHandle})});
        EXPECT_EQ(platform.showCursorCalls, std::vector<bool>{false});
        EXPECT_EQ(platform.directoriesCreated,
                  (std::vector<std::string>{"scripts\\Vantor", "scripts\\Vantor\\Tracks",
                                            "scripts\\Vantor\\Materials"}));
    };
    processSetUp();

    BeforeDeviceReset(ctx);
    EXPECT_EQ(backend.shutdowns, 1);
    EXPECT_FALSE(ctx.state.overlayInitialised);
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
    BeforeDeviceReset(ctx); // a second reset has nothing to tear down
    EXPECT_EQ(backend.shutdowns, 1);

    RunFrame(ctx);
    EXPECT_EQ(backend.inits, 2);
    EXPECT_TRUE(ctx.state.overlayInitialised);
    EXPECT_EQ(ImGui::GetIO().Fonts->Fonts.Size, 5);
    processSetUp();
}

TEST_F(OverlayFrame, FontsAreBuiltAtTheEffectiveScale) {
    struct Case {
        float setting, scale;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{0, 1}, Case{-1, 1}, Case{nan, 1}}) {
        SCOPED_TRACE(c.setting);
        ctx.settings.UIScale = c.setting;
        RunFrame(ctx);
        const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        ASSERT_EQ(atlas.Fonts.Size, 5);
        const float sizes[] = {10, 30, 22, 18, 16};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(atlas.Fonts[i]->FontSize, sizes[i] * c.scale) << "font " << i;
        BeforeDeviceReset(ctx);
    }
}

TEST_F(OverlayFrame, DrawnOnlyWhileShown) {
    RunFrame(ctx);
    RunFrame(ctx);
    EXPECT_EQ(backend.newFrames, 0);
    EXPECT_EQ(ImGui::GetFrameCount(), 0);

    ctx.state.overlayVisible = true;
    RunFrame(ctx);
    RunFrame(ctx);
    EXPECT_EQ(backend.newFrames, 2);
    EXPECT_EQ(backend.renders, 2);
    EXPECT_EQ(ImGui::GetFrameCount(), 2);
    ASSERT_NE(MainWindow(), nullptr);
    EXPECT_EQ(ImGui::GetIO().DisplaySize, ImVec2(800, 600));

    ctx.state.overlayVisible = false;
    RunFrame(ctx);
    EXPECT_EQ(backend.newFrames, 2);
    EXPECT_EQ(ImGui::GetFrameCount(), 2);
    EXPECT_EQ(backend.inits, 1);
}

TEST_F(OverlayFrame, AResetKeepsTheSelectedTabAndMeasuresTheWindowAgain) {
    ctx.state.overlayVisible = true;
    RunFrame(ctx);
    {
        test::ItemRecorder recorder(*ImGui::GetCurrentContext());
        RunFrame(ctx);
        const auto& items = recorder.items();
        const auto tracks = std::find_if(items.begin(), items.end(),
                                         [](const auto& item) { return item.label == "TRACKS"; });
        ASSERT_NE(tracks, items.end());
        ClickAt(tracks->centre());
    }
    ASSERT_EQ(ctx.overlay.selectedTab, kTabTracks);

    platform.rect = WindowRect{0, 0, 1024, 768}; // a change of resolution
    BeforeDeviceReset(ctx);
    RunFrame(ctx);
    ASSERT_NE(MainWindow(), nullptr);
    EXPECT_EQ(MainWindow()->Size.y, 490); // the Tracks tab's height from the first frame on
    EXPECT_EQ(ctx.overlay.selectedTab, kTabTracks);
    EXPECT_EQ(ctx.state.windowWidth, 1024);
    EXPECT_EQ(ctx.state.windowHeight, 768);
    EXPECT_EQ(ImGui::GetIO().DisplaySize, ImVec2(1024, 768));

    platform.rect.reset(); // a window that cannot be measured keeps the last size
    BeforeDeviceReset(ctx);
    RunFrame(ctx);
    EXPECT_EQ(ctx.state.windowWidth, 1024);
    EXPECT_EQ(ctx.state.windowHeight, 768);
}

TEST_F(OverlayFrame, TheLayoutFileKeepsTheWindowWhereItWasDraggedAcrossAReset) {
    ctx.overlaySetup.layoutFile = kLayout;
    ctx.state.overlayVisible = true;
    RunFrame(ctx);
    ASSERT_NE(MainWindow(), nullptr);
    const ImVec2 start = MainWindow()->Pos;

    // Drag by the banner, which is no widget.
    ImGuiIO& io = ImGui::GetIO();
    io.AddMousePosEvent(start.x + 20, start.y + 20);
    RunFrame(ctx);
    io.AddMouseButtonEvent(ImGuiMouseButton_Left, true);
    RunFrame(ctx);
    for (int step = 1; step <= 4; ++step) {
        io.AddMousePosEvent(start.x + 20 + 30 * step, start.y + 20 + 10 * step);
        RunFrame(ctx);
    }
    io.AddMouseButtonEvent(ImGuiMouseButton_Left, false);
    RunFrame(ctx);
    const ImVec2 moved = MainWindow()->Pos;
    ASSERT_EQ(moved, ImVec2(start.x + 120, start.y + 40));
    EXPECT_FALSE(folder.exists(kLayout)); // not while the place may still change

    BeforeDeviceReset(ctx);
    EXPECT_EQ(folder.readText(kLayout), "[Window][Vantor v1.1]\nPos=180,100\nSize=700,380\n");

    RunFrame(ctx);
    ASSERT_NE(MainWindow(), nullptr);
    EXPECT_EQ(MainWindow()->Pos, moved);
}

// The layout files other programs or earlier builds leave: only the tool's own windows' entries
// reach Dear ImGui, from a file of at most 64 KiB, and the file is replaced by those entries.
TEST_F(OverlayFrame, OnlyTheToolsWindowsComeFromABoundedLayoutFile) {
    const std::string ours = "[Window][Vantor v1.1]\nPos=200,150\nSize=700,380\nCollapsed=0\n";
    const auto foreign = [](int count) {
        std::string text;
        for (int k = 0; k < count; ++k)
            text += "[Window][Other " + std::to_string(k) + "]\nPos=" + std::to_string(k) +
                    ",0\nSize=10,10\n\n";
        return text;
    };
    const struct Case {
        const char* what;
        std::string file;
        ImVec2 place;
    } cases[] = {
        {"ours among a thousand others", foreign(500) + ours + foreign(500), {200, 150}},
        {"ours twice: the first counts",
         ours + "[Window][Vantor v1.1]\nPos=300,300\n[Table][0x1]\nColumn 0 Width=4\n",
         {200, 150}},
        {"100,000 entries (3.5 MB)", ours + foreign(100000), {60, 60}},
        {"65 KiB", ours + std::string(65 << 10, ';'), {60, 60}},
    };
    ctx.overlaySetup.layoutFile = kLayout;
    ctx.state.overlayVisible = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.writeText(kLayout, c.file);
        RunFrame(ctx);
        ASSERT_NE(MainWindow(), nullptr);
        EXPECT_EQ(MainWindow()->Pos, c.place);
        EXPECT_LE(WindowEntries(), 2); // ours, and the one Dear ImGui makes for itself
        BeforeDeviceReset(ctx);
        const std::string written = folder.readText(kLayout);
        EXPECT_EQ(written.find("Other"), std::string::npos);
        EXPECT_EQ(written.find("Table"), std::string::npos);
        EXPECT_NE(written.find("[Window][Vantor v1.1]"), std::string::npos) << written;
        EXPECT_LT(written.size(), 200u);
    }
}

// A place where less of the window than its banner would be on this display, saved on a larger
// screen or dragged to the edge, is not taken: the window starts at its default place.
TEST_F(OverlayFrame, AWindowSavedOffTheScreenStartsAtItsDefaultPlace) {
    const struct Case {
        const char* pos;
        ImVec2 place;
    } cases[] = {
        {"-32768,-32768", {60, 60}}, // Dear ImGui would have left a corner of 19 pixels
        {"32767,32767", {60, 60}},
        {"700,500", {60, 60}},   // 100 x 100 pixels on screen: less than 700 x 50
        {"-650,100", {60, 60}},  // 50 x 380
        {"100,550", {100, 550}}, // 700 x 50: a strip as large as the banner is left
        {"100,551", {60, 60}},
        {"400,100", {400, 100}}, // partly off the right edge
        {"-300,-100", {-300, -100}},
    };
    ctx.overlaySetup.layoutFile = kLayout;
    ctx.state.overlayVisible = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        folder.writeText(kLayout, std::string("[Window][Vantor v1.1]\nPos=") + c.pos + "\n");
        RunFrame(ctx);
        ASSERT_NE(MainWindow(), nullptr);
        EXPECT_EQ(MainWindow()->Pos, c.place);
        BeforeDeviceReset(ctx);
    }
}

TEST(LayoutFile, OnlyTheNamedWindowsEntriesAreKept) {
    const char* const windows[] = {"Vantor v1.1", "Load"};
    const std::string text = "; a comment\r\n"
                             "[Window][Load]\r\nPos=1,2\r\n\r\n"
                             "[Window][Loader]\nPos=3,4\n"
                             "[Table][0xABC,2]\nColumn 0  Weight=1.0\n"
                             "[Window][Vantor v1.1]\nPos=5,6\nSize=7,8\n"
                             "[Docking][Data]\n"
                             "[Window][Load]\nPos=9,9\n"
                             "[Window][]\nPos=0,0\n"
                             "[Window][Vantor v1.1";
    EXPECT_EQ(ToolWindowEntries(text, windows),
              "[Window][Load]\nPos=1,2\n[Window][Vantor v1.1]\nPos=5,6\nSize=7,8\n");
    EXPECT_EQ(ToolWindowEntries("", windows), "");
}

TEST_F(OverlayFrame, ABackEndThatDoesNotStartLeavesNoContextAndIsTriedAgain) {
    backend.failInit = true;
    ctx.state.overlayVisible = true;
    RunFrame(ctx);
    EXPECT_FALSE(ctx.state.overlayInitialised);
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
    EXPECT_EQ(backend.newFrames, 0);
    // Hotkeys work and the window is measured all the same.
    EXPECT_EQ(platform.windowProcsReplaced.size(), 1u);
    EXPECT_EQ(ctx.state.windowWidth, 800);

    backend.failInit = false;
    RunFrame(ctx);
    EXPECT_TRUE(ctx.state.overlayInitialised);
    EXPECT_EQ(backend.newFrames, 1);
    EXPECT_EQ(platform.windowProcsReplaced.size(), 1u);
    EXPECT_EQ(platform.showCursorCalls.size(), 1u);
}

// The game resets its device from inside the tool's frame (a call of the frame let its window's
// messages run, and the game resets from its window procedure): the frame still uses the
// context, so only the renderer's device objects go; the frame ends, and the next one draws
// again with the same context.
TEST_F(OverlayFrame, AResetFromInsideTheFrameLeavesTheContextToTheFrame) {
    ctx.state.overlayVisible = true;
    RunFrame(ctx);
    ImGuiContext* context = ImGui::GetCurrentContext();
    const int frameCount = ImGui::GetFrameCount();
    backend.duringNextFrame = [&] { BeforeDeviceReset(ctx); };
    RunFrame(ctx);
    EXPECT_EQ(backend.releases, 1);
    EXPECT_EQ(backend.shutdowns, 0);
    EXPECT_TRUE(ctx.state.overlayInitialised);
    EXPECT_EQ(ImGui::GetCurrentContext(), context);
    EXPECT_EQ(ImGui::GetFrameCount(), frameCount + 1);
    EXPECT_FALSE(context->WithinFrameScope);

    RunFrame(ctx);
    EXPECT_EQ(ImGui::GetFrameCount(), frameCount + 2);
    EXPECT_NE(MainWindow(), nullptr);
    BeforeDeviceReset(ctx); // a reset between frames tears it all down, as before
    EXPECT_EQ(backend.shutdowns, 1);
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
}

// The About tab's button only asks; the link is opened after the frame, with the overlay's lock
// let go, once per click.
TEST_F(OverlayFrame, TheLinkIsOpenedAfterTheFrameOncePerClick) {
    ctx.settings.CommunityLink = "https://example.org/vantor";
    ctx.overlay.selectedTab = kTabAbout;
    ctx.state.overlayVisible = true;
    RunFrame(ctx);
    const std::optional<test::RecordedItem> button = FindInNextFrame("DISCORD");
    ASSERT_TRUE(button);
    ClickAt(button->centre());
    RunFrame(ctx);
    EXPECT_EQ(platform.openedLinks, std::vector<std::string>{"https://example.org/vantor"});
    EXPECT_EQ(platform.openedInsideFrame, std::vector<bool>{false});
}

// The start-up log tells of the first failure and the first creation, each once, whatever the
// frames and resets that follow; each is in the file as soon as it happens.
TEST_F(OverlayFrame, TheStartUpLogTellsOfTheOverlaysFirstFailureAndCreationOnce) {
    folder.writeText("scripts\\Vantor\\Vantor.log", "");
    ctx.log.open(folder.fileSystem(), "scripts\\Vantor\\Vantor.log", true);
    ctx.settings.hotkey(HotkeyAction::ToggleUI) = 0x70;
    const std::string failed = "Overlay: could not be made (the renderer did not start); it is "
                               "tried again at each frame. The hotkeys work without it.\r\n";
    const std::string made = "Overlay: made for the game's window of 800 x 600; F1 shows it.\r\n";

    backend.failInit = true;
    RunFrame(ctx);
    RunFrame(ctx);
    EXPECT_EQ(folder.readText("scripts\\Vantor\\Vantor.log"), failed);
    backend.failInit = false;
    for (int k = 0; k < 3; ++k) {
        RunFrame(ctx);
        BeforeDeviceReset(ctx);
    }
    RunFrame(ctx);
    EXPECT_EQ(backend.inits, 6);
    EXPECT_EQ(folder.readText("scripts\\Vantor\\Vantor.log"), failed + made);
}

TEST_F(OverlayFrame, TheWindowIsMeasuredBeforeTheFirstMouseLook) {
    ctx.state.cameraEnabled = true;
    platform.cursor = {0, 300}; // at the window's left edge: recentred
    RunFrame(ctx);
    ASSERT_EQ(platform.cursorMoves.size(), 1u);
    EXPECT_EQ(platform.cursorMoves[0].x, 400);
    EXPECT_EQ(platform.cursorMoves[0].y, 300);
}

// What the overlay's message recorder was given (the recorder is a plain function).
std::vector<std::uint32_t> overlayMessages;
void RecordOverlayMessage(const WindowMessage& m, OverlayInput&) {
    overlayMessages.push_back(m.message);
}

TEST_F(OverlayFrame, ToggleUIThroughTheWindowProcedureShowsAndHidesTheOverlay) {
    overlayMessages.clear();
    ctx.settings.hotkey(HotkeyAction::ToggleUI) = kF1;
    const auto send = [&](std::uint32_t message, std::uintptr_t wParam) {
        ToolWindowProc(ctx, {nullptr, message, wParam, 0}, &RecordOverlayMessage);
    };
    RunFrame(ctx);
    send(kWmKeyDown, kF1);
    send(kWmKeyUp, kF1);
    ASSERT_TRUE(ctx.state.overlayVisible);
    EXPECT_EQ(overlayMessages, std::vector<std::uint32_t>{kWmKeyUp}); // shown after its key-down
    RunFrame(ctx);
    EXPECT_EQ(backend.newFrames, 1);
    EXPECT_NE(MainWindow(), nullptr);
    EXPECT_EQ(platform.showCursorCalls, (std::vector<bool>{false, true}));

    send(kWmKeyDown, kF1);
    EXPECT_FALSE(ctx.state.overlayVisible);
    send(kWmKeyUp, kF1);
    EXPECT_EQ(overlayMessages, (std::vector<std::uint32_t>{kWmKeyUp, kWmKeyDown}));
    RunFrame(ctx);
    EXPECT_EQ(backend.newFrames, 1);
    EXPECT_EQ(platform.showCursorCalls, (std::vector<bool>{false, true, false}));
}

} // namespace
} // namespace vantor
