// Which of the overlay's device buffers a frame fills anew: only one whose content changed since
// the last frame, or both after the buffers were made anew; a change in any list, in its length
// or in how the elements fall into lists counts.
#include "overlay/DrawDataUpload.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>

namespace vantor {
namespace {

// Two draw lists of a frame, filled by hand, and the draw data that lists them.
class DrawDataUploadTest : public ::testing::Test {
public: // the cases' changes reach the lists
    ImDrawList first{nullptr}, second{nullptr};
    ImDrawData data;
    DrawDataUpload upload;

    void SetUp() override { fill(); }
    // Both lists as at the start: a quad of four vertices and two triangles each.
    void fill() {
        for (ImDrawList* list : {&first, &second}) {
            list->VtxBuffer.clear();
            list->IdxBuffer.clear();
            for (int i = 0; i < 4; ++i)
                list->VtxBuffer.push_back({ImVec2(float(i), 1.0f), ImVec2(0, 0), 0xFF000000u});
            for (ImDrawIdx i : {0, 1, 2, 0, 2, 3})
                list->IdxBuffer.push_back(i);
        }
    }
    DrawDataUpload::Changes frame() {
        data.Clear();
        data.Valid = true;
        for (ImDrawList* list : {&first, &second}) {
            if (list->VtxBuffer.Size == 0 && list->IdxBuffer.Size == 0)
                continue; // Dear ImGui leaves out an empty list
            data.CmdLists.push_back(list);
            data.TotalVtxCount += list->VtxBuffer.Size;
            data.TotalIdxCount += list->IdxBuffer.Size;
        }
        data.CmdListsCount = data.CmdLists.Size;
        return upload.update(data);
    }
};

TEST_F(DrawDataUploadTest, OnlyWhatChangedIsFilledAgain) {
    const struct {
        const char* name;
        std::function<void(DrawDataUploadTest&)> change;
        bool vertices, indices;
    } cases[] = {
        {"nothing", [](auto&) {}, false, false},
        {"a colour in the second list", [](auto& t) { t.second.VtxBuffer[3].col = 0xFFFFFFFFu; },
         true, false},
        {"a place in the first list", [](auto& t) { t.first.VtxBuffer[0].pos.x = 0.5f; }, true,
         false},
        {"an index", [](auto& t) { t.second.IdxBuffer[5] = 1; }, false, true},
        {"one more triangle",
         [](auto& t) {
             for (ImDrawIdx i : {1, 2, 3})
                 t.first.IdxBuffer.push_back(i);
         },
         false, true},
        // The buffer holds the lists one after another: only that sequence counts.
        {"the last vertex of the first list moved to the start of the second",
         [](auto& t) {
             t.second.VtxBuffer.push_front(t.first.VtxBuffer.back());
             t.first.VtxBuffer.pop_back();
         },
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill();
        frame();
        c.change(*this);
        const DrawDataUpload::Changes changes = frame();
        EXPECT_EQ(changes.vertices, c.vertices);
        EXPECT_EQ(changes.indices, c.indices);
        // What was filled is kept: the same frame again fills nothing.
        const DrawDataUpload::Changes again = frame();
        EXPECT_FALSE(again.vertices);
        EXPECT_FALSE(again.indices);
    }
}

TEST_F(DrawDataUploadTest, TheFirstFrameAndTheFirstAfterForgettingFillBoth) {
    const DrawDataUpload::Changes firstFrame = frame();
    EXPECT_TRUE(firstFrame.vertices);
    EXPECT_TRUE(firstFrame.indices);
    upload.forget();
    const DrawDataUpload::Changes afterForget = frame();
    EXPECT_TRUE(afterForget.vertices);
    EXPECT_TRUE(afterForget.indices);
}

TEST_F(DrawDataUploadTest, AnEmptyFrameAfterADrawnOneCountsAsAChange) {
    frame();
    first.VtxBuffer.clear();
    first.IdxBuffer.clear();
    second.VtxBuffer.clear();
    second.IdxBuffer.clear();
    const DrawDataUpload::Changes empty = frame();
    EXPECT_TRUE(empty.vertices);
    EXPECT_TRUE(empty.indices);
    const DrawDataUpload::Changes emptyAgain = frame();
    EXPECT_FALSE(emptyAgain.vertices);
    EXPECT_FALSE(emptyAgain.indices);
}

} // namespace
} // namespace vantor
