#pragma once
// A track as JSON: {"mode": M, "nodes": [{"number": N, "position": [x, y, z],
// "orientation": [x, y, z, w], "fieldOfView": F, "time": T, "speed": S}, ...]}, with
// "motion": {"shortestRotation": true, "evenSpeed": true, "easeInOut": true} after the mode
// listing the motion options that are on (no "motion" when none is; a reader takes false too).
// Floats are written in their shortest form that reads back to the same float; values JSON has
// no number for are strings: "Infinity", "-Infinity", "NaN", or "NaN:0x7FC00001" with the bits.
#include "TextOutput.h"
#include "base/FileSystem.h"
#include "tracks/TrackModel.h"

#include <cstddef>
#include <string>

namespace vantor::tool {

void WriteTrackJson(const CameraTrack& track, TextOutput& out);

inline constexpr std::size_t kJsonBlockSize = std::size_t{1} << 20;

// Reads the JSON text straight into an empty track (mode, motion options and nodes), a block of
// blockSize bytes at a time; the text is UTF-8, with or without a byte-order mark, or UTF-16 with
// one. On failure says where and what is wrong: a syntax error anywhere first, then what the
// track lacks, the first fault in the order mode, motion, nodes, node by node.
bool ReadTrackJson(InputFile& in, CameraTrack& track, std::string& error,
                   std::size_t blockSize = kJsonBlockSize);

} // namespace vantor::tool
