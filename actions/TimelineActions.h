#pragma once
// The timeline's actions: holding it at a time while it is dragged, giving back what a drag put
// aside once it ends, and playing from it. The Tracks tab holds it; the frame driver ends drags.
// They belong on the rendering thread.
#include "actions/ToolState.h"
#include "camera/FreeCamera.h"
#include "tracks/TrackModel.h"

namespace vantor {

// One frame of a drag: the current track's pose at `time` shown, in the track's mode, with the
// camera on and the game standing still (speed 0). The drag's first frame puts aside the game
// speed, the camera's mode and whether the camera was on. False, and nothing done, while a track
// plays or when the current track does not play.
bool HoldTimeline(TrackManager& tracks, FreeCamera& camera, ToolState& state, float time);

// Once a frame, after the overlay: a drag that was not held this frame has ended, and the game
// speed, the camera's mode and whether it was on are as they were before it (a track that
// started to play meanwhile keeps what it set).
void EndTimelineFrame(TrackManager& tracks, FreeCamera& camera, ToolState& state);

// Plays the current track from `time` on, as if it had played up to there.
void PlayTrackFrom(TrackManager& tracks, FreeCamera& camera, ToolState& state, float time);

} // namespace vantor
