#pragma once
// The track file: little-endian, an 8-byte header (node count, mode) and one 48-byte record per
// node, then the tagged entries of TrackFileEntries.h when the track has options. Written field by
// field, never by dumping a struct.
#include "base/FileSystem.h"
#include "tracks/TrackFileEntries.h"
#include "tracks/TrackModel.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantor {

inline constexpr std::size_t kTrackHeaderSize = 8;
inline constexpr std::size_t kTrackNodeSize = 48;

// Writes the file's bytes for a track in blocks of about 1 MiB; the 4 padding bytes of each
// record are zero; the entries follow the records. False when a write fails.
bool WriteTrack(const CameraTrack& track, OutputFile& out);
// The same bytes in memory.
std::vector<std::uint8_t> EncodeTrack(const CameraTrack& track);

struct TrackReadReport {
    bool headerRead = false;    // both header fields were there
    std::int32_t count = 0;     // the node count the file states
    std::int32_t nodesRead = 0; // whole records read and appended
    TrackEntriesRead entries;   // what follows the records the count promises

    // Exactly the file a save writes: a count of 0 or more, as many records, and no entries or
    // the ones a save writes.
    bool exact() const {
        return headerRead && count >= 0 && nodesRead == count &&
               (entries.state == TrackEntriesRead::State::None || entries.asSaved);
    }
};

// Sets the track's mode from the file (any value is kept) and appends a node per whole record.
// Reading stops at the end of the file: a count beyond it allocates nothing, and the nodes read
// until then stay. A count of 0 or less reads no record. After the records the count promises,
// the entries give the track's motion options; when they are damaged the options stay off and
// the track's motionUnreadable is set.
TrackReadReport DecodeTrack(InputFile& in, CameraTrack& track);

} // namespace vantor
