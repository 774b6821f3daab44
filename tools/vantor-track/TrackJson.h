#pragma once
// A track as JSON: {"mode": M, "nodes": [{"number": N, "position": [x, y, z],
// "orientation": [x, y, z, w], "fieldOfView": F, "time": T, "speed": S}, ...]}.
// Floats are written in their shortest form that reads back to the same float; values JSON has
// no number for are strings: "Infinity", "-Infinity", "NaN", or "NaN:0x7FC00001" with the bits.
#include "tracks/TrackModel.h"

#include <string>
#include <string_view>

namespace vantor::tool {

std::string FloatText(float v); // the number as written in JSON (non-finite values unquoted)
std::string TrackToJson(const CameraTrack& track);
// Fills an empty track (mode and nodes); on failure says where and what is wrong.
bool TrackFromJson(std::string_view text, CameraTrack& track, std::string& error);

} // namespace vantor::tool
