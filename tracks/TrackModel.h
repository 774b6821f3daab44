#pragma once
// Camera tracks: named lists of keyframes, owned by one track manager.
#include "camera/CameraMath.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantor {

struct alignas(16) CameraNode {
    std::int32_t number = 0;
    Vector3 position;
    Quaternion orientation;
    float fieldOfView = 0.0f;
    float time = 5.0f;  // seconds from the previous node
    float speed = 1.0f; // host game speed on the way here
    char label[32] = {};
    float startTime = 0.0f; // derived when playback starts
};

struct TrackManager;

struct CameraTrack {
    // Nodes are allocated one by one, so reordering moves references, not records.
    std::vector<std::unique_ptr<CameraNode>> nodes;
    float elapsed = 0.0f;
    std::int32_t segment = 0;
    TrackManager* owner = nullptr;
    std::int32_t mode = -1; // CameraMode of the nodes; -1 until the first node
    std::string name;
    std::int32_t nodeCounter = 0;
};

struct PlaybackPose {
    Vector3 position;
    Quaternion orientation;
    Matrix4 worldMatrix{};
    float fieldOfView = 0.0f;
};

struct TrackManager {
    std::vector<std::unique_ptr<CameraTrack>> tracks;
    bool playing = false;
    PlaybackPose playbackPose;
    const Matrix4* carMatrix = nullptr; // only set while the camera hook composes a view
    std::int32_t currentTrack = -1;
};

} // namespace vantor
