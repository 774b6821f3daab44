// The path preview of a 200-node track, one frame of Dear ImGui with nothing else in it, against
// the same frame without the path; and the same track's timeline held at a time (the Tracks tab's
// drag), which evaluates the track once.
#include "bench/ImGuiFrameBench.h"
#include "overlay/OverlayFonts.h"
#include "overlay/PathPreview.h"

#include <imgui.h>

#include <cmath>
#include <memory>

namespace vantor {
namespace {

// A track winding up and round in front of the camera, its times and game speeds varied.
void LayWindingTrack(CameraTrack& track, int nodes) {
    track.mode = 0;
    for (int k = 0; k < nodes; ++k) {
        const float a = static_cast<float>(k) * 0.35f;
        CameraNode& n = track.nodes.append();
        n.number = k + 1;
        n.position = {40.0f * std::cos(a), 40.0f * std::sin(a), static_cast<float>(k) * 0.2f};
        n.orientation = {0, 0, 0, 1};
        n.fieldOfView = 45.0f;
        n.time = 0.5f + static_cast<float>(k % 4) * 0.5f;
        n.speed = k % 5 == 0 ? 0.5f : 1.0f;
    }
}

// Seen from outside the winding, with the whole of it in the picture.
ScreenProjection Seen() {
    ShownView shown;
    shown.view =
        MatrixInverse(Matrix4{{{0, -1, 0, 0}, {0, 0, -1, 0}, {1, 0, 0, 0}, {-150, 0, 20, 1}}});
    shown.fieldOfView = 8191; // 45 degrees
    shown.seen = true;
    return ProjectionOf(shown, 1920.0f, 1080.0f);
}

void BM_PathPreview(benchmark::State& state) {
    const bool drawn = state.range(0) != 0;
    CameraTrack track;
    LayWindingTrack(track, 200);
    const auto scratch = std::make_unique<PathScratch>();
    const ScreenProjection projection = Seen();
    int vertices = 0;
    bench::RunImGuiFrames(state, [&] {
        if (!drawn)
            return;
        ImGui::PushFont(OverlayFont(kFontBody));
        ImDrawList& list = *ImGui::GetBackgroundDrawList();
        DrawTrackPath(list, track, 100, projection, 1.0f, *scratch);
        vertices = list.VtxBuffer.Size;
        ImGui::PopFont();
    });
    state.counters["vertices"] = vertices;
}
BENCHMARK(BM_PathPreview)->ArgName("drawn")->Arg(0)->Arg(1);

void BM_TimelineHeld(benchmark::State& state) {
    TrackManager tracks;
    LayWindingTrack(*tracks.currentTrackRef(), 200);
    FreeCamera camera;
    Shared<bool> enabled = false, speedOverride = false;
    const PlaybackFlags flags{enabled, speedOverride};
    float time = 0.0f;
    for (auto _ : state) {
        // Dragged along the track and back, as a hand would.
        time = time > 200.0f ? 0.0f : time + 0.37f;
        tracks.holdTimeline(time, camera, flags, 1.0f);
        tracks.endTimelineFrame(camera, flags);
        benchmark::DoNotOptimize(tracks.playbackPose);
    }
}
BENCHMARK(BM_TimelineHeld);

} // namespace
} // namespace vantor
