#pragma once
// The bodies of the track popups the shell shows: Save and Load (the track files) and Remove track.
#include "base/FileSystem.h"
#include "camera/FreeCamera.h"
#include "tracks/TrackFiles.h"
#include "tracks/TrackModel.h"

namespace vantor {

// The name field and its Save button; a failure or the question before overwriting a file shows
// in red below.
void DrawSaveTrackPopup(TrackManager& tracks, TrackFileState& files, FileSystem& fs, float scale);

// The tracks folder as listed by the last LOAD press and its Load button; a failure shows in red.
void DrawLoadTrackPopup(TrackManager& tracks, TrackFileState& files, FileSystem& fs,
                        FreeCamera& camera, float scale);

// "Yes" removes the current track, "Cancel" only closes; both clear the open flag.
void DrawRemoveTrackPopup(TrackManager& tracks, FreeCamera& camera, bool& removeTrackPopupOpen,
                          float scale);

} // namespace vantor
