#pragma once
// The Tracks tab's timeline block, to the right of the node buttons and below them: PLAY FROM
// HERE, the "Show path" checkbox, and a slider over the current track's time with a mark at each
// node. Dragging the slider shows the pose at its time with the world held still; while a track
// plays it follows the clock and takes no input.
#include "actions/ToolState.h"
#include "base/FileSystem.h"
#include "camera/FreeCamera.h"
#include "settings/IniDocument.h"
#include "settings/ToolSettings.h"
#include "tracks/TrackModel.h"

#include <cstddef>

namespace vantor {

// Why the timeline of a track that does not play takes no input, for its tooltip; empty for one
// that plays. Written into text (at most size bytes, terminated).
void TimelineRefusalText(const PlayRefusal& refusal, char* text, std::size_t size);

// Draws the block into the current window (the Tracks tab's body). scale is the effective UI
// scale; a change of "Show path" is written to the settings file.
void DrawTimelineBlock(TrackManager& tracks, FreeCamera& camera, ToolState& state,
                       ToolSettings& settings, const IniDocument& settingsFile, FileSystem& fs,
                       float scale);

} // namespace vantor
