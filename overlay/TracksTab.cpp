#include "overlay/TracksTab.h"

#include "actions/ToolActions.h"
#include "overlay/OverlayStyle.h"
#include "overlay/TimelineBlock.h"
#include "overlay/Widgets.h"
#include "tracks/TrackFocus.h"

#include <imgui.h>

#include <cstdio>

namespace vantor {

namespace {

bool ButtonUnless(bool disabled, const char* label, ImVec2 size) {
    ImGui::BeginDisabled(disabled);
    const bool pressed = FittedButton(label, size);
    ImGui::EndDisabled();
    return pressed;
}

// An empty line when the track fits the camera's mode, so the lines below keep their place.
void DrawModeWarning(const CameraTrack* track, bool modeMatches) {
    if (!track || modeMatches) {
        ImGui::TextUnformatted("");
        return;
    }
    ImGui::PushStyleColor(ImGuiCol_Text, kColourRed);
    ImGui::TextUnformatted("Camera mode does not match! Intended mode:");
    ImGui::SameLine();
    // A loaded file may carry any mode; the names cover only the camera's.
    if (IsCameraMode(track->mode)) {
        ImGui::TextUnformatted(kCameraModeNames[static_cast<std::size_t>(track->mode)]);
    } else {
        char unknown[32];
        std::snprintf(unknown, sizeof unknown, "Unknown (%d)", static_cast<int>(track->mode));
        ImGui::TextUnformatted(unknown);
    }
    ImGui::PopStyleColor();
}

// The node's row text: at most 31 characters, cut short when the numbers are very large.
using NodeLabel = char[32];
void FormatNodeLabel(NodeLabel& label, const CameraNode& node) {
    std::snprintf(label, sizeof label, "%d) Time=%.2f, Speed=%.2f", static_cast<int>(node.number),
                  static_cast<double>(node.time), static_cast<double>(node.speed));
}

CameraNode* SelectedNode(CameraTrack* track, std::int32_t selectedNode) {
    if (!track || selectedNode < 0 || static_cast<std::size_t>(selectedNode) >= track->nodes.size())
        return nullptr;
    return &*track->nodes[static_cast<std::size_t>(selectedNode)];
}

constexpr float kFocusRowHeight = 56.0f; // scaled

// Whether the track's focus values are switched on: a box in the node settings' free column.
// True when it was switched (the values are then given or dropped).
bool DrawFocusSwitch(CameraTrack* track, bool disabled, const DofOverride& dof) {
    bool on = track && track->focusOn;
    PlainText("Depth of field");
    ImGui::BeginDisabled(disabled || !track);
    const bool switched = ImGui::Checkbox("On the nodes", &on) && track;
    ImGui::EndDisabled();
    if (switched)
        SetTrackFocus(*track, on, dof.values); // every node starts from the Visuals tab's values
    return switched;
}

// The selected node's five focus values, captioned as in the Visuals tab but shorter; with no
// node selected the fields edit a scratch zero. True when the node's values changed.
bool DrawNodeFocus(DofValues* values, bool disabled, float scale) {
    if (!ImGui::BeginTable("NodeFocusTable", 5, ImGuiTableFlags_None, ImVec2(0.0f, 0.0f), 0.0f))
        return false;
    ImGui::TableNextRow();
    ImGui::BeginDisabled(disabled);
    DofValues scratch;
    DofValues& v = values ? *values : scratch;
    const float width = 118.0f * scale;
    TableCell(0);
    bool changed = CaptionedFloatField("Target", "##nodeTargetDistance", v.targetDistance, width);
    TableCell(1);
    changed |= CaptionedFloatField("Focal", "##nodeFocalDistance", v.focalDistance, width);
    TableCell(2);
    changed |= CaptionedFloatField("Depth", "##nodeDepthOfField", v.depthOfField, width);
    TableCell(3);
    changed |= CaptionedFloatField("Falloff", "##nodeDofFalloff", v.falloff, width);
    TableCell(4);
    changed |= CaptionedFloatField("Intensity", "##nodeDofMaxIntensity", v.maxIntensity, width);
    ImGui::EndDisabled();
    ImGui::EndTable();
    return changed && values;
}

// The selected node's time and game speed; with no node selected the fields edit a scratch zero.
// True when the node changed.
bool DrawNodeSettings(CameraNode* node, bool disabled, CameraTrack* track, bool playingNow,
                      const DofOverride& dof, float scale) {
    if (!ImGui::BeginTable("Node settings", 3, ImGuiTableFlags_None, ImVec2(0.0f, 0.0f), 0.0f))
        return false;
    ImGui::TableNextRow();
    ImGui::BeginDisabled(disabled);
    float scratchTime = 0.0f, scratchSpeed = 0.0f;
    TableCell(0);
    bool changed = CaptionedFloatField("Node time", "##nodeTime", node ? node->time : scratchTime,
                                       200.0f * scale, 0.5f, 1.5f);
    TableCell(1);
    changed |= CaptionedFloatField("Game speed", "##nodeSpeed", node ? node->speed : scratchSpeed,
                                   200.0f * scale, 0.1f, 0.3f);
    ImGui::EndDisabled();
    TableCell(2);
    const bool switched = DrawFocusSwitch(track, playingNow, dof);
    ImGui::EndTable();
    return (changed && node) || switched;
}

// The current track's motion options in one row; a track whose file held options that could not
// be read says so beside them, until it is saved. With no track the boxes edit a scratch value.
// True when the track's options changed.
bool DrawMotionOptions(CameraTrack* track, bool disabled) {
    MotionOptions scratch;
    MotionOptions& motion = track ? track->motion : scratch;
    ImGui::BeginDisabled(disabled);
    bool changed = ImGui::Checkbox("Shortest rotation", &motion.shortestRotation);
    ImGui::SameLine();
    changed |= ImGui::Checkbox("Even speed", &motion.evenSpeed);
    ImGui::SameLine();
    changed |= ImGui::Checkbox("Ease in and out", &motion.easeInOut);
    ImGui::EndDisabled();
    if (track && track->motionUnreadable) {
        ImGui::SameLine();
        ImGui::PushStyleColor(ImGuiCol_Text, kColourRed);
        ImGui::TextUnformatted("File's options unreadable");
        ImGui::PopStyleColor();
    }
    return changed && track;
}

} // namespace

float TracksTabExtraHeight(const TrackManager& tracks) {
    const CameraTrack* track = tracks.currentTrackRef();
    return track && CarriesFocus(*track) ? kFocusRowHeight : 0.0f;
}

void DrawTrackCombo(TrackManager& tracks, float scale) {
    const CameraTrack* current = tracks.currentTrackRef();
    ImGui::PushItemWidth(120.0f * scale);
    const ImVec2 frameMin = ImGui::GetCursorScreenPos();
    const float frameWidth = ImGui::CalcItemWidth();
    const float frameHeight = ImGui::GetFrameHeight();
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    const ImU32 textColour = ImGui::GetColorU32(ImGuiCol_Text);
    // Track names come from file names: they are drawn as text, never read for "##".
    if (ImGui::BeginCombo("##CameraTrack", "")) {
        for (std::size_t i = 0; i < tracks.tracks.size(); ++i) {
            const int index = static_cast<int>(i);
            if (PlainSelectable(index, tracks.tracks[i]->name, index == tracks.currentTrack))
                tracks.currentTrack = index;
        }
        ImGui::EndCombo();
    }
    ImGui::PopItemWidth();
    if (current) {
        // The preview, clipped to the frame short of its arrow.
        const ImVec2 padding = ImGui::GetStyle().FramePadding;
        const ImVec4 clip(frameMin.x + padding.x, frameMin.y, frameMin.x + frameWidth - frameHeight,
                          frameMin.y + frameHeight);
        const std::string& name = current->name;
        drawList->AddText(ImGui::GetFont(), ImGui::GetFontSize(),
                          ImVec2(frameMin.x + padding.x, frameMin.y + padding.y), textColour,
                          name.data(), name.data() + name.size(), 0.0f, &clip);
    }
}

int DrawNodeList(CameraTrack* track, std::int32_t& selectedNode, float scale) {
    ImGui::SetCursorPos(ImVec2(ImGui::GetStyle().WindowPadding.x * scale, 180.0f * scale));
    if (!ImGui::BeginListBox("##NodesListBox", ImVec2(200.0f * scale, 200.0f * scale)))
        return 0;
    const int rows = track ? static_cast<int>(track->nodes.size()) : 0;
    // Only the rows in view are labelled and submitted: a long track costs no more than a short
    // one.
    ImGuiListClipper clipper;
    clipper.Begin(rows);
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            NodeLabel label;
            FormatNodeLabel(label, *track->nodes[static_cast<std::size_t>(i)]);
            // Rows often read alike ("1) Time=5.00, Speed=1.00" after a load): each is its own
            // item.
            ImGui::PushID(i);
            if (ImGui::Selectable(label, i == selectedNode))
                selectedNode = i;
            ImGui::PopID();
        }
    }
    ImGui::EndListBox();
    return rows;
}

