#include "overlay/TimelineBlock.h"

#include "actions/TimelineActions.h"
#include "overlay/PathPreview.h"
#include "settings/SettingsFile.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace vantor {

namespace {

constexpr int kMaxMarks = 512; // a longer track shows every k-th node's mark
constexpr ImU32 kMarkColour = IM_COL32(170, 170, 170, 255);
constexpr ImU32 kMarkEdge = IM_COL32(0, 0, 0, 255);

// The tooltip of a control that a track which does not play disables.
void RefusalTooltip(const char* why) {
    if (why[0] && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", why);
}

// A mark at each node's start time, where the slider's grab stands at that time: at the top and
// the bottom of its frame.
void DrawNodeMarks(const CameraTrack& track, float length, std::int32_t selected) {
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    // Dear ImGui's slider: 2 pixels of padding, the grab GrabMinSize wide.
    const float grab = std::min(ImGui::GetStyle().GrabMinSize, max.x - min.x - 4.0f);
    const float from = min.x + 2.0f + grab * 0.5f, usable = max.x - min.x - 4.0f - grab;
    const float tick = std::max(3.0f, (max.y - min.y) * 0.25f);
    ImDrawList* list = ImGui::GetWindowDrawList();
    const std::size_t n = track.nodes.size();
    const std::size_t step = n > kMaxMarks ? (n + kMaxMarks - 1) / kMaxMarks : 1;
    const auto mark = [&](std::size_t k, ImU32 colour) {
        const float x = from + usable * (length > 0.0f ? track.nodes[k]->startTime / length : 0.0f);
        // A dark edge keeps the mark readable on the cyan of a hovered or dragged slider.
        for (const auto& [edge, width] : {std::pair{kMarkEdge, 4.0f}, std::pair{colour, 2.0f}}) {
            list->AddLine(ImVec2(x, min.y), ImVec2(x, min.y + tick), edge, width);
            list->AddLine(ImVec2(x, max.y - tick), ImVec2(x, max.y), edge, width);
        }
    };
    for (std::size_t k = 0; k < n; k += step)
        mark(k, kMarkColour);
    if (selected >= 0 && static_cast<std::size_t>(selected) < n)
        mark(static_cast<std::size_t>(selected), kPathSelectedColour);
}

} // namespace

void TimelineRefusalText(const PlayRefusal& refusal, char* text, std::size_t size) {
    switch (refusal.reason) {
    case PlayRefusal::Reason::None:
        std::snprintf(text, size, "%s", "");
        break;
    case PlayRefusal::Reason::TooFewNodes:
        std::snprintf(text, size, "%s", "A track needs two nodes to play");
        break;
    case PlayRefusal::Reason::NotFinite:
        std::snprintf(text, size,
                      "The node in row %zu holds, or is reached at, a value that is not a "
                      "finite number",
                      refusal.node + 1);
        break;
    }
}

void DrawTimelineBlock(TrackManager& tracks, FreeCamera& camera, ToolState& state,
                       ToolSettings& settings, const IniDocument& settingsFile, FileSystem& fs,
                       float scale) {
    CameraTrack* track = tracks.currentTrackRef();
    const bool playingNow = tracks.playing;
    PlayRefusal refusal{PlayRefusal::Reason::TooFewNodes};
    float length = 0.0f;
    if (track) {
        const TrackTiming& timing = TimeTrack(*track);
        refusal = timing.refusal;
        length = timing.length;
    }
    const bool plays = refusal.reason == PlayRefusal::Reason::None;
    char why[128];
    TimelineRefusalText(refusal, why, sizeof why);

    ImGui::SetCursorPos(ImVec2(360.0f * scale, 180.0f * scale));
    ImGui::BeginDisabled(playingNow || !plays);
    if (ImGui::Button("PLAY FROM HERE", ImVec2(150.0f * scale, 30.0f * scale))) {
        PlayTrackFrom(tracks, camera, state, tracks.timeline.time);
        tracks.selectedNode = -1;
    }
    ImGui::EndDisabled();
    RefusalTooltip(why);

    ImGui::SetCursorPos(ImVec2(360.0f * scale, 222.0f * scale));
    bool showPath = settings.ShowPath;
    if (ImGui::Checkbox("Show path", &showPath)) {
        settings.ShowPath = showPath;
        SaveSetting(SavedSetting::ShowPath, settings, settingsFile, fs);
    }

    // The slider across the rest of the tab, under the node buttons.
    ImGui::SetCursorPos(ImVec2(220.0f * scale, 345.0f * scale));
    ImGui::PushItemWidth(ImGui::GetContentRegionMax().x - 220.0f * scale);
    float time = plays ? std::min(tracks.timeline.time, length) : 0.0f;
    ImGui::BeginDisabled(playingNow || !plays);
    ImGui::SliderFloat("##timeline", &time, 0.0f, length, "%.2f s", ImGuiSliderFlags_NoInput);
    const bool dragged = ImGui::IsItemActive();
    ImGui::EndDisabled();
    ImGui::PopItemWidth();
    RefusalTooltip(why);
    if (plays && track)
        DrawNodeMarks(*track, length, tracks.selectedNode);
    // Held every frame of the drag; the frame driver ends it on the first frame without.
    if (dragged)
        HoldTimeline(tracks, camera, state, time);
}

} // namespace vantor
