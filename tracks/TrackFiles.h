#pragma once
// Saving the current track to the tracks folder, listing that folder and loading a track back,
// with the state of the Save and Load popups.
#include "base/FileSystem.h"
#include "tracks/TrackModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantor {

inline constexpr const char* kTracksFolder = "scripts\\Vantor\\Tracks";
inline constexpr std::size_t kTrackPathCapacity = 100; // 99 characters and the terminator

inline constexpr char kMessageEnterFileName[] = "Enter the file name";
inline constexpr char kMessageUnableToSave[] = "Unable to save";
inline constexpr char kMessageChooseFile[] = "Choose a file to load";
inline constexpr char kMessageUnableToLoad[] = "Unable to load";
inline constexpr char kMessageFileExists[] = "File exists, press Save again to overwrite";

struct TrackFileState {
    std::vector<std::string> trackFileNames; // the tracks folder at the last LOAD press
    std::int32_t selectedFile = -1;
    char saveFileName[64] = {};
    const char* fileStatusMessage = nullptr; // one of the messages above; shared by both popups
    std::string overwriteAsked; // the name whose existing file the last Save press asked about
    bool savePopupOpen = false;
    bool loadPopupOpen = false;
};

// Writes the current track to "scripts\Vantor\Tracks\<saveFileName>.bin" and renames the track.
// False, with nothing changed, when there is no current track, the name is not a plain file name
// or its path does not fit, or the file cannot be written whole.
bool SaveCurrentTrack(TrackManager& tracks, TrackFileState& files, FileSystem& fs);

void RefreshTrackFileList(TrackFileState& files, FileSystem& fs);

// Reads the listed file at selectedFile into a new current track named after the file. False,
// with no track added, when no listed file is chosen, its path does not fit, it cannot be
// opened or it does not hold a whole header. A playing track is stopped first.
bool LoadTrackFile(TrackManager& tracks, TrackFileState& files, FileSystem& fs, FreeCamera& camera);

// The button actions around them: SAVE and LOAD of the Tracks tab, then the popups' own buttons.
// Saving over an existing file asks first: the press that finds the file only says so, a second
// press with the same name overwrites it.
void OpenSaveTrackPopup(TrackFileState& files, const TrackManager& tracks);
void OpenLoadTrackPopup(TrackFileState& files, FileSystem& fs);
void SaveTrackClicked(TrackManager& tracks, TrackFileState& files, FileSystem& fs);
void LoadTrackClicked(TrackManager& tracks, TrackFileState& files, FileSystem& fs,
                      FreeCamera& camera);

} // namespace vantor
