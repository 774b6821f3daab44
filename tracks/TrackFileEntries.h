#pragma once
// What a track file may hold after its last node record: tagged entries, each
//
//   offset 0  4 bytes  tag, four characters from A-Z and 0-9
//   offset 4  4 bytes  length L of the payload, unsigned little-endian
//   offset 8  L bytes  payload
//
// one after another up to the end of the file. A reader that follows the node count never reads
// them, so older readers load the nodes of a newer file unchanged. A reader skips an entry whose
// tag it does not know; later kinds of entries (per-node values, say) come under tags of their
// own. Known here:
//
//   "MOTN"  L = 4: the track's motion options as bits of a 32-bit word: 1 shortest rotation,
//           2 even speed, 4 ease in and out; the other bits are 0.
//   "FOCS"  L = 20 N for N nodes: each node's five depth-of-field values in node order, each
//           node's as five little-endian 32-bit floats (target distance, focal distance, depth
//           of field, falloff, maximum intensity). Its presence switches the track's focus
//           values on (N = 0 included).
//
// A save writes "MOTN" only when an option is on and then "FOCS" only when the track carries
// focus values, so a track with neither keeps the bytes of the plain format. Entries that cannot
// be read (a tag of other characters, an entry cut off by the end of the file, a "MOTN" of another
// length, with other bits or given twice, a "FOCS" of another length than its nodes need or given
// twice) leave the options and the focus values off and say why; the nodes before them stand.
#include "base/FileSystem.h"
#include "camera/DofOverride.h"
#include "tracks/TrackMotion.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantor {

inline constexpr std::size_t kTrackEntryHeaderSize = 8;
// Every entry a save can write, at most.
inline constexpr std::size_t kMaxTrackEntriesSize = kTrackEntryHeaderSize + 4;

// What a reader found after the records.
struct TrackEntriesRead {
    enum class State {
        None,       // nothing: the plain format
        Read,       // entries, every one whole; the options and focus values are the file's
        Unreadable, // a damaged entry: the options and the focus values are off
    };
    State state = State::None;
    const char* fault = nullptr; // Unreadable: what is wrong, in words
    std::int32_t skipped = 0;    // entries whose tags are not known here
    bool asSaved = false;        // Read: exactly what a save writes for what was read
};

inline constexpr char kFocusTag[4] = {'F', 'O', 'C', 'S'};
inline constexpr std::size_t kFocusNodeSize = 20;

// Reads entries up to the end of the file of a track of nodeCount nodes into motion and the focus
// values (focusOn and one entry per node); all are left off unless the entries are all whole.
TrackEntriesRead ReadTrackEntries(InputFile& in, std::size_t nodeCount, MotionOptions& motion,
                                  bool& focusOn, std::vector<DofValues>& focus);

// The motion entry a save writes after the records into out; its size, 0 with every option off.
// The focus entry, of a size that follows the node count, is written by the track writer.
std::size_t EncodeTrackEntries(const MotionOptions& motion,
                               std::uint8_t (&out)[kMaxTrackEntriesSize]);

} // namespace vantor
