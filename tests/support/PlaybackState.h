#pragma once
// What playing a track needs around it in a test: the tracks, the free camera that playback moves
// and the two flags it sets.
#include "camera/FreeCamera.h"
#include "tracks/TrackModel.h"

namespace vantor {

struct PlaybackState {
    TrackManager tracks;
    FreeCamera camera;
    Shared<bool> cameraEnabled = false;
    Shared<bool> gameSpeedOverride = false;
    PlaybackFlags flags{cameraEnabled, gameSpeedOverride};
};

} // namespace vantor
