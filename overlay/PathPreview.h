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

// What the drawing keeps and reuses, so that a frame allocates nothing and evaluates the track
// only when it has changed. The work is bounded: the first kMaxNodes nodes of a track are drawn,
// the curve kept as kSamplesPerSegment + 1 points a segment, of which a frame draws 2, 3, 5, 9 or
// all 17 by the segment's length on the screen, and at most kMaxVertices vertices in all (a draw
// list with 16-bit indices holds 65536).
struct PathScratch {
    static constexpr int kMaxNodes = 512;
    static constexpr int kSamplesPerSegment = 16;
    static constexpr int kMaxVertices = 48000;

    // The curve of one revision of one track, sampled with playback's own evaluation.
    struct Segment {
        bool shown = false; // playback shows some of it (a negative time can hide a segment)
        float speed = 0.0f; // world units per second of track time
        ImU32 colour = 0;   // of its speed
    };
    std::uint32_t revision = 0; // of the track sampled; 0 for none
    int segments = 0;
    int shown = 0; // segments shown, and the range of their speeds
    float slowest = 0.0f, fastest = 0.0f;
    std::array<Segment, kMaxNodes> segment;
    std::array<Vector3, kMaxNodes*(kSamplesPerSegment + 1)> curve; // world space

    // A frame's: the nodes in view space, and each segment's drawn points on the screen, a
    // segment that continues the one before it starting at that one's last point; a segment that
    // crosses the near plane is cut there point by point instead.
    struct Drawn {
        int first = 0, count = 0;
        bool onScreen = false; // wholly in front of the camera, its points in `screen`
    };
    std::array<Vector3, kMaxNodes> nodes;
    std::array<Drawn, kMaxNodes> drawn;
    std::array<ImVec2, kMaxNodes * kSamplesPerSegment + 1> screen;
    std::array<Vector3, kSamplesPerSegment + 1> points; // one segment's, in view space
    std::array<ImVec2, kSamplesPerSegment + 1> line;
};

// The nodes' dot colours, packed as IM_COL32 packs them.
inline constexpr ImU32 kPathNodeColour = IM_COL32(255, 255, 255, 255);
inline constexpr ImU32 kPathSelectedColour = IM_COL32(255, 140, 0, 255);

// The colour of a speed at `t` of the legend's range, 0 the slowest and 1 the fastest.
ImU32 PathSpeedColour(float t);

// Draws track into list as seen through projection (the game's picture, in pixels). selected
// is the selected node's index (any value for none). After an edit of the track its start times
// are derived and its curve sampled again. Nothing is drawn without a valid projection.
void DrawTrackPath(ImDrawList& list, CameraTrack& track, std::int32_t selected,
                   const ScreenProjection& projection, float scale, PathScratch& scratch);

} // namespace vantor
