#pragma once
// A track's JSON text, as the track tool writes it.
#include "tracks/TrackModel.h"

#include <string>

namespace vantor::test {

// Empty when the text could not be gathered.
std::string TrackJsonText(const CameraTrack& track);

} // namespace vantor::test
