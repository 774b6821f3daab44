#pragma once
// The camera sheet of a rendered take (camera.csv): a header, then one line per picture with its
// number, clock, the camera's position, orientation and field of view and the track's game speed.
// The game writes it beside the pictures and vantor-track export writes the same bytes. Numbers
// are the shortest text that reads back as the same float, the same in both builds.
#include "tracks/CameraNode.h"

#include <cstddef>
#include <cstdint>

namespace vantor {

inline constexpr char kCameraSheetHeader[] = "frame,time,x,y,z,qx,qy,qz,qw,fov,speed\n";

// Room for the longest line: a frame number and ten floats with their commas and the newline.
inline constexpr std::size_t kCameraSheetLineMax = 20 + 10 * 16 + 1;

// Picture k's line, formatted into `line` without allocating; its length.
std::size_t FormatCameraSheetLine(char (&line)[kCameraSheetLineMax], std::int64_t frame,
                                  float clock, const CameraNode& shown);

} // namespace vantor
