/*
 * Reads and writes the tagged entries that may follow a track file's node records.
 * ReadTrackEntries walks the entries from the current position to the end of the file, checks each
 * tag and length, reads the motion and focus entries into outputs the caller owns, and skips
 * unknown ones. Any damaged entry goes through Unreadable, which resets every output, so a failed
 * read keeps no partial options. It also reports whether the entries are exactly what a save
 * writes. EncodeTrackEntries builds only the motion entry, into a fixed 12-byte buffer.
 */
#include "tracks/TrackFileEntries.h"

#include "base/ByteOrder.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vantor {

namespace {

constexpr std::uint8_t kMotionTag[4] = {'M', 'O', 'T', 'N'};
// The payload length of a MOTN entry: one 32-bit word.
constexpr std::size_t kMotionSize = 4;

constexpr std::uint32_t kShortestRotationBit = 1;
constexpr std::uint32_t kEvenSpeedBit = 2;
constexpr std::uint32_t kEaseInOutBit = 4;
// Any bit outside this mask makes a motion entry unreadable.
constexpr std::uint32_t kMotionBits = kShortestRotationBit | kEvenSpeedBit | kEaseInOutBit;

bool IsTag(const std::uint8_t* tag) {
    return std::all_of(tag, tag + 4, [](std::uint8_t c) {
        // Lowercase letters and every other byte fail, so a tag of "motn" is rejected.
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Reads past an entry's payload; false when the file ends first.
bool Skip(InputFile& in, std::uint32_t length) {
    // The payload is discarded in chunks of at most 4096 bytes: a length of 10000 reads 4096, 4096
    // and 1808.
    std::uint8_t scratch[4096];
    while (length > 0) {
        const std::size_t want = std::min<std::size_t>(length, sizeof scratch);
        if (in.read(scratch, want) != want)
            return false;
        length -= static_cast<std::uint32_t>(want);
    }
    return true;
}

// The focus entry's payload, in pieces; false when the file ends first.
bool ReadFocus(InputFile& in, std::size_t nodeCount, std::vector<DofValues>& focus) {
    // Cleared so that focus values from before this read do not stay ahead of the file's values.
    focus.clear();
    focus.reserve(nodeCount); // no more than the nodes already read
    // Holds 200 records (4000 bytes), so 450 nodes are read as 200, 200 and 50.
    std::uint8_t block[kFocusNodeSize * 200];
    for (std::size_t left = nodeCount; left > 0;) {
        const std::size_t n = std::min(left, sizeof block / kFocusNodeSize);
        // A short read leaves focus partly filled; the caller's Unreadable path clears it.
        if (in.read(block, n * kFocusNodeSize) != n * kFocusNodeSize)
            return false;
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint8_t* p = block + k * kFocusNodeSize;
            DofValues& v = focus.emplace_back();
            GetF32(p + 0, v.targetDistance);
            GetF32(p + 4, v.focalDistance);
            GetF32(p + 8, v.depthOfField);
            GetF32(p + 12, v.falloff);
            GetF32(p + 16, v.maxIntensity);
        }
        left -= n;
    }
    return true;
}

// References to the reader's outputs, bundled so that each failure path can reset them in one
// call.
struct EntryTargets {
    MotionOptions& motion;
    bool& focusOn;
    std::vector<DofValues>& focus;
};

TrackEntriesRead Unreadable(const char* fault, const EntryTargets& to) {
    // Motion options already taken from an earlier whole entry are reset too, so nothing from a
    // damaged file is kept.
    to.motion = {};
    to.focusOn = false;
    to.focus.clear();
    TrackEntriesRead r;
    r.state = TrackEntriesRead::State::Unreadable;
    r.fault = fault;
    return r;
}

} // namespace

TrackEntriesRead ReadTrackEntries(InputFile& in, std::size_t nodeCount, MotionOptions& motion,
                                  bool& focusOn, std::vector<DofValues>& focus) {
    const EntryTargets to{motion, focusOn, focus};
    TrackEntriesRead r;
    std::int32_t entries = 0;
    bool motionSeen = false, focusSeen = false;
    bool inSaveOrder = true; // the motion options, when given, before the focus values
    for (;;) {
        std::uint8_t header[kTrackEntryHeaderSize];
        const std::size_t got = in.read(header, sizeof header);
        // Zero bytes at an entry boundary is the clean end of the entries.
        if (got == 0)
            break;
        if (got < sizeof header)
            return Unreadable("the file ends inside an entry's tag and length", to);
        if (!IsTag(header))
            return Unreadable("an entry's tag is not four letters or digits", to);
        const std::uint32_t length = GetU32(header + 4);
        // Counts every entry, skipped ones included, to tell Read from None after the loop.
        ++entries;
        if (std::memcmp(header, kFocusTag, 4) == 0) {
            if (focusSeen)
                return Unreadable("the focus values are given twice", to);
            // The length must match the nodes actually read: 3 nodes need 60 bytes, and 0 nodes
            // need 0.
            if (length != nodeCount * kFocusNodeSize)
                return Unreadable("the focus values are not 20 bytes for each node", to);
            if (!ReadFocus(in, nodeCount, focus))
                return Unreadable("an entry runs past the end of the file", to);
            focusSeen = true;
            // Set even for an empty entry; with no FOCS entry at all, focusOn and focus stay as
            // the caller passed them.
            focusOn = true;
            continue;
        }
        if (std::memcmp(header, kMotionTag, 4) != 0) {
            if (!Skip(in, length))
                return Unreadable("an entry runs past the end of the file", to);
            // Unknown tags are passed over and counted, which rules out asSaved.
            ++r.skipped;
            continue;
        }
        if (motionSeen)
            return Unreadable("the motion options are given twice", to);
        if (length != kMotionSize)
            return Unreadable("the motion options are not 4 bytes long", to);
        std::uint8_t payload[kMotionSize];
        if (in.read(payload, sizeof payload) != sizeof payload)
            return Unreadable("an entry runs past the end of the file", to);
        const std::uint32_t bits = GetU32(payload);
        if ((bits & ~kMotionBits) != 0)
            return Unreadable("the motion options hold an option not known here", to);
        motionSeen = true;
        // A motion entry after a focus entry marks the order as not the one a save writes.
        inSaveOrder = !focusSeen;
        motion.shortestRotation = (bits & kShortestRotationBit) != 0;
        motion.evenSpeed = (bits & kEvenSpeedBit) != 0;
        motion.easeInOut = (bits & kEaseInOutBit) != 0;
    }
    // State stays None when the file holds no entries at all.
    if (entries > 0) {
        r.state = TrackEntriesRead::State::Read;
        // A save writes the motion options only when one is on.
        r.asSaved = r.skipped == 0 && inSaveOrder && (!motionSeen || motion.any());
    }
    return r;
}

std::size_t EncodeTrackEntries(const MotionOptions& motion,
                               std::uint8_t (&out)[kMaxTrackEntriesSize]) {
    // Nothing is written with every option off, which keeps the plain format's bytes.
    if (!motion.any())
        return 0;
    std::memcpy(out, kMotionTag, 4);
    PutU32(out + 4, kMotionSize);
    PutU32(out + 8, (motion.shortestRotation ? kShortestRotationBit : 0) |
                        (motion.evenSpeed ? kEvenSpeedBit : 0) |
                        (motion.easeInOut ? kEaseInOutBit : 0));
    // When written, the entry is always 12 bytes; with shortest rotation and ease in and out on,
    // the word is 1 | 4 = 5.
    return kTrackEntryHeaderSize + kMotionSize;
}

} // namespace vantor
