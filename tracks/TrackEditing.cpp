/*
 * Edits the camera tracks held by TrackManager: adding and removing tracks, and adding, removing,
 * reordering, overwriting and previewing nodes of the track that currentTrack indexes. Node edits
 * act on the node at selectedNode, and every bounds check treats a missing current track as one
 * with no nodes. Where a track has focus values, they are kept index for index with its nodes, so
 * node erases and swaps do the same to the focus entry at that index. Each node edit ends in
 * MarkEdited, adding nodes is refused while playing, and removing the current track stops playback
 * first.
 */
#include "camera/FreeCamera.h"
#include "tracks/TrackFocus.h"
#include "tracks/TrackModel.h"

#include <utility>

namespace vantor {

namespace {

// Counters only grow; wrapping after 2^31 steps is better than undefined behaviour.
std::int32_t Next(std::int32_t v) {
    // Adding in unsigned arithmetic keeps the step defined, so 2147483647 turns into a negative
    // value rather than overflowing.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) + 1u);
}

// A null track counts as empty, so the callers' index checks fail without a separate null test.
std::size_t NodeCount(const CameraTrack* t) {
    return t ? t->nodes.size() : 0;
}

// The focus values follow their nodes.
void SwapFocus(CameraTrack& track, std::int32_t a, std::int32_t b) {
    // Only b is checked because callers pass a = b - 1, so a is in range whenever b is; a focus
    // list shorter than the nodes, or empty, is left as it is.
    if (static_cast<std::size_t>(b) < track.focus.size())
        std::swap(track.focus[static_cast<std::size_t>(a)],
                  track.focus[static_cast<std::size_t>(b)]);
}

} // namespace

bool IsCameraMode(std::int32_t mode) {
    // Valid modes are 0, 1 and 2.
    return mode >= 0 && mode <= 2;
}

bool TrackFitsMode(const CameraTrack& track, CameraMode mode) {
    // A mode of -1 marks a track whose mode is not yet set, and such a track fits any camera mode.
    return track.mode == -1 || track.mode == static_cast<std::int32_t>(mode);
}

CameraTrack* TrackManager::currentTrackRef() {
    // Both -1 and an index past the end yield null.
    if (currentTrack < 0 || static_cast<std::size_t>(currentTrack) >= tracks.size())
        return nullptr;
    return tracks[static_cast<std::size_t>(currentTrack)].get();
}

const CameraTrack* TrackManager::currentTrackRef() const {
    // Reuses the non-const lookup, which changes nothing.
    return const_cast<TrackManager*>(this)->currentTrackRef();
}

CameraTrack& TrackManager::appendTrack(std::unique_ptr<CameraTrack> track) {
    // The new track becomes current, and the returned reference points into tracks, which now owns
    // it.
    track->owner = this;
    tracks.push_back(std::move(track));
    currentTrack = static_cast<std::int32_t>(tracks.size() - 1);
    return *tracks.back();
}

void TrackManager::addTrack() {
    auto track = std::make_unique<CameraTrack>();
    // The counter is read before it advances: with trackNameCounter 0 the track is named "Track 0"
    // and the counter becomes 1.
    track->name = "Track " + std::to_string(trackNameCounter);
    appendTrack(std::move(track));
    trackNameCounter = Next(trackNameCounter);
}

void TrackManager::removeCurrentTrack(FreeCamera& camera) {
    if (!currentTrackRef())
        return;
    // Playback is stopped before the erase, while the track it plays still exists.
    if (playing)
        stop(camera);
    tracks.erase(tracks.begin() + currentTrack);
    // The last remaining track becomes current, or -1 when none are left; removing index 0 of
    // three tracks makes index 1 current.
    currentTrack = static_cast<std::int32_t>(tracks.size()) - 1;
}

void TrackManager::addNode(const FreeCamera& camera, bool cameraEnabled, const DofOverride& dof) {
    if (!cameraEnabled || playing)
        return;
    if (!currentTrackRef())
        addTrack();
    CameraTrack& track = *currentTrackRef();
    if (!TrackFitsMode(track, camera.mode))
        return;
    // The first node fixes the track's mode for later nodes.
    track.mode = static_cast<std::int32_t>(camera.mode);
    // The counter advances before use, so node numbers keep rising and are not reused after
    // removals.
    track.nodeCounter = Next(track.nodeCounter);
    CameraNode& node = track.nodes.append();
    node.number = track.nodeCounter;
    node.position = camera.position;
    node.orientation = camera.orientation;
    node.fieldOfView = camera.fieldOfView;
    if (track.focusOn) {
        // Kept in step with the nodes; with the override off the focus holds.
        const bool first = track.focus.empty();
        track.focus.push_back(dof.enabled || first ? dof.values : track.focus.back());
    }
    MarkEdited(track);
}

void TrackManager::removeSelectedNode() {
    CameraTrack* track = currentTrackRef();
    if (selectedNode >= 0 && static_cast<std::size_t>(selectedNode) < NodeCount(track)) {
        track->nodes.erase(static_cast<std::size_t>(selectedNode));
        // The focus entry is erased only where one exists at that index, keeping both lists
        // aligned.
        if (static_cast<std::size_t>(selectedNode) < track->focus.size())
            track->focus.erase(track->focus.begin() + selectedNode);
        MarkEdited(*track);
    }
    // Selection is cleared whether or not a node was removed.
    selectedNode = -1;
}

void TrackManager::moveSelectedNodeUp() {
    CameraTrack* track = currentTrackRef();
    if (selectedNode >= 1 && static_cast<std::size_t>(selectedNode) < NodeCount(track)) {
        track->nodes.swap(selectedNode - 1, selectedNode);
        SwapFocus(*track, selectedNode - 1, selectedNode);
        MarkEdited(*track);
    }
    // The selection follows the node to its new index.
    selectedNode -= 1;
}

void TrackManager::moveSelectedNodeDown() {
    CameraTrack* track = currentTrackRef();
    if (selectedNode >= 0 && static_cast<std::size_t>(selectedNode) + 1 < NodeCount(track)) {
        track->nodes.swap(selectedNode, selectedNode + 1);
        SwapFocus(*track, selectedNode, selectedNode + 1);
        MarkEdited(*track);
    }
    // The selection follows the node to its new index.
    selectedNode += 1;
}

void TrackManager::updateSelectedNode(const FreeCamera& camera, const DofOverride& dof) {
    CameraTrack* track = currentTrackRef();
    if (selectedNode < 0 || static_cast<std::size_t>(selectedNode) >= NodeCount(track))
        return;
    CameraNode& node = *track->nodes[selectedNode];
    node.position = camera.position;
    node.orientation = camera.orientation;
    node.fieldOfView = camera.fieldOfView;
    // Focus values change only with the override on and a track that CarriesFocus; otherwise the
    // node keeps its focus entry.
    if (dof.enabled && CarriesFocus(*track))
        track->focus[static_cast<std::size_t>(selectedNode)] = dof.values;
    MarkEdited(*track);
}

void TrackManager::previewSelectedNode(FreeCamera& camera) const {
    const CameraTrack* track = currentTrackRef();
    if (selectedNode < 0 || static_cast<std::size_t>(selectedNode) >= NodeCount(track))
        return;
    const CameraNode& node = *track->nodes[selectedNode];
    if (HoldsFiniteValues(node)) // a camera at NaN would stay there
        SetPose(camera, node.position, node.orientation, node.fieldOfView);
}

} // namespace vantor
