// The path preview as drawn into the background of a Dear ImGui frame: each node's dot where the
// game's picture shows that place, nothing mirrored from behind the camera, segments coloured by
// the camera's speed along them, and no more work than the frame's bounds for a long track.
#include "overlay/PathPreview.h"
#include "overlay/OverlayFonts.h"
#include "standin/scene/HostCamera.h"
#include "tests/support/OverlayDriver.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <memory>
#include <vector>

namespace vantor {
namespace {

constexpr float kWidth = 1024, kHeight = 768;

struct NodeAt {
    Vector3 p;
    float time = 5.0f;
    float speed = 1.0f;
};

class PathPreview : public ::testing::Test {
protected:
    std::unique_ptr<PathScratch> scratch = std::make_unique<PathScratch>();
    CameraTrack track;
    std::int32_t selected = -1;
    ShownView shown;
    ImDrawList* drawn = nullptr;
    test::OverlayDriver driver{[this] {
                                   ImGui::PushFont(OverlayFont(kFontBody));
                                   drawn = ImGui::GetBackgroundDrawList();
                                   DrawTrackPath(*drawn, track, selected,
                                                 ProjectionOf(shown, kWidth, kHeight), 1.0f,
                                                 *scratch);
                                   ImGui::PopFont();
                               },
                               test::DriverOptions{.displaySize = ImVec2(kWidth, kHeight)}};

    void SetUp() override { look({-30, 10, 8}, {0, 0, 0}, 45.0f); }

