// The overlay's input as the window thread records it and the frame feeds it to Dear ImGui: what
// each message becomes, what a full ring keeps, the mouse capture, and the releases that must
// not be lost (focus loss, keys released while the overlay was hidden).
#include "overlay/OverlayInput.h"

#include "tests/support/OverlayMessages.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <vector>

namespace vantor {
namespace {

namespace wm = test::wm;
using test::MouseAt;

constexpr std::intptr_t kExtended = 1 << 24, kRepeat = 1 << 30;

TEST(OverlayKeys, VirtualKeysBecomeDearImGuisKeys) {
    const struct {
        std::uint32_t vk;
        bool extended;
        ImGuiKey key;
    } cases[] = {
        {'A', false, ImGuiKey_A},           {'Z', false, ImGuiKey_Z},
        {'0', false, ImGuiKey_0},           {0x70, false, ImGuiKey_F1},
        {0x87, false, ImGuiKey_F24},        {0x60, false, ImGuiKey_Keypad0},
        {0x69, false, ImGuiKey_Keypad9},    {0x0D, false, ImGuiKey_Enter},
        {0x0D, true, ImGuiKey_KeypadEnter}, {0x08, false, ImGuiKey_Backspace},
        {0xA1, false, ImGuiKey_RightShift}, {0xC0, false, ImGuiKey_GraveAccent},
        {0x10, false, ImGuiKey_None},       {0xFF, false, ImGuiKey_None},
        {300, false, ImGuiKey_None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OverlayKeyOf(c.vk, c.extended), c.key) << "key " << c.vk;
}

// A context of its own, fed by the ring before each new frame as the frame driver feeds it.
class OverlayInputFeed : public ::testing::Test {
protected:
    ImGuiContext* context = nullptr;
    OverlayInput input;

    void SetUp() override {
        context = test::CreateMessageContext();
        ImGui::GetIO().DisplaySize = ImVec2(800, 600);
    }
    void TearDown() override { ImGui::DestroyContext(context); }

    MouseCapture send(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0,
                      HeldModifiers modifiers = {}) {
        return input.record({nullptr, message, wParam, lParam}, modifiers);
    }
    // What Dear ImGui saw is looked at inside the frame: characters and the wheel last one frame.
    bool frame(const std::function<bool()>& seen = [] { return true; }) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60.0f;
        input.feed(io);
        ImGui::NewFrame();
        const bool result = seen();
        ImGui::EndFrame();
        return result;
    }
    // Frames until Dear ImGui has taken up everything: it spreads changes of one frame over
    // several (a key, then the mouse), and is fed a share a frame.
    void settle(
        const std::function<bool()>& seen = [] { return true; }, bool* ever = nullptr) {
        do {
            const bool now = frame(seen);
            if (ever)
                *ever = *ever || now;
        } while (ImGui::GetCurrentContext()->InputEventsQueue.Size > 0 || input.pending() > 0);
    }
};

TEST_F(OverlayInputFeed, EachMessageReachesDearImGuiAsTheWindowSentIt) {
    HeldModifiers ctrl;
    ctrl.ctrl = ctrl.leftCtrl = true;
    HeldModifiers leftShift;
    leftShift.shift = leftShift.leftShift = true;
    const struct {
        const char* name;
        std::function<void()> send;
        std::function<bool()> seen;
    } cases[] = {
        {"mouse move", [&] { send(wm::MouseMove, 0, MouseAt(10, 20)); },
         [] { return ImGui::GetIO().MousePos == ImVec2(10, 20); }},
        {"left button, where it was pressed", [&] { send(wm::LButtonDown, 0, MouseAt(30, 40)); },
         [] { return ImGui::GetIO().MouseDown[0] && ImGui::GetIO().MousePos == ImVec2(30, 40); }},
        {"right button", [&] { send(wm::RButtonDown); },
         [] { return ImGui::GetIO().MouseDown[1]; }},
        {"second extra button", [&] { send(wm::XButtonDown, 2u << 16); },
         [] { return ImGui::GetIO().MouseDown[4]; }},
        {"wheel", [&] { send(wm::MouseWheel, static_cast<std::uintptr_t>(-240) << 16); },
         [] { return ImGui::GetIO().MouseWheel == -2.0f; }},
        {"Ctrl+A", [&] { send(wm::KeyDown, 'A', 0, ctrl); },
         [] { return ImGui::IsKeyDown(ImGuiKey_A) && ImGui::GetIO().KeyCtrl; }},
        // Control sent as VK_CONTROL alone, with neither side held (as input tools send it):
        // Ctrl+click still sees Ctrl.
        {"Control of no side, then a click",
         [&] {
             HeldModifiers sideless;
             sideless.ctrl = true;
             send(wm::KeyDown, 0x11, 0, sideless);
             send(wm::LButtonDown, 0, MouseAt(5, 5));
         },
         [] { return ImGui::GetIO().KeyCtrl; }},
        {"keypad Enter", [&] { send(wm::KeyDown, 0x0D, kExtended); },
         [] {
             return ImGui::IsKeyDown(ImGuiKey_KeypadEnter) && !ImGui::IsKeyDown(ImGuiKey_Enter);
         }},
        {"the left Shift", [&] { send(wm::KeyDown, 0x10, 0, leftShift); },
         [] {
             return ImGui::IsKeyDown(ImGuiKey_LeftShift) &&
                    !ImGui::IsKeyDown(ImGuiKey_RightShift) && ImGui::GetIO().KeyShift;
         }},
        {"Alt+F4 (a system key)", [&] { send(wm::SysKeyDown, 0x73); },
         [] { return ImGui::IsKeyDown(ImGuiKey_F4); }},
        {"a character", [&] { send(wm::Char, 0x00E9); },
         [] {
             const auto& chars = ImGui::GetIO().InputQueueCharacters;
             return chars.Size == 1 && chars[0] == 0x00E9;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.send();
        EXPECT_TRUE(frame(c.seen));
        EXPECT_EQ(input.pending(), 0u);
    }
}

// A key's release reaches Dear ImGui whichever message brings it: its own release, its release
// while Alt is held, or the window losing the focus (every key and button then).
TEST_F(OverlayInputFeed, KeysAndButtonsAreReleasedByKeyUpSysKeyUpAndFocusLoss) {
    const struct {
        const char* name;
        std::uint32_t message;
        std::uintptr_t wParam;
        bool releasesButton;
    } releases[] = {
        {"WM_KEYUP", wm::KeyUp, 'B', false},
        {"WM_SYSKEYUP", wm::SysKeyUp, 'B', false},
        {"WM_KILLFOCUS", wm::KillFocus, 0, true},
    };
    for (const auto& r : releases) {
        SCOPED_TRACE(r.name);
        send(wm::SetFocus);
        send(wm::KeyDown, 'B');
        send(wm::LButtonDown, 0, MouseAt(5, 5));
        settle();
        ASSERT_TRUE(ImGui::IsKeyDown(ImGuiKey_B));
        ASSERT_TRUE(ImGui::GetIO().MouseDown[0]);
        send(r.message, r.wParam);
        settle();
        EXPECT_FALSE(ImGui::IsKeyDown(ImGuiKey_B));
        EXPECT_EQ(ImGui::GetIO().MouseDown[0], !r.releasesButton);
        send(wm::LButtonUp, 0, MouseAt(5, 5));
        settle();
    }
}

// The overlay is hidden while a key or button is down and shown again after its release, which
// went nowhere: the first frame shown again starts with nothing held.
TEST_F(OverlayInputFeed, WhatWasHeldWhenTheOverlayWasHiddenIsReleasedWhenItIsShownAgain) {
    send(wm::KeyDown, 0x08);
    send(wm::LButtonDown, 0, MouseAt(5, 5));
    frame(); // the key; Dear ImGui keeps the button for the next frame
    ASSERT_TRUE(ImGui::IsKeyDown(ImGuiKey_Backspace));
    send(wm::KeyUp, 0x08); // recorded while shown, then hidden before any frame
    input.discard();
    send(wm::Char, 'x'); // shown again
    EXPECT_TRUE(frame([] { return ImGui::GetIO().InputQueueCharacters.Size == 1; }));
    EXPECT_FALSE(ImGui::IsKeyDown(ImGuiKey_Backspace));
    EXPECT_FALSE(ImGui::GetIO().MouseDown[0]);
}

TEST_F(OverlayInputFeed, RepeatsAreNotQueuedAndPrintScreenIsPressedAtItsRelease) {
    send(wm::KeyDown, 'A');
    EXPECT_EQ(input.pending(), 1u);
    for (int i = 0; i < 10; ++i)
        send(wm::KeyDown, 'A', kRepeat);
    EXPECT_EQ(input.pending(), 1u);
    send(wm::KeyUp, 0x2C); // Windows sends no key-down for Print Screen
    EXPECT_EQ(input.pending(), 3u);
    EXPECT_TRUE(frame([] { return ImGui::IsKeyPressed(ImGuiKey_PrintScreen, false); }));
}

// A game stalled with the overlay shown: the ring fills. Movements stop being queued while a
// quarter of it is left, so the buttons and keys that follow still fit, each with its own place.
TEST_F(OverlayInputFeed, AFullRingDropsMovementsAndKeepsTransitionsWithTheirPlaces) {
    constexpr std::uint32_t kMovements = OverlayInput::kCapacity - OverlayInput::kMovementRoom;
    for (int i = 0; i < 300; ++i)
        send(wm::MouseMove, 0, MouseAt(i, 1));
    EXPECT_EQ(input.pending(), kMovements);
    send(wm::LButtonDown, 0, MouseAt(400, 300));
    send(wm::MouseMove, 0, MouseAt(401, 301)); // dropped
    for (std::uint32_t i = 0; i + 2 < OverlayInput::kMovementRoom; ++i)
        send(wm::Char, 'a');
    send(wm::LButtonUp, 0, MouseAt(402, 302));
    EXPECT_EQ(input.pending(), OverlayInput::kCapacity);
    send(wm::KeyDown, 'C'); // no room at all: the one thing lost
    EXPECT_EQ(input.pending(), OverlayInput::kCapacity);

    bool pressedThere = false;
    settle(
        [] { return ImGui::GetIO().MouseDown[0] && ImGui::GetIO().MousePos == ImVec2(400, 300); },
        &pressedThere);
    EXPECT_TRUE(pressedThere);
    EXPECT_FALSE(ImGui::GetIO().MouseDown[0]);
    EXPECT_EQ(ImGui::GetIO().MousePos, ImVec2(402, 302));
    EXPECT_FALSE(ImGui::IsKeyDown(ImGuiKey_C));
}

// A flood is handed to Dear ImGui a share a frame: it looks through all it has waiting for every
// event it is given, so a frame given everything at once could take long.
TEST_F(OverlayInputFeed, AFloodIsFedAShareAFrame) {
    for (int i = 0; i < 200; ++i)
        send(wm::Char, 'a');
    const auto typed = [] { return ImGui::GetIO().InputQueueCharacters.Size; };
    EXPECT_TRUE(frame([&] { return typed() == OverlayInput::kFeedPerFrame; }));
    EXPECT_EQ(input.pending(), 200 - OverlayInput::kFeedPerFrame);
    EXPECT_TRUE(frame([&] { return typed() == OverlayInput::kFeedPerFrame; }));
    EXPECT_EQ(input.pending(), 200 - 2 * OverlayInput::kFeedPerFrame);
}

// The capture is taken at the first button pressed and given back at the last one released, or
// when the window loses the focus with a button down.
TEST_F(OverlayInputFeed, TheMouseCaptureSpansTheButtonsHeld) {
    EXPECT_EQ(send(wm::LButtonDown), MouseCapture::Take);
    EXPECT_EQ(send(wm::RButtonDown), MouseCapture::Keep);
    EXPECT_EQ(send(wm::LButtonUp), MouseCapture::Keep);
    EXPECT_EQ(send(wm::MouseMove), MouseCapture::Keep);
    EXPECT_EQ(send(wm::RButtonUp), MouseCapture::Release);
    EXPECT_EQ(send(wm::XButtonDown, 1u << 16), MouseCapture::Take);
    EXPECT_EQ(send(wm::KillFocus), MouseCapture::Release);
    EXPECT_EQ(send(wm::KillFocus), MouseCapture::Keep);
}

} // namespace
} // namespace vantor
