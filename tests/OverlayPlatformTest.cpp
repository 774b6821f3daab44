// The overlay's platform side: the window is asked for its size and the cursor only when they may
// have changed (a recorded WM_SIZE, frames with the overlay hidden), never every frame; what it
// answers reaches Dear ImGui, and a window that cannot answer leaves the last answer standing.
#include "overlay/OverlayPlatform.h"

#include "tests/support/OverlayMessages.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

namespace vantor {
namespace {

namespace wm = test::wm;
using test::MouseAt;

constexpr std::uint32_t kWmSize = 0x0005;
constexpr std::int64_t kTicksPerSecond = 600'000;

// A window that answers from fields and counts the questions.
struct FakeWindow final : OverlayWindowQueries {
    PixelSize size{800, 600};
    bool sizeReadable = true;
    Point cursor{1, 2};
    bool foreground = true;
    bool shiftDown = false;
    std::int64_t clock = 0;
    int sizeQueries = 0, cursorQueries = 0, keyQueries = 0;

    bool clientSize(PixelSize& out) override {
        ++sizeQueries;
        if (sizeReadable)
            out = size;
        return sizeReadable;
    }
    bool cursorInWindow(Point& out) override {
        ++cursorQueries;
        if (foreground)
            out = cursor;
        return foreground;
    }
    bool keyDown(int virtualKey) override {
        ++keyQueries;
        return virtualKey == 0xA0 && shiftDown;
    }
    std::int64_t ticks() override { return clock; }
    std::int64_t ticksPerSecond() override { return kTicksPerSecond; }
};

class OverlayPlatformTest : public ::testing::Test {
protected:
    ImGuiContext* context = nullptr;
    FakeWindow window;
    OverlayInput input;
    OverlayPlatform platform;

    void SetUp() override {
        context = test::CreateMessageContext();
        platform.start(ImGui::GetIO(), window);
    }
    void TearDown() override {
        platform.stop(ImGui::GetIO());
        ImGui::DestroyContext(context);
    }

    // One overlay frame as the frame driver runs it: the recorded input fed, the platform's new
    // frame, Dear ImGui's.
    void frame() {
        window.clock += kTicksPerSecond / 60;
        ImGuiIO& io = ImGui::GetIO();
        input.feed(io);
        platform.newFrame(io, window, input);
        ImGui::NewFrame();
        ImGui::EndFrame();
    }
    void send(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
        input.record({nullptr, message, wParam, lParam}, HeldModifiers{});
    }
    ImVec2 display() const { return ImGui::GetIO().DisplaySize; }
    ImVec2 mouse() const { return ImGui::GetIO().MousePos; }
};

TEST_F(OverlayPlatformTest, TheWindowIsAskedOnlyWhenItMayHaveChanged) {
    frame();
    EXPECT_EQ(display(), ImVec2(800, 600));
    EXPECT_EQ(mouse(), ImVec2(1, 2)); // placed once, at the start
    EXPECT_EQ(window.sizeQueries, 1);
    EXPECT_EQ(window.cursorQueries, 1);

    // Shown frames with movements: the messages move the mouse, the window is not asked.
    window.cursor = {500, 500};
    for (int i = 0; i < 30; ++i) {
        send(wm::MouseMove, 0, MouseAt(10 + i, 20));
        frame();
    }
    EXPECT_EQ(mouse(), ImVec2(39, 20));
    EXPECT_EQ(window.sizeQueries, 1);
    EXPECT_EQ(window.cursorQueries, 1);

    // A resize: the size is measured again, once; the cursor is not asked.
    window.size = {1024, 768};
    send(kWmSize, 0, MouseAt(1024, 768));
    frame();
    frame();
    EXPECT_EQ(display(), ImVec2(1024, 768));
    EXPECT_EQ(window.sizeQueries, 2);
    EXPECT_EQ(window.cursorQueries, 1);

    // Frames with the overlay hidden drop the movements: shown again, the window is measured
    // and the cursor placed where it is now, once.
    send(wm::MouseMove, 0, MouseAt(7, 7));
    input.discard();
    input.discard();
    window.size = {640, 480};
    frame();
    frame();
    EXPECT_EQ(display(), ImVec2(640, 480));
    EXPECT_EQ(mouse(), ImVec2(500, 500));
    EXPECT_EQ(window.sizeQueries, 3);
    EXPECT_EQ(window.cursorQueries, 2);
}

// The cursor is asked for only once every recorded event is fed, so that no older movement
// lands after it; a window that is not the foreground one places no cursor.
TEST_F(OverlayPlatformTest, TheCursorIsPlacedAfterTheRecordedEventsAndOnlyInTheForeground) {
    frame();
    input.discard();
    // More movements than a frame feeds, recorded after the overlay was shown again.
    for (int i = 0; i < 100; ++i)
        send(wm::MouseMove, 0, MouseAt(i, 0));
    window.cursor = {300, 200};
    int frames = 0;
    while (window.cursorQueries == 1 && frames < 10) {
        frame();
        ++frames;
        if (window.cursorQueries == 1) {
            EXPECT_GT(input.pending(), 0u); // not asked while events wait
        }
    }
    EXPECT_EQ(window.cursorQueries, 2);
    EXPECT_EQ(input.pending(), 0u);
    frame();
    EXPECT_EQ(mouse(), ImVec2(300, 200)); // the newest answer, after the last movement (99, 0)

    window.foreground = false;
    input.discard();
    frame();
    frame();
    EXPECT_EQ(window.cursorQueries, 3);
    EXPECT_FALSE(ImGui::IsMousePosValid()); // nowhere: no hover on what was under it before
}

TEST_F(OverlayPlatformTest, AWindowThatCannotBeMeasuredKeepsItsLastSize) {
    window.sizeReadable = false;
    send(kWmSize);
    frame();
    EXPECT_EQ(window.sizeQueries, 2);
    EXPECT_EQ(display(), ImVec2(800, 600));
}

TEST_F(OverlayPlatformTest, TheTimeStepIsTheClocksAndNeverZero) {
    const struct {
        std::int64_t advance;
        float step;
    } cases[] = {
        {kTicksPerSecond / 60, 1.0f / 60.0f},
        {kTicksPerSecond / 4, 0.25f},
        {0, 1e-6f},                // a clock that stood still
        {-kTicksPerSecond, 1e-6f}, // or went back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.advance);
        window.clock += c.advance;
        platform.newFrame(ImGui::GetIO(), window, input);
        EXPECT_FLOAT_EQ(ImGui::GetIO().DeltaTime, c.step);
    }
}

// Of two shift keys held together the system may report only one release; the key state is
// asked only while Dear ImGui holds such a key.
TEST_F(OverlayPlatformTest, AShiftKeyTheSystemNoLongerHoldsIsReleased) {
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(window.keyQueries, 0);

    HeldModifiers leftShift;
    leftShift.shift = leftShift.leftShift = true;
    input.record({nullptr, wm::KeyDown, 0x10, 0}, leftShift);
    window.shiftDown = true;
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_TRUE(ImGui::IsKeyDown(ImGuiKey_LeftShift));
    EXPECT_GT(window.keyQueries, 0);

    window.shiftDown = false; // released with no message
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_FALSE(ImGui::IsKeyDown(ImGuiKey_LeftShift));
    const int asked = window.keyQueries;
    frame();
    EXPECT_EQ(window.keyQueries, asked);
}

} // namespace
} // namespace vantor