void DrawTracksTab(TrackManager& tracks, TrackFileState& files, bool& removeTrackPopupOpen,
                   FreeCamera& camera, ToolState& state, const DofOverride& dof, FileSystem& fs,
                   ToolSettings& settings, const IniDocument& settingsFile, float scale) {
    const ImVec2 buttonSize = ButtonSize(scale);

    // Taken once: a click below must not change what the rest of this frame shows.
    CameraTrack* track = tracks.currentTrackRef();
    const bool playingNow = tracks.playing;
    const bool hasNodes = track && !track->nodes.empty();
    const bool modeMatches = track && TrackFitsMode(*track, camera.mode);

    DrawModeWarning(track, modeMatches);

    if (ImGui::BeginTable("TracksTabTable", 5, ImGuiTableFlags_None, ImVec2(0.0f, 0.0f), 0.0f)) {
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        if (ButtonUnless(playingNow || !hasNodes, "PLAY", buttonSize)) {
            PlayTrack(tracks, camera, state);
            tracks.selectedNode = -1;
        }
        ImGui::TableSetColumnIndex(1);
        if (ButtonUnless(!playingNow, "STOP", buttonSize))
            StopTrack(tracks, camera);
        ImGui::TableSetColumnIndex(2);
        if (ButtonUnless(playingNow || !state.cameraEnabled || !modeMatches, "ADD NODE",
                         buttonSize))
            AddCameraNode(tracks, camera, state, dof);
        ImGui::TableSetColumnIndex(3);
        if (ButtonUnless(playingNow || tracks.selectedNode == -1, "REMOVE NODE", buttonSize))
            tracks.removeSelectedNode();
        ImGui::TableSetColumnIndex(4);
        if (ButtonUnless(playingNow, "ADD TRACK", buttonSize))
            tracks.addTrack();

        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(4);
        PushDangerButtonColours();
        if (ButtonUnless(playingNow || tracks.tracks.empty(), "REMOVE TRACK", buttonSize))
            removeTrackPopupOpen = true;
        PopDangerButtonColours();

        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(4);
        if (ButtonUnless(playingNow || tracks.currentTrack < 0, "SAVE", buttonSize))
            OpenSaveTrackPopup(files, tracks);
        ImGui::BeginDisabled(playingNow);
        if (ImGui::Button("LOAD", buttonSize))
            OpenLoadTrackPopup(files, fs);
        DrawTrackCombo(tracks, scale);
        ImGui::EndDisabled();
        ImGui::EndTable();
    }

    const int rowCount = DrawNodeList(track, tracks.selectedNode, scale);

    const bool noSelection = playingNow || tracks.selectedNode < 0;
    ImGui::SetCursorPos(ImVec2(220.0f * scale, 180.0f * scale));
    if (ButtonUnless(noSelection || tracks.selectedNode == 0, "MOVE UP", buttonSize))
        tracks.moveSelectedNodeUp();
    ImGui::SetCursorPos(ImVec2(220.0f * scale, 220.0f * scale));
    if (ButtonUnless(noSelection || tracks.selectedNode == rowCount - 1, "MOVE DOWN", buttonSize))
        tracks.moveSelectedNodeDown();
    ImGui::BeginDisabled(noSelection || !state.cameraEnabled || (track && !modeMatches));
    ImGui::SetCursorPos(ImVec2(220.0f * scale, 260.0f * scale));
    if (ImGui::Button("PREVIEW", buttonSize))
        tracks.previewSelectedNode(camera);
    ImGui::SetCursorPos(ImVec2(220.0f * scale, 300.0f * scale));
    if (ImGui::Button("EDIT", buttonSize))
        tracks.updateSelectedNode(camera, dof);
    ImGui::EndDisabled();

    MoveCursorDown(50.0f * scale);
    if (DrawNodeSettings(SelectedNode(track, tracks.selectedNode),
                         playingNow || tracks.selectedNode < 0, track, playingNow, dof, scale))
        MarkEdited(*track);

    MoveCursorDown(6.0f * scale);
    if (DrawMotionOptions(track, playingNow || !track))
        MarkEdited(*track); // the frames' table is derived again

    if (track && CarriesFocus(*track)) {
        MoveCursorDown(6.0f * scale);
        DofValues* values = SelectedNode(track, tracks.selectedNode)
                                ? &track->focus[static_cast<std::size_t>(tracks.selectedNode)]
                                : nullptr;
        if (DrawNodeFocus(values, playingNow || !values, scale))
            MarkEdited(*track);
    }

    DrawTimelineBlock(tracks, camera, state, settings, settingsFile, fs, scale);
}

} // namespace vantor
