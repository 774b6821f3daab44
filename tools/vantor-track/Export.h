#pragma once
// vantor-track export: a take rendered at a fixed frame rate, as the game's camera sheet or as a
// Python script that a 3D package's scripting console runs to make a camera keyed on each frame.
#include "TextOutput.h"

#include "tracks/TrackModel.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vantor::tool {

enum class ExportFormat { Csv, Script };

// Writes the take of the track at fps frames a second to out. False, with why in words, when the
// track does not play or the take would be too long (nothing written then).
bool ExportTake(std::unique_ptr<CameraTrack> track, std::int32_t fps, ExportFormat format,
                TextOutput& out, std::string& why);

} // namespace vantor::tool
