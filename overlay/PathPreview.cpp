#include "overlay/PathPreview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vantor {

namespace {

constexpr float kPixelsPerSample = 12.0f; // of a segment's length on the screen (scaled)
constexpr float kLineWidth = 3.0f;
constexpr float kDotRadius = 5.0f;
constexpr float kSelectedDotRadius = 7.0f;
constexpr ImU32 kOutline = IM_COL32(0, 0, 0, 255);
constexpr ImU32 kLabelColour = IM_COL32(235, 235, 235, 255);
constexpr ImU32 kLegendBack = IM_COL32(20, 22, 24, 220);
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

struct Sampling {
    int segments = 0; // planned, from the first
    int shown = 0;    // of them, those playback shows
    float slowest = 0.0f, fastest = 0.0f;
};

// How many points each segment gets: by its chord on the screen, within the frame's budget.
// Segment i is what playback shows of nodes i to i + 1: clock values past every earlier start
// time, up to node i + 1's (none when a negative time has put that behind).
Sampling PlanSegments(int nodes, const ScreenProjection& projection, float scale, PathScratch& s) {
    Sampling plan;
    plan.segments = nodes - 1;
    int wanted = 0;
    for (int i = 0; i < plan.segments; ++i) {
        float ax, ay, bx, by;
        int count = PathScratch::kMaxSamplesPerSegment / 2; // an end behind the camera: unknown
        if (ProjectViewPoint(projection, s.nodes[i], ax, ay) &&
            ProjectViewPoint(projection, s.nodes[i + 1], bx, by)) {
            const float chord = std::hypot(bx - ax, by - ay) / (kPixelsPerSample * scale);
            count = chord < PathScratch::kMaxSamplesPerSegment
                        ? std::max(1, static_cast<int>(std::ceil(chord)))
                        : PathScratch::kMaxSamplesPerSegment;
        }
        s.segments[i].count = count;
        wanted += count;
    }
    // Each segment also holds its first point, and none gets fewer than one more.
    const int budget = PathScratch::kMaxSamples - 2 * plan.segments;
    if (wanted > budget)
        for (int i = 0; i < plan.segments; ++i)
            s.segments[i].count = std::max(1, s.segments[i].count * budget / wanted);
    return plan;
}

// Evaluates the planned points of each segment with playback's own evaluation, keeps them in
// view space and measures each segment's speed.
void SampleSegments(const CameraTrack& track, const ScreenProjection& projection, Sampling& plan,
                    PathScratch& s) {
    const NodeList& nodes = track.nodes;
    int next = 0;
    float passed = 0.0f; // the latest start time so far: the clock is past it on later segments
    float lastEnd = -1.0f;
    Vector3 lastWorld;
    for (int i = 0; i < plan.segments; ++i) {
        PathScratch::Segment& seg = s.segments[i];
        const float end = nodes[static_cast<std::size_t>(i) + 1]->startTime;
        const float begin = std::max(passed, nodes[static_cast<std::size_t>(i)]->startTime);
        passed = std::max(passed, end);
        const int points = std::min(seg.count, PathScratch::kMaxSamples - 1 - next);
        seg.first = next;
        seg.count = 0;
        seg.speed = 0.0f;
        if (!(end > begin) || points < 1)
            continue;
        Vector3 world = lastWorld;
        if (!(begin == lastEnd && next > 0)) // else the last segment's end point starts this one
            world = EvaluateTrack(track, begin, i).frame.position;
        s.samples[next++] = ToViewSpace(projection.view, world);
        float length = 0.0f;
        for (int k = 1; k <= points; ++k) {
            const float t = k == points ? end : begin + (end - begin) * k / points;
            const Vector3 at = EvaluateTrack(track, t, i).frame.position;
            length += Distance(world, at);
            world = at;
            s.samples[next++] = ToViewSpace(projection.view, world);
        }
        seg.count = points + 1;
        seg.speed = length / (end - begin);
        lastEnd = end;
        lastWorld = world;
        if (std::isfinite(seg.speed)) {
            plan.slowest = plan.shown == 0 ? seg.speed : std::min(plan.slowest, seg.speed);
            plan.fastest = plan.shown == 0 ? seg.speed : std::max(plan.fastest, seg.speed);
            ++plan.shown;
        }
    }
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

// A small arrow in the middle of the segment, pointing the way the camera travels.
void DrawDirection(ImDrawList& list, const ScreenProjection& projection, const Vector3* points,
                   int count, float scale) {
    const int mid = count / 2;
    float ax, ay, bx, by;
    if (count < 2 || !ProjectViewPoint(projection, points[mid - 1], ax, ay) ||
        !ProjectViewPoint(projection, points[mid], bx, by))
        return;
    const float dx = bx - ax, dy = by - ay;
    const float length = std::hypot(dx, dy);
    if (!(length > 0.5f))
        return;
    const float ux = dx / length, uy = dy / length, size = 6.0f * scale;
    const ImVec2 tip(bx + ux * size, by + uy * size);
    const ImVec2 left(bx - uy * size * 0.8f - ux * size, by + ux * size * 0.8f - uy * size);
    const ImVec2 right(bx + uy * size * 0.8f - ux * size, by - ux * size * 0.8f - uy * size);
    list.AddTriangleFilled(tip, left, right, kOutline);
    const float inner = 0.55f;
    const ImVec2 c((tip.x + left.x + right.x) / 3, (tip.y + left.y + right.y) / 3);
    const auto toward = [&](ImVec2 p) {
        return ImVec2(c.x + (p.x - c.x) * inner, c.y + (p.y - c.y) * inner);
    };
    list.AddTriangleFilled(toward(tip), toward(left), toward(right), kArrowColour);
}

void DrawNodes(ImDrawList& list, const CameraTrack& track, int nodes, std::int32_t selected,
               const ScreenProjection& projection, float scale, const PathScratch& s) {
    ImFont* font = ImGui::GetFont();
    const float fontSize = ImGui::GetFontSize();
    ImVec2 lastLabel(-1e9f, -1e9f);
    for (int k = 0; k < nodes; ++k) {
        float x, y;
        if (!ProjectViewPoint(projection, s.nodes[k], x, y))
            continue;
        const bool isSelected = k == selected;
        const float r = (isSelected ? kSelectedDotRadius : kDotRadius) * scale;
        list.AddCircleFilled(ImVec2(x, y), r + 1.5f * scale, kOutline, 16);
        list.AddCircleFilled(ImVec2(x, y), r, isSelected ? kPathSelectedColour : kPathNodeColour,
                             16);

        // Labels that would sit on the last one drawn are left out, the selected node's never.
        const ImVec2 at(x + r + 3.0f * scale, y - r - fontSize * 0.6f);
        if (!isSelected && std::fabs(at.x - lastLabel.x) < 2.0f * fontSize &&
            std::fabs(at.y - lastLabel.y) < fontSize)
            continue;
        lastLabel = at;
        const CameraNode& node = *track.nodes[static_cast<std::size_t>(k)];
        char text[48];
        const int length =
            node.speed == 1.0f
                ? std::snprintf(text, sizeof text, "%d", static_cast<int>(node.number))
                : std::snprintf(text, sizeof text, "%d (%.2fx)", static_cast<int>(node.number),
                                static_cast<double>(node.speed));
        const char* end = text + std::clamp(length, 0, static_cast<int>(sizeof text) - 1);
        list.AddText(font, fontSize, ImVec2(at.x + 1.0f, at.y + 1.0f), kOutline, text, end);
        list.AddText(font, fontSize, at, isSelected ? kPathSelectedColour : kLabelColour, text,
                     end);
    }
}

// The speeds' colours with their range, on one line in the picture's top right corner, above
// where the overlay's window first stands.
void DrawLegend(ImDrawList& list, const Sampling& plan, int drawnNodes, int trackNodes,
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
    const int trackNodes = static_cast<int>(std::min<std::size_t>(track.nodes.size(), 1u << 30));
    const int nodes = std::min(trackNodes, PathScratch::kMaxNodes);
    for (int k = 0; k < nodes; ++k)
        s.nodes[k] =
            ToViewSpace(projection.view, track.nodes[static_cast<std::size_t>(k)]->position);

    // The curve only for a track that plays: what it shows is where playback goes.
    if (TimeTrack(track).refusal.reason == PlayRefusal::Reason::None) {
        Sampling plan = PlanSegments(nodes, projection, scale, s);
        SampleSegments(track, projection, plan, s);
        // A dark edge under the whole curve first, so it reads over any ground.
        for (int i = 0; i < plan.segments; ++i) {
            const PathScratch::Segment& seg = s.segments[i];
            DrawCurve(list, projection, &s.samples[seg.first], seg.count, kOutline,
                      (kLineWidth + 2.0f) * scale, s);
        }
        const float range = plan.fastest - plan.slowest;
        for (int i = 0; i < plan.segments; ++i) {
            const PathScratch::Segment& seg = s.segments[i];
            const float t = range > 0.0f ? (seg.speed - plan.slowest) / range : 0.5f;
            DrawCurve(list, projection, &s.samples[seg.first], seg.count, PathSpeedColour(t),
                      kLineWidth * scale, s);
        }
        for (int i = 0; i < plan.segments; ++i) {
            const PathScratch::Segment& seg = s.segments[i];
            DrawDirection(list, projection, &s.samples[seg.first], seg.count, scale);
        }
        if (plan.shown > 0)
            DrawLegend(list, plan, nodes, trackNodes, projection, scale);
    }
    DrawNodes(list, track, nodes, selected, projection, scale, s);
}

} // namespace vantor
