#include "tracks/FixedStep.h"

#include <cmath>

namespace vantor {

float FixedStepTime(std::int64_t frame, std::int32_t fps) {
    return static_cast<float>(static_cast<double>(frame) / static_cast<double>(fps));
}

std::int64_t FixedStepFrameCount(float length, std::int32_t fps) {
    if (!std::isfinite(length) || length < 0.0f || fps < kMinCaptureFps || fps > kMaxCaptureFps)
        return 0;
    // A float (24 bits) times fps (8 bits) is exact in a double, so last / fps <= length exactly,
    // and rounding that quotient to a double and then to a float keeps it at most length.
    const double last = std::floor(static_cast<double>(length) * static_cast<double>(fps));
    if (last >= static_cast<double>(kMaxCaptureFrames))
        return 0;
    return static_cast<std::int64_t>(last) + 1;
}

float FixedStepGameSpeed(float trackSpeed, std::int32_t fps, float frameTime) {
    if (!(frameTime > 0.0f) || !std::isfinite(frameTime))
        return trackSpeed;
    const float scale =
        static_cast<float>((1.0 / static_cast<double>(fps)) / static_cast<double>(frameTime));
    const float speed = trackSpeed * scale;
    return std::isfinite(speed) ? speed : trackSpeed;
}

} // namespace vantor
