/*
 * Depth-of-field values on a track: whether it carries one set per node, switching them on or off
 * as an edit, and checking that all five are finite.
 */
#include "tracks/TrackFocus.h"

#include "tracks/TrackModel.h"

#include <cmath>

namespace vantor {

bool CarriesFocus(const CameraTrack& track) {
    // The size check keeps code that indexes focus by node index from reading past the vector when
    // the flag is set but the values are out of step.
    return track.focusOn && track.focus.size() == track.nodes.size();
}

void SetTrackFocus(CameraTrack& track, bool on, const DofValues& values) {
    if (on)
        track.focus.assign(track.nodes.size(), values);
    else
        track.focus.clear();
    track.focusOn = on;
    MarkEdited(track);
}

bool HoldsFiniteValues(const DofValues& values) {
    for (const float* v : DofFloats(values))
        if (!std::isfinite(*v))
            return false;
    return true;
}

} // namespace vantor
