#pragma once
// Camera tracks: named lists of keyframes, owned by one track manager, with their editing and
// playback operations.
#include "base/Shared.h"
#include "camera/CameraMath.h"
#include "camera/PlaybackPose.h"
#include "tracks/CameraNode.h"
#include "tracks/NodeList.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantor {

struct FreeCamera;
enum class CameraMode : std::int32_t;

// The tool's flags that playback sets: starting a track switches the camera on and overrides
// the game speed; its end may give the game speed back.
struct PlaybackFlags {
    Shared<bool>& cameraEnabled;
    Shared<bool>& gameSpeedOverride;
};

struct TrackManager;

struct CameraTrack {
    NodeList nodes;
    float elapsed = 0.0f;
    std::int32_t segment = 0;
    TrackManager* owner = nullptr;
    std::int32_t mode = -1; // CameraMode of the nodes; -1 until the first node
    std::string name;
    std::int32_t nodeCounter = 0;
};

// Whether a stored track mode is one the free camera has (a loaded file may hold any value).
bool IsCameraMode(std::int32_t mode);

// Whether nodes recorded in the camera's mode belong on the track: it has none yet or that mode.
bool TrackFitsMode(const CameraTrack& track, CameraMode mode);

// Whether every value a node stores is a finite number (a loaded file may hold any bits).
bool HoldsFiniteValues(const CameraNode& node);

// Why play starts nothing on a track whose start times it has derived.
struct PlayRefusal {
    enum class Reason { None, TooFewNodes, NotFinite };
    Reason reason = Reason::None;
    std::size_t node = 0; // NotFinite: the first node holding, or reached at, a non-finite value
};
PlayRefusal CheckPlayable(const CameraTrack& track);

struct TrackManager {
    std::vector<std::unique_ptr<CameraTrack>> tracks;
    Shared<bool> playing = false; // also read by the hotkey handling on the window thread
    PlaybackPose playbackPose;
    std::int32_t currentTrack = -1;
    std::int32_t selectedNode = -1;    // in the current track's nodes; may be stale
    std::int32_t trackNameCounter = 0; // number of the next default name; only grows

    // Starts, as the tool does, with one empty current track named Track 0.
    TrackManager() { addTrack(); }
    // Tracks point back at their manager.
    TrackManager(const TrackManager&) = delete;
    TrackManager& operator=(const TrackManager&) = delete;

    // The pose the camera shows: playbackPose while a track plays, else none.
    const PlaybackPose* playingPose() const { return playing ? &playbackPose : nullptr; }

    CameraTrack* currentTrackRef();
    const CameraTrack* currentTrackRef() const;

    // Editing (TrackEditing.cpp).
    void addTrack();
    // Takes a track in at the end of the list and makes it current.
    CameraTrack& appendTrack(std::unique_ptr<CameraTrack> track);
    // Stops playback first when a track plays: it is always the current one.
    void removeCurrentTrack(FreeCamera& camera);
    // Records only while the camera is enabled and no track plays.
    void addNode(const FreeCamera& camera, bool cameraEnabled);
    void removeSelectedNode();
    void moveSelectedNodeUp();
    void moveSelectedNodeDown();
    void updateSelectedNode(const FreeCamera& camera);
    // Puts the camera at the selected node, unless the node holds a value that is not finite.
    void previewSelectedNode(FreeCamera& camera) const;

    // Playback (TrackPlayback.cpp). Starts nothing on a track CheckPlayable refuses.
    void play(FreeCamera& camera, PlaybackFlags flags);
    void stop(FreeCamera& camera);
    // One frame of the track: needs at least two nodes, a segment below the last node and the
    // start times derived by play.
    CameraNode stepPlayback(CameraTrack& track, float frameTime, FreeCamera& camera,
                            PlaybackFlags flags);
    // The frame driver's step: stepPlayback on the current track, the result stored in
    // playbackPose. The caller writes the returned speed into the host. A frame whose values
    // are not all finite (finite nodes can interpolate past the float range) shows the pose and
    // speed of playbackPose again. Nothing when no track plays; playback is stopped instead when
    // the current track can no longer be played.
    std::optional<CameraNode> advancePlayback(float frameTime, FreeCamera& camera,
                                              PlaybackFlags flags);
};

} // namespace vantor
