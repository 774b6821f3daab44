#pragma once
// The depth-of-field values forced onto the player camera while enabled (edited by the
// Visuals tab). The four floats from targetDistance to falloff are written as one block.

namespace vantor {

// The player camera's five depth-of-field values, in the camera's order.
struct DofValues {
    float targetDistance = 0.0f; // camera + 192
    float focalDistance = 0.0f;  // camera + 196
    float depthOfField = 0.0f;   // camera + 200
    float falloff = 0.0f;        // camera + 204
    float maxIntensity = 0.0f;   // camera + 208

    bool operator==(const DofValues&) const = default;
};

struct DofOverride {
    bool enabled = false;
    DofValues values;
};

} // namespace vantor
