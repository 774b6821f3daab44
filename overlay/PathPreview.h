#pragma once
// The current track's path drawn into the game view, behind the overlay's windows: the curve as
// playback moves the camera along it, each segment coloured by the camera's speed there, a small
// arrow of the direction of travel on each, the nodes as numbered dots (the selected one
// highlighted, a node's game speed beside its number when it is not 1) and a legend of the speeds.
#include "camera/ScreenProjection.h"
#include "tracks/TrackModel.h"

#include <imgui.h>

#include <array>
#include <cstdint>

namespace vantor {

// What the drawing reuses every frame, so that a frame allocates nothing. The work is bounded:
// the first kMaxNodes nodes of a track are drawn, with at most kMaxSamples points of curve,
// spread over the segments by their length on the screen.
struct PathScratch {
    static constexpr int kMaxNodes = 1024;
    static constexpr int kMaxSamples = 4096;
    static constexpr int kMaxSamplesPerSegment = 16;

    struct Segment {
        int first = 0; // its points: samples[first, first + count)
        int count = 0;
        float speed = 0.0f; // world units per second of track time
    };
    std::array<Vector3, kMaxNodes> nodes;     // in view space
    std::array<Vector3, kMaxSamples> samples; // in view space
    std::array<Segment, kMaxNodes> segments;
    std::array<ImVec2, kMaxSamplesPerSegment + 1> line;
};
// A segment's first point and at least one more fit in whatever the segments' lengths.
static_assert(2 * (PathScratch::kMaxNodes - 1) <= PathScratch::kMaxSamples);

// The nodes' dot colours, packed as IM_COL32 packs them.
inline constexpr ImU32 kPathNodeColour = IM_COL32(255, 255, 255, 255);
inline constexpr ImU32 kPathSelectedColour = IM_COL32(255, 140, 0, 255);

// The colour of a speed at `t` of the legend's range, 0 the slowest and 1 the fastest.
ImU32 PathSpeedColour(float t);

// Draws track into list as seen through projection (the game's picture, in pixels). selected
// is the selected node's index (any value for none). Start times are derived again when the track
// was edited. Nothing is drawn without a valid projection.
void DrawTrackPath(ImDrawList& list, CameraTrack& track, std::int32_t selected,
                   const ScreenProjection& projection, float scale, PathScratch& scratch);

} // namespace vantor
