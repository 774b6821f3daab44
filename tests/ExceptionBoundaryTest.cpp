// The frame driver and the window procedure let no exception reach the game: an operation that
// throws ends the tool's part of that call, the host's part goes on, and the next call runs as
// any other. (The camera hook's boundary is tested with the hook, in ViewOverrideTest.)
#include "host/FrameDriver.h"
#include "host/Hotkeys.h"
#include "overlay/HeadlessOverlayBackend.h"
#include "overlay/OverlayShell.h"
#include "settings/SettingsFile.h"
#include "tests/support/CountingFileSystem.h"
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
#include <stdexcept>

namespace vantor {
namespace {

constexpr std::uint32_t kF1 = 0x70, kF2 = 0x71;

// Saving a setting fails by throwing while told to.
class ThrowingFileSystem final : public test::ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;
    bool writeThrows = false;

    bool replaceFileWith(const char* path,
                         const std::function<bool(OutputFile&)>& content) override {
        if (writeThrows)
            throw std::runtime_error("write");
        return ForwardingFileSystem::replaceFileWith(path, content);
    }
};

class ExceptionBoundary : public test::HostMemoryTest {
protected:
    test::TempFolder folder;
    test::CountingFileSystem counted{folder.fileSystem()}; // the saves that go through
    ThrowingFileSystem files{counted};
    test::FakePlatform platform;
    test::FakeHostFunctions host;
    HeadlessOverlayBackend backend;
    ToolContext ctx;

    void SetUp() override {
        HostMemoryTest::SetUp();
        platform.rect = WindowRect{0, 0, 800, 600};
        ctx.platform = &platform;
        ctx.fileSystem = &files;
        ctx.settingsFile =
            IniDocument(folder.fileSystem(), kSettingsFileName, folder.hostPath("Vantor.asi"));
        ctx.host = &host.functions();
        ctx.overlaySetup = {&backend, &test::BuildFontSource(), nullptr};
    }
    void TearDown() override { BeforeDeviceReset(ctx); }
    std::string mouseSetting() {
        IniDocument doc(folder.fileSystem(), kSettingsFileName, folder.hostPath("Vantor.asi"));
        const std::string* value = LookupIniValue(doc, kGeneralSection, "UseMouseToRotate");
        return value ? *value : "<none>";
    }

    static bool MainWindowDrawn() {
        const ImGuiWindow* w = ImGui::FindWindowByName(kMainWindowName);
        return w && w->Active && w->WasActive;
    }
};

// The throw comes from inside the Camera tab's table, in the main window, with its font pushed
// and its disabled block open: the frame is ended undrawn and all of that closed, or the next
// frame would trip Dear ImGui's checks (reported as failures in this build).
TEST_F(ExceptionBoundary, AFrameThatThrowsInTheOverlayEndsThereAndTheNextRunsAsAnyOther) {
    ctx.state.overlayVisible = true;
    platform.gamepadConnected = true; // polled every frame: the poll shows the frame's end ran
    ImVec2 checkbox;
    RunFrame(ctx);
    {
        test::ItemRecorder recorder(*ImGui::GetCurrentContext());
        RunFrame(ctx);
        const auto& items = recorder.items();
        const auto found = std::find_if(items.begin(), items.end(), [](const auto& item) {
            return item.label == "Use mouse to rotate";
        });
        ASSERT_NE(found, items.end());
        checkbox = found->centre();
    }
    ImGuiIO& io = ImGui::GetIO();
    io.AddMousePosEvent(checkbox.x, checkbox.y);
    RunFrame(ctx);
    io.AddMouseButtonEvent(ImGuiMouseButton_Left, true);
    RunFrame(ctx);

    // The release clicks the checkbox, whose setting cannot be saved.
    files.writeThrows = true;
    const int frames = ImGui::GetFrameCount();
    const int polls = platform.gamepadPolls;
    io.AddMouseButtonEvent(ImGuiMouseButton_Left, false);
    RunFrame(ctx);
    EXPECT_FALSE(ctx.settings.UseMouseToRotate); // changed before the save threw
    EXPECT_TRUE(counted.replaced.empty());
    EXPECT_EQ(platform.gamepadPolls, polls); // the rest of that frame did not run
    EXPECT_EQ(ImGui::GetDrawData(), nullptr);

    files.writeThrows = false;
    RunFrame(ctx);
    EXPECT_EQ(ImGui::GetFrameCount(), frames + 2);
    EXPECT_TRUE(MainWindowDrawn());
    EXPECT_NE(ImGui::GetDrawData(), nullptr);
    EXPECT_EQ(platform.gamepadPolls, polls + 1);
    EXPECT_EQ(ImGui::GetCurrentContext()->CurrentWindowStack.Size, 0);
    EXPECT_EQ(ImGui::GetCurrentContext()->FontStack.Size, 0);
    EXPECT_EQ(ImGui::GetCurrentContext()->DisabledStackSize, 0);

    // The checkbox works again, and saves.
    io.AddMouseButtonEvent(ImGuiMouseButton_Left, true);
    RunFrame(ctx);
    io.AddMouseButtonEvent(ImGuiMouseButton_Left, false);
    RunFrame(ctx);
    EXPECT_TRUE(ctx.settings.UseMouseToRotate);
    EXPECT_EQ(counted.replaced.size(), 1u);
    EXPECT_EQ(mouseSetting(), "1");
}

// What the overlay's message recorder does: throws while told to, else records nothing.
bool overlayThrows = false;
void OverlayMessages(const WindowMessage&, OverlayInput&) {
    if (overlayThrows)
        throw std::runtime_error("overlay recorder");
}

TEST_F(ExceptionBoundary, AMessageWhoseHandlingThrowsEndsThereAndTheNextIsHandled) {
    ctx.settings.hotkey(HotkeyAction::ToggleUI) = kF1;
    ctx.settings.hotkey(HotkeyAction::ToggleMouseInput) = kF2;
    const auto send = [&](std::uint32_t message, std::uintptr_t key) {
        ToolWindowProc(ctx, {nullptr, message, key, 0}, &OverlayMessages);
    };

    // A hotkey action that throws: its key is not taken as held, so its next press fires.
    files.writeThrows = true;
    send(kWmKeyDown, kF2);
    EXPECT_TRUE(counted.replaced.empty());
    files.writeThrows = false;
    send(kWmKeyDown, kF2);
    EXPECT_EQ(counted.replaced.size(), 1u);
    EXPECT_EQ(mouseSetting(), "1"); // flipped twice

    // The overlay's recorder throws: its hotkeys do not fire (the host gets the message from the
    // Win32 shell whatever happened).
    send(kWmKeyDown, kF1);
    ASSERT_TRUE(ctx.state.overlayVisible);
    overlayThrows = true;
    send(kWmKeyUp, kF1);
    send(kWmKeyDown, kF1);
    EXPECT_TRUE(ctx.state.overlayVisible);
    overlayThrows = false;
    send(kWmKeyUp, kF1);
    send(kWmKeyDown, kF1);
    EXPECT_FALSE(ctx.state.overlayVisible);
}

} // namespace
} // namespace vantor
