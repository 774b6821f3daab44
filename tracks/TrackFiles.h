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
inline constexpr char kMessageTooLarge[] = "Too large to load";
inline constexpr char kMessageFileEndsEarly[] = "File ends early";

// The most nodes a load takes: a file whose size implies more is refused before it is read. Far
// beyond any track a player records, and within what a 32-bit game can hold beside itself.
inline constexpr std::uint64_t kMaxLoadedTrackNodes = std::uint64_t{1} << 20;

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

// Lists the tracks folder: the entries that are plain file names, without the temporary files
// an interrupted save left behind.
void RefreshTrackFileList(TrackFileState& files, FileSystem& fs);

enum class TrackLoadResult {
    Loaded,
    EndsEarly, // loaded: the nodes whose records the file holds whole, fewer than it promises
    TooLarge,  // refused unread: its size implies more than kMaxLoadedTrackNodes nodes
    Failed,    // nothing chosen, a name or path that is not the folder's, not opened, no whole
               // header, or no memory for the nodes
};

inline bool IsLoaded(TrackLoadResult r) {
    return r == TrackLoadResult::Loaded || r == TrackLoadResult::EndsEarly;
}

// Reads the listed file at selectedFile into a new current track named after the file; a track
// is added only when it loaded. A playing track is stopped first.
TrackLoadResult LoadTrackFile(TrackManager& tracks, TrackFileState& files, FileSystem& fs,
                              FreeCamera& camera);

// The button actions around them: SAVE and LOAD of the Tracks tab, then the popups' own buttons.
// Saving over an existing file asks first: the press that finds the file only says so, a second
// press with the same name overwrites it. A load of a file that ends early keeps the popup open
// to say so.
void OpenSaveTrackPopup(TrackFileState& files, const TrackManager& tracks);
void OpenLoadTrackPopup(TrackFileState& files, FileSystem& fs);
void SaveTrackClicked(TrackManager& tracks, TrackFileState& files, FileSystem& fs);
void LoadTrackClicked(TrackManager& tracks, TrackFileState& files, FileSystem& fs,
                      FreeCamera& camera);

} // namespace vantor
