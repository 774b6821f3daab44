// The tool's window procedure on a real window: it sits in front of the window's own procedure,
// runs the hotkeys, and hands every message on; it records the overlay's input on the window's
// thread; a back-end that cannot start leaves nothing started.
#include "host/Hotkeys.h"
#include "host/win32/ToolInstance.h"
#include "host/win32/Win32Platform.h"
#include "overlay/win32/Win32OverlayBackend.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace vantor {
namespace {

constexpr UINT kF1 = VK_F1;

std::vector<UINT> hostMessages; // what the window's own procedure received

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_MOUSEMOVE)
        hostMessages.push_back(message);
    return DefWindowProcW(window, message, wParam, lParam);
}

// A window of the "host" with its own procedure, and the DLL's process state pointed at fresh
// records for the test (put back afterwards).
class ToolWindowProcTest : public ::testing::Test {
protected:
    ToolContext tool;
    Win32Platform platform;
    ToolContext* savedContext = nullptr;
    HWND window = nullptr;

    void SetUp() override {
        hostMessages.clear();
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &HostWindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"VantorTestHostWindow";
        RegisterClassW(&windowClass); // fails harmlessly when registered by an earlier test
        window = CreateWindowExW(0, L"VantorTestHostWindow", L"host", WS_OVERLAPPEDWINDOW, 0, 0,
                                 640, 480, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!window) // wine makes windows only on a display; tools/test.sh gives it a virtual one
            GTEST_SKIP() << "no window can be made here (no display)";
        tool.platform = &platform;
        tool.settings.hotkey(HotkeyAction::ToggleUI) = kF1;
        savedContext = Instance().context;
        Instance().context = &tool;
    }
    void TearDown() override {
        Instance().context = savedContext;
        if (window)
            DestroyWindow(window);
    }
};

TEST_F(ToolWindowProcTest, HotkeysFireAndEveryMessageStillReachesTheWindowsOwnProcedure) {
    platform.replaceWindowProc(window);
    SendMessageW(window, WM_KEYDOWN, kF1, 0);
    EXPECT_TRUE(tool.state.overlayVisible);
    SendMessageW(window, WM_KEYUP, kF1, 0);
    // Shown now: messages go to the overlay's handler first, which has no context to give them to.
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    SendMessageW(window, WM_KEYDOWN, kF1, 0);
    EXPECT_FALSE(tool.state.overlayVisible);
    EXPECT_EQ(hostMessages, (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP, WM_MOUSEMOVE, WM_KEYDOWN}));
}

// What only the window's thread can do for the overlay is done there, without Dear ImGui: the
// mouse capture is taken at a button's press and given back at its release, and the modifier
// keys are read from that thread's key state as each key message comes. A frame then feeds what
// was recorded to Dear ImGui.
TEST_F(ToolWindowProcTest, TheOverlaysInputIsRecordedOnTheWindowsThread) {
    platform.replaceWindowProc(window);
    tool.state.overlayVisible = true;
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20));
    EXPECT_EQ(GetCapture(), window);
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(12, 22));
    EXPECT_EQ(GetCapture(), nullptr);

    BYTE keys[256], saved[256];
    GetKeyboardState(saved);
    std::memcpy(keys, saved, sizeof keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(window, WM_KEYDOWN, 'A', 0);
    SetKeyboardState(saved);
    EXPECT_EQ(std::count(hostMessages.begin(), hostMessages.end(), WM_KEYDOWN),
              1); // the host's too

    ImGuiContext* context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->AddFontDefault();
    io.Fonts->Build();
    io.DisplaySize = ImVec2(640, 480);
    io.IniFilename = nullptr;
    tool.overlayInput.feed(io);
    bool wasDown = false;
    for (int frame = 0; frame < 4; ++frame) { // Dear ImGui takes one change a frame here
        ImGui::NewFrame();
        wasDown = wasDown || io.MouseDown[0];
        ImGui::EndFrame();
    }
    EXPECT_TRUE(wasDown);
    EXPECT_FALSE(io.MouseDown[0]);
    EXPECT_EQ(io.MousePos, ImVec2(12, 22));
    EXPECT_TRUE(ImGui::IsKeyDown(ImGuiKey_A));
    EXPECT_TRUE(io.KeyCtrl);
    ImGui::DestroyContext(context);
}

TEST_F(ToolWindowProcTest, ABackEndWithoutADeviceStopsWhatItStarted) {
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    OverlayBackendsUp up;
    Win32OverlayBackend backend(up, tool.overlayInput);
    EXPECT_FALSE(backend.init(window, nullptr, 640, 480));
    EXPECT_FALSE(up.platform);
    EXPECT_FALSE(up.renderer);
    EXPECT_EQ(ImGui::GetIO().BackendPlatformName, nullptr);
    EXPECT_EQ(ImGui::GetIO().BackendPlatformUserData, nullptr);
    EXPECT_EQ(ImGui::GetIO().BackendRendererUserData, nullptr);
    ImGui::DestroyContext(context);
}

} // namespace
} // namespace vantor
