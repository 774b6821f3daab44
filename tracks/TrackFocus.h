#pragma once
// Depth of field on a track's nodes. A track may carry the five depth-of-field values on every
// node (its own opt-in, off for a new track); they are interpolated along the track as the field
// of view is, and the camera hook writes them, while the track is shown and the depth-of-field
// override is on, instead of the Visuals tab's values.
#include "camera/DofOverride.h"

#include <array>
#include <cstddef>
#include <vector>

namespace vantor {

struct CameraTrack;

// The five values in the order a file and the tool's texts hold them.
template <class Values> auto DofFloats(Values& v) {
    return std::array{&v.targetDistance, &v.focalDistance, &v.depthOfField, &v.falloff,
                      &v.maxIntensity};
}

// Whether the track carries focus values: switched on, with one per node.
bool CarriesFocus(const CameraTrack& track);

// Switches the track's focus values on (every node takes `values`) or off (they are dropped).
// An edit of the track.
void SetTrackFocus(CameraTrack& track, bool on, const DofValues& values);

// Whether all five values are finite numbers.
bool HoldsFiniteValues(const DofValues& values);

} // namespace vantor
