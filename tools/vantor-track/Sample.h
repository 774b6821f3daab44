#pragma once
// A track played as the game plays it, frame by frame, with the game's own playback code: the
// same play (which derives the start times and what the motion options need) and the same frame
// step as the frame driver.
#include "tracks/TrackModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vantor::tool {

// Why a track read whole does not play, in words.
std::string PlayRefusalText(const CameraTrack& track);

// Plays the track with a frame time of dt and hands each frame's shown pose (with the focus values
// of a track that carries them) to `frame` with the clock it was taken at, up to the frame on
// which the track ends, or frameLimit frames when that is not 0.
// False, with why in words, when the track does not play, or when frameLimit is 0 and the clock
// never passes the track's end at this frame time.
bool SampleTrack(std::unique_ptr<CameraTrack> track, float dt, long long frameLimit,
                 std::string& why,
                 const std::function<void(float elapsed, const PlaybackPose& shown)>& frame);

// Plays the track as the game renders a take at fps frames a second (tracks/FixedStep.h): frame
// k at clock k/fps, from 0 to the track's end, each handed to `frame` with its number and clock,
// the step's result (what the camera sheet writes) and the shown pose (with the focus values of a
// track that carries them).
// False, with why in words, when the track does not play or the take would be too long.
bool SampleFixedSteps(std::unique_ptr<CameraTrack> track, std::int32_t fps, std::string& why,
                      const std::function<void(std::int64_t k, float clock, const CameraNode& frame,
                                               const PlaybackPose& shown)>& frame);

} // namespace vantor::tool
