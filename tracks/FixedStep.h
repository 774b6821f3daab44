#pragma once
// A take rendered in fixed steps: picture k shows the track at k/fps seconds whatever the game's
// frame time, and the game's speed is scaled so that the world also moves 1/fps of game time
// between two pictures. The game's capture and vantor-track (sample --fps, export) walk a take
// through these same functions, so their frames agree bit for bit.
#include <cstdint>

namespace vantor {

inline constexpr std::int32_t kMinCaptureFps = 1;
inline constexpr std::int32_t kMaxCaptureFps = 240;
// Picture names have six digits (000000.png).
inline constexpr std::int64_t kMaxCaptureFrames = 1000000;

// Frame k's clock: k/fps in double, rounded once to float. Computed, never summed, so a long take
// does not drift as a float sum of 1/fps would.
float FixedStepTime(std::int64_t frame, std::int32_t fps);

// The pictures of a take of `length` seconds: floor(length * fps) + 1, the frames k whose clock
// FixedStepTime(k) is at most length (so none ends the track early). 0 when length is not a
// finite number of 0 or more, or the take would hold more than kMaxCaptureFrames.
std::int64_t FixedStepFrameCount(float length, std::int32_t fps);

// The game speed written for one captured frame: the track's speed times (1/fps) / frameTime,
// so that the game, which advances frameTime * speed of game time in a frame, advances
// speed / fps. A frame time that is not above 0, or a product that is not finite, leaves the
// track's speed as it is.
float FixedStepGameSpeed(float trackSpeed, std::int32_t fps, float frameTime);

} // namespace vantor
