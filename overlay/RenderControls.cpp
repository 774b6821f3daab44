#include "overlay/RenderControls.h"

#include "actions/ToolActions.h"
#include "overlay/Widgets.h"

#include <imgui.h>

#include <algorithm>

namespace vantor {

void DrawRenderControls(TakeCapture& take, TrackManager& tracks, FreeCamera& camera,
                        ToolState& state, ToolSettings& settings, Platform& platform,
                        FileSystem& files, float scale) {
    const CameraTrack* track = tracks.currentTrackRef();
    const bool playingNow = tracks.playing;
    ImGui::SetCursorPos(ImVec2(360.0f * scale, 262.0f * scale));
    ImGui::BeginDisabled(playingNow || !track || track->nodes.empty());
    if (ImGui::Button("RENDER", ImVec2(90.0f * scale, 30.0f * scale)))
        RenderTrack(take, tracks, camera, state, settings, platform, files);
    ImGui::EndDisabled();
    ImGui::SetItemTooltip("Saves a picture every 1/fps of the track in scripts\\Vantor\\Captures,"
                          "\nwith camera.csv. Escape or STOP ends it.");

    ImGui::SetCursorPos(ImVec2(456.0f * scale, 262.0f * scale));
    ImGui::SetNextItemWidth(56.0f * scale);
    ImGui::BeginDisabled(playingNow);
    int fps = settings.CaptureFps;
    if (ImGui::InputInt("##CaptureFps", &fps, 0, 0))
        settings.CaptureFps = std::clamp(fps, 1, 240);
    ImGui::EndDisabled();
    ImGui::SetItemTooltip("Frames a second of the take (1 to 240)");
    ImGui::SameLine(0.0f, 4.0f * scale);
    ImGui::TextUnformatted("fps");

    if (take.message.empty())
        return;
    // Two whole lines under RENDER, from beside EDIT to the track chooser's right edge (below
    // it), above the timeline (the node fields' free column holds the depth-of-field switch);
    // the whole of a longer message shows on hover.
    const ImVec2 at(350.0f * scale, 298.0f * scale);
    const float right = 680.0f * scale;
    ImGui::SetCursorPos(at);
    const ImVec2 screen = ImGui::GetCursorScreenPos();
    // (Less a few pixels: the tallest glyphs of a third line start above its line's top.)
    const float lines =
        ImGui::GetTextLineHeightWithSpacing() + ImGui::GetTextLineHeight() - 4.0f * scale;
    ImGui::PushClipRect(screen, ImVec2(screen.x + right - at.x, screen.y + lines), true);
    ImGui::PushTextWrapPos(right);
    if (take.failed)
        ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 90, 90, 255));
    ImGui::TextWrapped("%s", take.message.c_str());
    if (take.failed)
        ImGui::PopStyleColor();
    ImGui::PopTextWrapPos();
    ImGui::PopClipRect();
    ImGui::SetItemTooltip("%s", take.message.c_str());
}

} // namespace vantor
