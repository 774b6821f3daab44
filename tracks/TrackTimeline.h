#pragma once
// The timeline of the current track: a place in its time that the user drags through to see the
// pose there, with the world held still, and plays from.
#include "camera/FreeCamera.h"

#include <cstddef>
#include <cstdint>

namespace vantor {

struct CameraTrack;

// Why play starts nothing on a track whose start times it has derived.
struct PlayRefusal {
    enum class Reason { None, TooFewNodes, NotFinite };
    Reason reason = Reason::None;
    std::size_t node = 0; // NotFinite: the first node holding, or reached at, a non-finite value
};

// What is derived from a track's nodes, at one revision of them: start times (written into the
// nodes), whether it plays, and how long it lasts.
struct TrackTiming {
    std::uint32_t revision = 0; // the track's revision these were derived at; none yet
    PlayRefusal refusal;
    float length = 0.0f; // the clock value playback ends after: the latest start time
};

struct TrackTimeline {
    float time = 0.0f; // seconds of track time the timeline stands at
    bool held = false; // a drag is on: the values below are given back at its end
    bool heldThisFrame = false;
    // Put aside by the first frame of a drag.
    CameraMode mode = CameraMode::Free;
    bool cameraEnabled = false;
    float gameSpeed = 0.0f;
    // Where the last drag frame's segment search ended, so the next one resumes there when the
    // same track, unedited, is asked for a later time.
    const CameraTrack* searched = nullptr;
    std::uint32_t searchedRevision = 0;
    float searchedTime = 0.0f;
    std::int32_t segment = 0;
};

} // namespace vantor
