#pragma once
// Drives Dear ImGui frames as a user would, with no renderer: runs a draw function between
// NewFrame and Render, feeds mouse and keyboard events over as many frames as Dear ImGui needs for
// them to register, and finds the widgets of the last frame by label, by "##id", or by identifier
// path, to click, drag or type into them.
//
//   OverlayDriver driver([&] { ... draw ... });
//   driver.frame();                      // the first frame lays the widgets out
//   ASSERT_TRUE(driver.click("TRACKS"));  // mouse over, press, release: three frames
//   EXPECT_TRUE(driver.find("PLAY")->disabled());
#include "tests/support/ItemRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Readable failure messages for positions and sizes.
inline void PrintTo(const ImVec2& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ")";
}

namespace vantor::test {

// Which item of the last frame: by label (the whole label, or its visible part before "##"),
// optionally only among the items submitted in another item's identifier scope, or by identifier.
struct ItemRef {
    ItemRef(const char* label) : label(label) {}
    ItemRef(std::string_view label) : label(label) {}
    ItemRef(std::string_view label, ImGuiID scope) : label(label), scope(scope) {}
    // The item reached from a window through an identifier stack.
    static ItemRef Path(std::string_view window, std::initializer_list<std::string_view> stack);

    std::string describe() const;

    std::string label;
    ImGuiID scope = 0;
    ImGuiID id = 0;
};

struct DriverOptions {
    float uiScale = 1.0f; // the overlay's fonts are built at this scale
    ImVec2 displaySize = ImVec2(1920.0f, 1080.0f);
};

class OverlayDriver {
public:
    explicit OverlayDriver(std::function<void()> draw, DriverOptions options = {});
    ~OverlayDriver();
    OverlayDriver(const OverlayDriver&) = delete;
    OverlayDriver& operator=(const OverlayDriver&) = delete;

    // Runs frames: NewFrame, the draw function, Render.
    void frame(int count = 1);

    // Mouse over the item's centre, press and release (three frames). Fails when the item is not
    // found or not unique; a disabled item is clicked all the same (nothing should happen).
    testing::AssertionResult click(const ItemRef& ref);
    void clickAt(ImVec2 position);
    // Mouse over the item's centre, press, keep the button down for `frames` frames, release.
    testing::AssertionResult hold(const ItemRef& ref, int frames);
    // Press on the item's centre, move by delta in steps, release.
    testing::AssertionResult drag(const ItemRef& ref, ImVec2 delta);
    void dragAt(ImVec2 from, ImVec2 delta);
    // Click into a text field, select all, type the text, press Enter.
    testing::AssertionResult type(const ItemRef& ref, std::string_view text);
    void moveMouse(ImVec2 position); // one frame
    void pressKey(ImGuiKey key);     // down and up, one frame each
    void typeText(std::string_view text);

    // The last frame's item, or null when there is none or several (see describe()).
    const RecordedItem* find(const ItemRef& ref) const;
    std::vector<const RecordedItem*> findAll(const ItemRef& ref) const;
    bool isHovered(const RecordedItem& item) const;
    const std::vector<RecordedItem>& items() const { return recorder_->items(); }

    std::optional<ImVec2> windowSize(std::string_view name) const;
    std::optional<ImVec2> windowPos(std::string_view name) const;
    // The window the mouse would reach at a point: the front-most one that was drawn there.
    std::string topWindowAt(ImVec2 position) const;
    float fontSize(int index) const;

    ImGuiContext& context() { return *context_; }

private:
    const ImGuiWindow* window(std::string_view name) const;
    void use() const;

    std::function<void()> draw_;
    ImGuiContext* context_;
    std::unique_ptr<ItemRecorder> recorder_;
};

} // namespace vantor::test
