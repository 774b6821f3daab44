/*
 * Draws the bodies of the Save, Load and Remove track popups. Their buttons hand the work to
 * SaveTrackClicked, LoadTrackClicked and removeCurrentTrack. Save and Load share the status
 * message kept in TrackFileState, drawn beneath them. Remove reports its closing through the
 * caller's open flag.
 */
#include "overlay/TrackPopups.h"

#include "overlay/OverlayStyle.h"
#include "overlay/Widgets.h"

#include <imgui.h>

namespace vantor {

namespace {

// The message both file popups share, in red under their button.
void DrawFileStatus(const TrackFileState& files) {
    // With no message set, nothing is drawn and no colour is pushed, so the push and pop stay
    // paired.
    if (!files.fileStatusMessage)
        return;
    ImGui::PushStyleColor(ImGuiCol_Text, kColourRed);
    PlainText(files.fileStatusMessage);
    ImGui::PopStyleColor();
}

} // namespace

void DrawSaveTrackPopup(TrackManager& tracks, TrackFileState& files, FileSystem& fs, float scale) {
    ImGui::TextUnformatted("File name:");
    ImGui::SameLine();
    // The typed name is held in saveFileName and bounded by its size; ".bin" is only drawn beside
    // the field and is not part of the buffer.
    ImGui::InputText("##FileName", files.saveFileName, sizeof files.saveFileName);
    ImGui::SameLine();
    ImGui::TextUnformatted(".bin");
    MoveCursorDown(15.0f * scale);
    if (ImGui::Button("Save", ButtonSize(scale)))
        SaveTrackClicked(tracks, files, fs);
    DrawFileStatus(files);
}

void DrawLoadTrackPopup(TrackManager& tracks, TrackFileState& files, FileSystem& fs,
                        FreeCamera& camera, float scale) {
    if (ImGui::BeginListBox("##LoadTracksListBox", ImVec2(470.0f * scale, 195.0f * scale))) {
        for (std::size_t i = 0; i < files.trackFileNames.size(); ++i) {
            const int index = static_cast<int>(i);
            // The row's index is both its ID and the value stored, so selectedFile is the index of
            // the clicked file name.
            if (PlainSelectable(index, files.trackFileNames[i], index == files.selectedFile))
                files.selectedFile = index;
        }
        ImGui::EndListBox();
    }
    if (ImGui::Button("Load", ButtonSize(scale)))
        LoadTrackClicked(tracks, files, fs, camera);
    DrawFileStatus(files);
}

void DrawRemoveTrackPopup(TrackManager& tracks, FreeCamera& camera, bool& removeTrackPopupOpen,
                          float scale) {
    ImGui::TextUnformatted("Are you sure you want to remove the current track?");
    switch (YesCancelButtons(scale)) {
    case PopupAnswer::Yes:
        tracks.removeCurrentTrack(camera);
        removeTrackPopupOpen = false;
        break;
    case PopupAnswer::Cancel:
        removeTrackPopupOpen = false;
        break;
    // Neither button was pressed this frame, so the flag stays set and the popup stays open.
    case PopupAnswer::None:
        break;
    }
}

} // namespace vantor
