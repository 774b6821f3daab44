/*
 * Formats one camera sheet line into a fixed buffer with std::to_chars: the frame number, then the
 * clock and nine node values, each after a comma, then a newline.
 */
#include "tracks/CameraSheet.h"

#include <charconv>

namespace vantor {

std::size_t FormatCameraSheetLine(char (&line)[kCameraSheetLineMax], std::int64_t frame,
                                  float clock, const CameraNode& shown) {
    char* const end = line + kCameraSheetLineMax;
    char* at = std::to_chars(line, end, frame).ptr;
    const float values[10] = {clock,
                              shown.position.x,
                              shown.position.y,
                              shown.position.z,
                              shown.orientation.x,
                              shown.orientation.y,
                              shown.orientation.z,
                              shown.orientation.w,
                              shown.fieldOfView,
                              shown.speed};
    // Plain to_chars on a float gives the shortest text that reads back as the same value. The
    // node's time field is not written; the clock takes its column.
    for (const float v : values) {
        *at++ = ',';
        at = std::to_chars(at, end, v).ptr;
    }
    *at++ = '\n';
    // No terminating zero is written, and the length includes the newline.
    return static_cast<std::size_t>(at - line);
}

} // namespace vantor
