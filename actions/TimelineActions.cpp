#include "actions/TimelineActions.h"

#include "actions/ToolActions.h"
#include "tweaks/GameTweaks.h"

namespace vantor {

bool HoldTimeline(TrackManager& tracks, FreeCamera& camera, ToolState& state, float time) {
    if (!tracks.holdTimeline(time, camera, PlaybackFlagsOf(state), GameSpeed()))
        return false;
    // Every frame of the drag: whatever else sets the speed meanwhile, the world stays still.
    SetGameSpeed(0.0f);
    return true;
}

void EndTimelineFrame(TrackManager& tracks, FreeCamera& camera, ToolState& state) {
    if (const auto speed = tracks.endTimelineFrame(camera, PlaybackFlagsOf(state)))
        SetGameSpeed(*speed);
}

void PlayTrackFrom(TrackManager& tracks, FreeCamera& camera, ToolState& state, float time) {
    tracks.playFrom(time, camera, PlaybackFlagsOf(state));
}

} // namespace vantor
