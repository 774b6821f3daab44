#include "overlay/PathPreview.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace vantor {

namespace {

constexpr float kPixelsPerSample = 60.0f; // of a segment's length on the screen (scaled)
constexpr float kLineWidth = 3.0f;
constexpr float kArrowSpacing = 160.0f; // of curve on the screen between two arrows (scaled)
constexpr float kDotRadius = 5.0f;
constexpr float kSelectedDotRadius = 7.0f;
constexpr ImU32 kOutline = IM_COL32(0, 0, 0, 255);
constexpr ImU32 kLabelColour = IM_COL32(235, 235, 235, 255);
constexpr ImU32 kSelectedLabelColour = IM_COL32(255, 185, 90, 255); // not quite its dot's orange
constexpr ImU32 kLegendBack = IM_COL32(20, 22, 24, 220);
constexpr ImU32 kLabelBack = IM_COL32(0, 0, 0, 150);
constexpr ImU32 kArrowColour = IM_COL32(245, 245, 245, 255); // not quite a node's white

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float Distance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

ImU32 Mix(ImU32 a, ImU32 b, float t) {
    const auto channel = [&](int shift) {
        const float x = static_cast<float>((a >> shift) & 0xFF);
        const float y = static_cast<float>((b >> shift) & 0xFF);
        return static_cast<ImU32>(x + (y - x) * t + 0.5f) << shift;
    };
    return channel(IM_COL32_R_SHIFT) | channel(IM_COL32_G_SHIFT) | channel(IM_COL32_B_SHIFT) |
           (0xFFu << IM_COL32_A_SHIFT);
}

// Slow to fast: blue, cyan, yellow, red; none of them the ground's green.
constexpr ImU32 kSpeedStops[] = {IM_COL32(40, 110, 255, 255), IM_COL32(0, 215, 225, 255),
                                 IM_COL32(245, 225, 0, 255), IM_COL32(255, 45, 30, 255)};
constexpr int kSpeedStopCount = static_cast<int>(std::size(kSpeedStops));

constexpr int kStride = PathScratch::kSamplesPerSegment + 1;

// Samples the curve of each segment with playback's own evaluation and measures its speed.
// Segment i is what playback shows of nodes i to i + 1: clock values past every earlier start
// time, up to node i + 1's (none when a negative time has put that behind).
void SampleCurve(const CameraTrack& track, int nodes, PathScratch& s) {
    const NodeList& list = track.nodes;
    s.segments = nodes - 1;
    s.shown = 0;
    float passed = 0.0f; // the latest start time so far
    for (int i = 0; i < s.segments; ++i) {
        PathScratch::Segment& seg = s.segment[i];
        const float end = list[static_cast<std::size_t>(i) + 1]->startTime;
        const float begin = std::max(passed, list[static_cast<std::size_t>(i)]->startTime);
        passed = std::max(passed, end);
        seg.shown = end > begin;
        if (!seg.shown)
            continue;
        Vector3* curve = &s.curve[static_cast<std::size_t>(i) * kStride];
        float length = 0.0f;
        for (int k = 0; k < kStride; ++k) {
            const float t = k == kStride - 1 ? end : begin + (end - begin) * k / (kStride - 1);
            curve[k] = EvaluateTrack(track, t, i).frame.position;
            if (k > 0)
                length += Distance(curve[k - 1], curve[k]);
        }
        seg.speed = length / (end - begin);
        if (!std::isfinite(seg.speed)) {
            seg.shown = false;
            continue;
        }
        s.slowest = s.shown == 0 ? seg.speed : std::min(s.slowest, seg.speed);
        s.fastest = s.shown == 0 ? seg.speed : std::max(s.fastest, seg.speed);
        ++s.shown;
    }
    const float range = s.fastest - s.slowest;
    for (int i = 0; i < s.segments; ++i) {
        PathScratch::Segment& seg = s.segment[i];
        seg.colour = PathSpeedColour(range > 0.0f ? (seg.speed - s.slowest) / range : 0.5f);
    }
}

// How many of a segment's kept points to draw, 2, 3, 5, 9 or 17, by its chord on the screen: the
// step from one drawn point to the next.
int DrawnStep(const PathScratch& s, int i, const ScreenProjection& projection, float scale) {
    float ax, ay, bx, by;
    if (!ProjectViewPoint(projection, s.nodes[i], ax, ay) ||
        !ProjectViewPoint(projection, s.nodes[i + 1], bx, by))
        return 2; // an end behind the camera: nine points
    const float chord = std::fabs(bx - ax) + std::fabs(by - ay); // enough to pick a count by
    int step = PathScratch::kSamplesPerSegment;
    while (step > 1 && chord > kPixelsPerSample * scale * (PathScratch::kSamplesPerSegment / step))
        step /= 2;
    return step;
}

// The segment's drawn points in view space, into s.points; their count.
int SegmentInView(PathScratch& s, int i, int step, const Matrix4& view) {
    const Vector3* curve = &s.curve[static_cast<std::size_t>(i) * kStride];
    int n = 0;
    for (int k = 0; k < kStride; k += step)
        s.points[static_cast<std::size_t>(n++)] = ToViewSpace(view, curve[k]);
    return n;
}

// A polyline of view-space points, cut where it passes behind the near plane.
void DrawCurve(ImDrawList& list, const ScreenProjection& projection, const Vector3* points,
               int count, ImU32 colour, float width, PathScratch& s) {
    int run = 0;
    const auto flush = [&] {
        if (run >= 2)
            list.AddPolyline(s.line.data(), run, colour, ImDrawFlags_None, width);
        run = 0;
    };
    const auto add = [&](const Vector3& v) {
        float x, y;
        if (ProjectViewPoint(projection, v, x, y))
            s.line[static_cast<std::size_t>(run++)] = ImVec2(x, y);
    };
    for (int k = 0; k + 1 < count; ++k) {
        Vector3 a = points[k], b = points[k + 1];
        if (!IsFinite(a) || !IsFinite(b) || !ClipToNearPlane(a, b)) {
            flush();
            continue;
        }
        if (run == 0 || a.z != points[k].z) { // a new run, or one cut at the near plane
            flush();
            add(a);
        }
        add(b);
        if (b.z != points[k + 1].z) // cut: the curve goes on behind the camera
            flush();
    }
    flush();
}

// A small arrow in the middle of the segment, pointing the way the camera travels, once the curve
// has run kArrowSpacing on the screen since the last one.
void DrawDirection(ImDrawList& list, const ImVec2* p, int count, float scale, float& sinceArrow) {
    sinceArrow += std::fabs(p[count - 1].x - p[0].x) + std::fabs(p[count - 1].y - p[0].y);
    const int mid = count / 2;
    const float dx = p[mid].x - p[mid - 1].x, dy = p[mid].y - p[mid - 1].y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (sinceArrow < kArrowSpacing * scale || !(length > 0.5f))
        return;
    sinceArrow = 0.0f;
    const float ux = dx / length, uy = dy / length, size = 6.0f * scale;
    const float bx = p[mid].x, by = p[mid].y;
    const ImVec2 tip(bx + ux * size, by + uy * size);
    const ImVec2 left(bx - uy * size * 0.7f - ux * size, by + ux * size * 0.7f - uy * size);
    const ImVec2 right(bx + uy * size * 0.7f - ux * size, by - ux * size * 0.7f - uy * size);
    list.AddTriangleFilled(tip, left, right, kArrowColour);
}

// An octagon path from Dear ImGui's table of the circle (its 48 samples, every sixth).
void Octagon(ImDrawList& list, ImVec2 centre, float radius) {
    static_assert(IM_DRAWLIST_ARCFAST_SAMPLE_MAX == 48);
    list._PathArcToFastEx(centre, radius, 0, 42, 6);
}

void DrawNodes(ImDrawList& list, const CameraTrack& track, int nodes, std::int32_t selected,
               const ScreenProjection& projection, float scale, const PathScratch& s,
               int vertexLimit) {
    ImFont* font = ImGui::GetFont();
    const float fontSize = ImGui::GetFontSize();
    ImVec2 lastDot(-1e9f, -1e9f), lastLabel(-1e9f, -1e9f);
    const ImDrawListFlags flags = list.Flags;
    for (int k = 0; k < nodes && list.VtxBuffer.Size < vertexLimit; ++k) {
        float x, y;
        if (!ProjectViewPoint(projection, s.nodes[k], x, y))
            continue;
        const bool isSelected = k == selected;
        // A dot on the last one drawn would hide under it anyway.
        if (!isSelected && std::fabs(x - lastDot.x) < 2.0f * scale &&
            std::fabs(y - lastDot.y) < 2.0f * scale)
            continue;
        lastDot = ImVec2(x, y);
        const float r = (isSelected ? kSelectedDotRadius : kDotRadius) * scale;
        // The fill unsmoothed, its edge under a dark ring drawn as a smoothed line, which Dear
        // ImGui draws from its font texture: the cheapest round dot it makes.
        list.Flags &= ~ImDrawListFlags_AntiAliasedFill;
        Octagon(list, ImVec2(x, y), r + 0.5f * scale);
        list.PathFillConvex(isSelected ? kPathSelectedColour : kPathNodeColour);
        list.Flags = flags;
        Octagon(list, ImVec2(x, y), r + 1.0f * scale);
        list.PathStroke(kOutline, ImDrawFlags_Closed, std::round(2.0f * scale));

        // Labels that would sit on the last one drawn are left out, the selected node's never.
        const ImVec2 at(x + r + 3.0f * scale, y - r - fontSize * 0.6f);
        if (!isSelected && std::fabs(at.x - lastLabel.x) < 2.0f * fontSize &&
            std::fabs(at.y - lastLabel.y) < fontSize)
            continue;
        lastLabel = at;
        const CameraNode& node = *track.nodes[static_cast<std::size_t>(k)];
        char text[48];
        char* end = std::to_chars(text, text + 12, node.number).ptr;
        if (node.speed != 1.0f) {
            const int n = std::snprintf(end, static_cast<std::size_t>(text + sizeof text - end),
                                        " (%.2fx)", static_cast<double>(node.speed));
            end += std::clamp(n, 0, static_cast<int>(text + sizeof text - end) - 1);
        }
        // On a dark card, legible over sky and ground alike.
        const ImVec2 size = font->CalcTextSizeA(fontSize, FLT_MAX, 0.0f, text, end);
        const float pad = 2.0f * scale;
        list.AddRectFilled(ImVec2(at.x - pad, at.y), ImVec2(at.x + size.x + pad, at.y + size.y),
                           kLabelBack);
        list.AddText(font, fontSize, at, isSelected ? kSelectedLabelColour : kLabelColour, text,
                     end);
    }
}

// The speeds' colours with their range, on one line in the picture's top right corner, above
// where the overlay's window first stands.
void DrawLegend(ImDrawList& list, const PathScratch& plan, int drawnNodes, int trackNodes,
                const ScreenProjection& projection, float scale) {
    ImFont* font = ImGui::GetFont();
    const float fontSize = ImGui::GetFontSize();
    const float pad = 8.0f * scale, gap = 6.0f * scale, bar = 120.0f * scale;
    char slowest[32], fastest[32], cut[64] = "";
    std::snprintf(slowest, sizeof slowest, "%.2f", static_cast<double>(plan.slowest));
    std::snprintf(fastest, sizeof fastest, "%.2f units/s", static_cast<double>(plan.fastest));
    if (drawnNodes < trackNodes)
        std::snprintf(cut, sizeof cut, "  (the first %d of %d nodes)", drawnNodes, trackNodes);
    const auto width = [&](const char* text) {
        return font->CalcTextSizeA(fontSize, 1e9f, 0.0f, text).x;
    };
    static constexpr char kTitle[] = "Path speed";
    const float total = pad * 2 + width(kTitle) + gap + width(slowest) + gap + bar + gap +
                        width(fastest) + width(cut);
    const ImVec2 min(projection.centreX * 2 - total - 12.0f * scale, 12.0f * scale);
    list.AddRectFilled(min, ImVec2(min.x + total, min.y + fontSize + pad * 2), kLegendBack,
                       4.0f * scale);
    float x = min.x + pad;
    const float y = min.y + pad;
    const auto text = [&](const char* t) {
        list.AddText(font, fontSize, ImVec2(x, y), kLabelColour, t);
        x += width(t) + gap;
    };
    text(kTitle);
    text(slowest);
    const float step = bar / (kSpeedStopCount - 1);
    const float top = y + fontSize * 0.3f, bottom = y + fontSize * 0.8f;
    for (int k = 0; k + 1 < kSpeedStopCount; ++k)
        list.AddRectFilledMultiColor(ImVec2(x + step * k, top), ImVec2(x + step * (k + 1), bottom),
                                     kSpeedStops[k], kSpeedStops[k + 1], kSpeedStops[k + 1],
                                     kSpeedStops[k]);
    x += bar + gap;
    text(fastest);
    x -= gap;
    text(cut);
}

// Each shown segment's drawn points, projected once for both passes over the curve.
void ProjectSegments(const ScreenProjection& projection, float scale, PathScratch& s) {
    int next = 0;
    bool chained = false; // the last segment is on the screen: this one may continue it
    for (int i = 0; i < s.segments; ++i) {
        PathScratch::Drawn& d = s.drawn[i];
        d = {};
        if (!s.segment[i].shown) {
            chained = false;
            continue;
        }
        const int count = SegmentInView(s, i, DrawnStep(s, i, projection, scale), projection.view);
        ImVec2* out = &s.screen[static_cast<std::size_t>(next)];
        bool onScreen = true;
        for (int k = 0; k < count && onScreen; ++k)
            onScreen = IsFinite(s.points[k]) &&
                       ProjectViewPoint(projection, s.points[k], out[k].x, out[k].y);
        d.count = count;
        d.onScreen = onScreen;
        if (!onScreen) {
            chained = false;
            continue;
        }
        // Where playback moves on from the last segment, both end on the same node, bit for bit.
        const bool continues =
            chained && out[0].x == s.screen[next - 1].x && out[0].y == s.screen[next - 1].y;
        if (continues) {
            std::copy(out + 1, out + count, out);
            d.first = next - 1;
            next += count - 1;
        } else {
            d.first = next;
            next += count;
        }
        chained = true;
    }
}

// The whole curve's dark edge, each unbroken run of segments as one line; then each segment in
// its colour, and the arrows.
void DrawCurves(ImDrawList& list, const ScreenProjection& projection, float scale, int vertexLimit,
                PathScratch& s) {
    const float edge = (kLineWidth + 2.0f) * scale, width = kLineWidth * scale;
    int runFirst = 0, runEnd = -1; // the run of screen points not drawn yet
    const auto flush = [&] {
        if (runEnd - runFirst >= 2)
            list.AddPolyline(&s.screen[static_cast<std::size_t>(runFirst)], runEnd - runFirst,
                             kOutline, ImDrawFlags_None, edge);
        runEnd = -1;
    };
    const auto cut = [&](int i, ImU32 colour, float w) {
        const int count = SegmentInView(s, i, DrawnStep(s, i, projection, scale), projection.view);
        DrawCurve(list, projection, s.points.data(), count, colour, w, s);
    };
    for (int i = 0; i < s.segments && list.VtxBuffer.Size < vertexLimit; ++i) {
        const PathScratch::Drawn& d = s.drawn[i];
        if (d.count == 0)
            continue;
        if (!d.onScreen) {
            flush();
            cut(i, kOutline, edge);
            continue;
        }
        if (d.first != runEnd - 1) {
            flush();
            runFirst = d.first;
        }
        runEnd = d.first + d.count;
    }
    flush();

    float sinceArrow = kArrowSpacing * scale; // screen length of curve since the last arrow
    for (int i = 0; i < s.segments && list.VtxBuffer.Size < vertexLimit; ++i) {
        const PathScratch::Drawn& d = s.drawn[i];
        if (d.count == 0)
            continue;
        const ImU32 colour = s.segment[i].colour;
        if (!d.onScreen) {
            cut(i, colour, width);
            continue;
        }
        const ImVec2* p = &s.screen[static_cast<std::size_t>(d.first)];
        list.AddPolyline(p, d.count, colour, ImDrawFlags_None, width);
        DrawDirection(list, p, d.count, scale, sinceArrow);
    }
}

} // namespace

