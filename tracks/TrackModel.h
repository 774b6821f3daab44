#pragma once
// Camera tracks: named lists of keyframes, owned by one track manager, with their editing and
// playback operations.
#include "base/Shared.h"
#include "camera/CameraMath.h"
#include "camera/DofOverride.h"
#include "camera/PlaybackPose.h"
#include "tracks/CameraNode.h"
#include "tracks/NodeList.h"
#include "tracks/TrackMotion.h"
#include "tracks/TrackTimeline.h"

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

// A revision no track has had before in this process: a track and its edits are told apart by
// it, also from a track that once stood at the same address.
std::uint32_t NextTrackRevision();

struct CameraTrack {
    NodeList nodes;
    float elapsed = 0.0f;
    std::int32_t segment = 0;
    TrackManager* owner = nullptr;
    std::int32_t mode = -1; // CameraMode of the nodes; -1 until the first node
    std::string name;
    std::int32_t nodeCounter = 0;
    MotionOptions motion;          // saved with the track; a change is an edit (MarkEdited)
    bool motionUnreadable = false; // its file held options that could not be read (left off)
    // Depth of field on the nodes (TrackFocus.h): while focusOn, focus holds one entry per node,
    // in node order, kept in step by the editing operations; an edit (MarkEdited).
    bool focusOn = false;
    std::vector<DofValues> focus;
    std::uint32_t revision = NextTrackRevision(); // a new one after each edit (MarkEdited)
    TrackTiming timing;                           // see TimeTrack
    MotionTable motionTable;                      // derived with the timing, for the frames
};

// After any change to a track's nodes (their count, order, poses, times or speeds), so that what
// the timeline and the path derive from them is derived again.
inline void MarkEdited(CameraTrack& track) {
    track.revision = NextTrackRevision();
}

// Whether a stored track mode is one the free camera has (a loaded file may hold any value).
bool IsCameraMode(std::int32_t mode);

// Whether nodes recorded in the camera's mode belong on the track: it has none yet or that mode.
bool TrackFitsMode(const CameraTrack& track, CameraMode mode);

// Whether every value a node stores is a finite number (a loaded file may hold any bits).
bool HoldsFiniteValues(const CameraNode& node);

PlayRefusal CheckPlayable(const CameraTrack& track);

// The pose the camera hook shows for a frame (position, orientation, their matrix, field of
// view) and the game speed given with it; the pose carries no focus values.
void ShowPose(PlaybackPose& pose, const CameraNode& frame);

// Each node's start time: 0 for the first, then the running float sum of the times of the nodes
// after it. Playback, the timeline and the path all read these.
void DeriveStartTimes(CameraTrack& track);

// Where a track stands at one value of its clock.
struct TrackPoint {
    CameraNode frame;         // the pose, field of view and game speed; number, time and start 0
    std::int32_t segment = 0; // the segment the clock is in, by the index of its first node
    bool ended = false;       // the clock is past the last node: frame holds that node's values
    bool hasFocus = false;    // the track carries focus values: focus is theirs at this point
    DofValues focus;
};

// ShowPose with the point's frame, and its focus values when it has them.
void ShowPoint(PlaybackPose& pose, const TrackPoint& point);
// Node k of the track as a point: its values and, when the track carries them, its focus.
TrackPoint NodePoint(const CameraTrack& track, std::size_t k);
// Whether the frame and the focus values it has are all finite.
bool HoldsFiniteValues(const TrackPoint& point);

// The one evaluation of a track: the pose and game speed at clock value `elapsed`, the search
// for the segment resuming at fromSegment and moving forward only. It moves as the motion
// options of the track's motionTable say (derived with the timing, TimeTrack or RetimeTrack), or
// plainly while that table was built for fewer nodes than the track has. Needs at least two
// nodes, the start times derived, and fromSegment in [0, n - 2] with every segment before it
// passed (elapsed beyond its end), which a clock that never runs backwards keeps true; from
// segment 0 any clock value is found as a playback that ran to it finds it.
TrackPoint EvaluateTrack(const CameraTrack& track, float elapsed, std::int32_t fromSegment);

// The track's timing at its current revision: start times derived, the track checked and the
// table its motion options need built again only after an edit, so a long track costs nothing
// per frame.
const TrackTiming& TimeTrack(CameraTrack& track);
// The same, derived whatever the revision (play does this).
const TrackTiming& RetimeTrack(CameraTrack& track);