    void look(Vector3 eye, Vector3 at, float degrees) {
        shown.view = standin::LookAt({eye.x, eye.y, eye.z, 1}, {at.x, at.y, at.z, 1}, {0, 0, 1, 0});
        shown.fieldOfView = static_cast<std::uint16_t>(degrees / 360.0 * 65535.0);
        shown.seen = true;
    }
    void lay(const std::vector<NodeAt>& nodes) {
        track = CameraTrack{};
        track.mode = 0;
        for (const NodeAt& at : nodes) {
            CameraNode& n = track.nodes.append();
            n.number = static_cast<std::int32_t>(track.nodes.size());
            n.position = at.p;
            n.orientation = {0, 0, 0, 1};
            n.fieldOfView = 45.0f;
            n.time = at.time;
            n.speed = at.speed;
        }
    }
    // Where the stand-in game draws a world point in its picture.
    ImVec2 gameDraws(Vector3 p) const {
        const Matrix4 projection = standin::HostProjection(standin::FovDegrees(shown.fieldOfView),
                                                           kWidth / kHeight, 0.1f, 2000.0f);
        float x = NAN, y = NAN;
        EXPECT_TRUE(standin::ProjectToScreen({p.x, p.y, p.z, 1}, shown.view, projection,
                                             static_cast<int>(kWidth), static_cast<int>(kHeight), x,
                                             y));
        return ImVec2(x, y);
    }
    // The middles of the groups of vertices drawn in exactly this colour (a dot's fill, say),
    // vertices less than 12 pixels apart in one group.
    std::vector<ImVec2> spots(ImU32 colour) const {
        struct Group {
            ImVec2 sum{0, 0};
            int count = 0;
            ImVec2 middle() const { return ImVec2(sum.x / count, sum.y / count); }
        };
        std::vector<Group> groups;
        for (const ImDrawVert& v : drawn->VtxBuffer) {
            if (v.col != colour)
                continue;
            Group* into = nullptr;
            for (Group& g : groups)
                if (std::hypot(g.middle().x - v.pos.x, g.middle().y - v.pos.y) < 12.0f)
                    into = &g;
            if (!into)
                into = &groups.emplace_back();
            into->sum.x += v.pos.x;
            into->sum.y += v.pos.y;
            ++into->count;
        }
        std::vector<ImVec2> middles;
        for (const Group& g : groups)
            middles.push_back(g.middle());
        return middles;
    }
    int verticesOf(ImU32 colour) const {
        int n = 0;
        for (const ImDrawVert& v : drawn->VtxBuffer)
            n += v.col == colour;
        return n;
    }
};

TEST_F(PathPreview, EachNodesDotLandsWhereTheGameDrawsItsPlace) {
    // Beside the stand-in's posts and on the road, seen from two places and two angles.
    const std::vector<NodeAt> nodes = {
        {{-3.6f, 5.4f, 6}}, {{0, 0, 0}}, {{3.6f, -5.4f, 6}, 2.0f, 0.5f}, {{12, 4, 2}}};
    lay(nodes);
    struct View {
        Vector3 eye, at;
        float degrees;
    };
    for (const View v :
         {View{{-30, 10, 8}, {0, 0, 0}, 45.0f}, View{{5, -40, 20}, {2, 0, 1}, 70.0f}}) {
        look(v.eye, v.at, v.degrees);
        for (const std::int32_t pick : {-1, 2}) {
            selected = pick;
            driver.frame();
            const std::vector<ImVec2> white = spots(kPathNodeColour);
            const std::vector<ImVec2> orange = spots(kPathSelectedColour);
            ASSERT_EQ(white.size() + orange.size(), nodes.size());
            ASSERT_EQ(orange.size(), pick < 0 ? 0u : 1u);
            for (std::size_t k = 0; k < nodes.size(); ++k) {
                SCOPED_TRACE(k);
                const ImVec2 want = gameDraws(nodes[k].p);
                const ImVec2 got =
                    static_cast<std::int32_t>(k) == pick
                        ? orange[0]
                        : white[k - (pick >= 0 && static_cast<std::int32_t>(k) > pick)];
                EXPECT_NEAR(got.x, want.x, 0.05f);
                EXPECT_NEAR(got.y, want.y, 0.05f);
            }
        }
    }
}

// A track that runs past the camera: what lies behind it is not drawn, and nothing of it turns
// up mirrored on the other side of the picture; the curve ends at the near plane.
TEST_F(PathPreview, WhatLiesBehindTheCameraIsCutNotMirrored) {
    look({0, 0, 0}, {1, 0, 0}, 60.0f); // facing +X: view right is world -Y
    lay({{{30, -5, 0}}, {{10, -5, 0}}, {{-10, -5, 0}}, {{-30, -5, 0}}});
    driver.frame();
    EXPECT_EQ(spots(kPathNodeColour).size(), 2u);
    int right = 0;
    for (const ImDrawVert& v : drawn->VtxBuffer) {
        EXPECT_GE(v.pos.x, kWidth / 2) << v.pos.y;
        right += v.pos.x > kWidth; // the curve goes on off the picture, towards the near plane
    }
    EXPECT_GT(right, 0);
}

TEST_F(PathPreview, SegmentsAreColouredByTheCameraSpeedAlongThem) {
    look({10, -40, 5}, {10, 0, 0}, 60.0f);
    // Equal lengths: 5 s for the first, 1 s for the second.
    lay({{{0, 0, 0}}, {{10, 0, 0}, 5.0f}, {{20, 0, 0}, 1.0f}});
    driver.frame();
    // The slow colour up to node 2, the fast one after it (the line's width apart at the joint);
    // the legend's bar at the top holds both.
    const float middle = gameDraws({10, 0, 0}).x;
    int slow = 0, fast = 0;
    for (const ImDrawVert& v : drawn->VtxBuffer) {
        if (v.pos.y < 100)
            continue;
        if (v.col == PathSpeedColour(0.0f)) {
            ++slow;
            EXPECT_LT(v.pos.x, middle + 3);
        } else if (v.col == PathSpeedColour(1.0f)) {
            ++fast;
            EXPECT_GT(v.pos.x, middle - 3);
        }
    }
    EXPECT_GT(slow, 0);
    EXPECT_GT(fast, 0);
    EXPECT_NE(PathSpeedColour(0.0f), PathSpeedColour(1.0f));
}

TEST_F(PathPreview, AnUnplayableTrackShowsItsDotsButNoCurveAndNoViewShowsNothing) {
    lay({{{0, 0, 0}}});
    driver.frame();
    EXPECT_EQ(spots(kPathNodeColour).size(), 1u);
    EXPECT_EQ(verticesOf(PathSpeedColour(0.5f)), 0);

    lay({{{0, 0, 0}}, {{5, 0, 0}}, {{10, 0, 0}}});
    track.nodes[2]->speed = std::nanf("");
    driver.frame();
    EXPECT_EQ(spots(kPathNodeColour).size(), 3u);
    EXPECT_EQ(verticesOf(PathSpeedColour(0.5f)), 0);

    shown.seen = false;
    driver.frame();
    EXPECT_EQ(drawn->VtxBuffer.Size, 0);
}

// A very long track: only its first kMaxNodes nodes are drawn, within the frame's vertex bound
// (which the test's Dear ImGui, with 16-bit indices and no vertex offsets, would report passing
// 65536).
TEST_F(PathPreview, ALongTrackIsDrawnUpToTheFramesBounds) {
    // Rows of 32 nodes 10 apart, the rows 10 apart, seen from high above their middle.
    look({155, 70, 150}, {155, 80, 0}, 90.0f);
    std::vector<NodeAt> nodes;
    for (int k = 0; k < 3 * PathScratch::kMaxNodes; ++k)
        nodes.push_back(
            {{static_cast<float>(k % 32) * 10.0f, static_cast<float>(k / 32) * 10.0f, 0},
             0.5f,
             k % 3 ? 1.0f : 0.5f});
    lay(nodes);
    driver.frame();
    EXPECT_LE(drawn->VtxBuffer.Size, PathScratch::kMaxVertices);
    const std::vector<ImVec2> dots = spots(kPathNodeColour);
    EXPECT_GT(dots.size(), 200u);
    // Every dot is one of the first kMaxNodes nodes'.
    const float lastRow = gameDraws({0, (PathScratch::kMaxNodes / 32 - 1) * 10.0f, 0}).y;
    for (const ImVec2 dot : dots)
        EXPECT_GE(dot.y, lastRow - 1.0f);
}

} // namespace
} // namespace vantor