ImU32 PathSpeedColour(float t) {
    if (!(t > 0.0f))
        return kSpeedStops[0];
    if (t >= 1.0f)
        return kSpeedStops[kSpeedStopCount - 1];
    const float at = t * (kSpeedStopCount - 1);
    const int k = static_cast<int>(at);
    return Mix(kSpeedStops[k], kSpeedStops[k + 1], at - static_cast<float>(k));
}

void DrawTrackPath(ImDrawList& list, CameraTrack& track, std::int32_t selected,
                   const ScreenProjection& projection, float scale, PathScratch& s) {
    if (!projection.valid || track.nodes.empty())
        return;
    const int vertexLimit = list.VtxBuffer.Size + PathScratch::kMaxVertices;
    const int trackNodes = static_cast<int>(std::min<std::size_t>(track.nodes.size(), 1u << 30));
    const int nodes = std::min(trackNodes, PathScratch::kMaxNodes);
    for (int k = 0; k < nodes; ++k)
        s.nodes[k] =
            ToViewSpace(projection.view, track.nodes[static_cast<std::size_t>(k)]->position);

    // The curve only for a track that plays: what it shows is where playback goes.
    if (TimeTrack(track).refusal.reason == PlayRefusal::Reason::None) {
        if (s.revision != track.revision) {
            SampleCurve(track, nodes, s);
            s.revision = track.revision;
        }
        ProjectSegments(projection, scale, s);
        DrawCurves(list, projection, scale, vertexLimit, s);
        if (s.shown > 0)
            DrawLegend(list, s, nodes, trackNodes, projection, scale);
    }
    DrawNodes(list, track, nodes, selected, projection, scale, s, vertexLimit);
}

} // namespace vantor