struct TrackManager {
    std::vector<std::unique_ptr<CameraTrack>> tracks;
    Shared<bool> playing = false; // also read by the hotkey handling on the window thread
    PlaybackPose playbackPose;
    std::int32_t currentTrack = -1;
    std::int32_t selectedNode = -1;    // in the current track's nodes; may be stale
    std::int32_t trackNameCounter = 0; // number of the next default name; only grows
    TrackTimeline timeline;

    // Starts, as the tool does, with one empty current track named Track 0.
    TrackManager() { addTrack(); }
    // Tracks point back at their manager.
    TrackManager(const TrackManager&) = delete;
    TrackManager& operator=(const TrackManager&) = delete;

    // The pose the camera shows: playbackPose while a track plays or the timeline is held, else
    // none.
    const PlaybackPose* playingPose() const {
        return playing || timeline.held ? &playbackPose : nullptr;
    }

    CameraTrack* currentTrackRef();
    const CameraTrack* currentTrackRef() const;

    // Editing (TrackEditing.cpp).
    void addTrack();
    // Takes a track in at the end of the list and makes it current.
    CameraTrack& appendTrack(std::unique_ptr<CameraTrack> track);
    // Stops playback first when a track plays: it is always the current one.
    void removeCurrentTrack(FreeCamera& camera);
    // Records only while the camera is enabled and no track plays. Into a track that carries
    // focus values the node takes dof's values while the override is on, else those of the node
    // before it (dof's for a first node).
    void addNode(const FreeCamera& camera, bool cameraEnabled, const DofOverride& dof = {});
    void removeSelectedNode();
    void moveSelectedNodeUp();
    void moveSelectedNodeDown();
    // The pose, and dof's values when the track carries focus values and the override is on.
    void updateSelectedNode(const FreeCamera& camera, const DofOverride& dof = {});
    // Puts the camera at the selected node, unless the node holds a value that is not finite.
    void previewSelectedNode(FreeCamera& camera) const;

    // Playback (TrackPlayback.cpp). Starts nothing on a track CheckPlayable refuses.
    void play(FreeCamera& camera, PlaybackFlags flags);
    void stop(FreeCamera& camera);
    // One frame of the track: needs at least two nodes, a segment below the last node and the
    // start times derived by play.
    TrackPoint stepPlayback(CameraTrack& track, float frameTime, FreeCamera& camera,
                            PlaybackFlags flags);
    TrackPoint stepPlaybackTo(CameraTrack& track, float clock, FreeCamera& camera,
                              PlaybackFlags flags);
    // The frame driver's step: stepPlayback on the current track, the result stored in
    // playbackPose. The caller writes the returned speed into the host. A frame whose values
    // are not all finite (finite nodes can interpolate past the float range) shows the pose and
    // speed of playbackPose again. Nothing when no track plays; playback is stopped instead when
    // the current track can no longer be played.
    std::optional<CameraNode> advancePlayback(float frameTime, FreeCamera& camera,
                                              PlaybackFlags flags);
    // The same step with the clock set rather than advanced: a take rendered in fixed steps
    // (tracks/FixedStep.h) sets frame k's clock, k/fps, so it never drifts. The clock never runs
    // backwards.
    std::optional<CameraNode> advancePlaybackTo(float clock, FreeCamera& camera,
                                                PlaybackFlags flags);

    // The timeline (TrackTimeline.cpp); while a track plays it follows the clock.
    // Plays the current track from `time` (held to the track's length): its clock and segment set
    // as if it had played up to there, and that pose shown until the first step.
    void playFrom(float time, FreeCamera& camera, PlaybackFlags flags);
    // Holds the timeline at `time` (held to the track's length) for this frame: playbackPose
    // becomes the current track's pose there and is shown, in the track's mode, with the camera
    // on. The first frame of a drag puts aside the camera's mode, whether it was on, and
    // gameSpeed, the host's game speed then. False, and nothing done, while a track plays or when
    // the current track does not play.
    bool holdTimeline(float time, FreeCamera& camera, PlaybackFlags flags, float gameSpeed);
    // Once a frame, after the overlay: a drag not held this frame has ended. The camera's mode and
    // whether it was on are given back, and the game speed to give back is returned, unless a
    // track has started to play meanwhile (it has set them itself).
    std::optional<float> endTimelineFrame(FreeCamera& camera, PlaybackFlags flags);
};

} // namespace vantor
