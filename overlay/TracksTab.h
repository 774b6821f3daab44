#pragma once
// The TRACKS tab: recording, editing, playing, saving and loading camera tracks. Its buttons call
// the track operations and the tool's shared actions; SAVE, LOAD and REMOVE TRACK open the popups
// whose bodies are in TrackPopups.h.
#include "actions/ToolState.h"
#include "base/FileSystem.h"
#include "camera/FreeCamera.h"
#include "settings/IniDocument.h"
#include "settings/ToolSettings.h"
#include "tracks/TrackFiles.h"
#include "tracks/TrackModel.h"

namespace vantor {

// Draws the tab's body into the current window. scale is the effective UI scale
// (EffectiveUIScale); fs is where LOAD lists the tracks folder; the "Show path" setting is
// written to settingsFile when changed. dof gives recorded nodes, and a track whose focus values
// are switched on, the Visuals tab's depth of field.
void DrawTracksTab(TrackManager& tracks, TrackFileState& files, bool& removeTrackPopupOpen,
                   FreeCamera& camera, ToolState& state, const DofOverride& dof, FileSystem& fs,
                   ToolSettings& settings, const IniDocument& settingsFile, float scale);

// What the tab needs beyond its page's height (unscaled): the row of the selected node's focus
// values while the current track carries them.
float TracksTabExtraHeight(const TrackManager& tracks);

// Parts of the body: the track chooser, and a track's nodes, where a click selects one (the
// track's node count, of which only the rows in view are drawn; 0 without a track or while the
// list box is closed).
void DrawTrackCombo(TrackManager& tracks, float scale);
int DrawNodeList(CameraTrack* track, std::int32_t& selectedNode, float scale);

} // namespace vantor
