#include "tracks/TrackFileFormat.h"

#include "base/ByteOrder.h"
#include "tracks/TrackFocus.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace vantor {

namespace {

constexpr std::size_t kBlockNodes = (std::size_t{1} << 20) / kTrackNodeSize;
constexpr std::size_t kReserveNodes = std::size_t{1} << 20;

// Field by field rather than through NodeFloats: a loop over pointers is not unrolled, and
// this runs once per node of a loaded or saved track.
void EncodeNode(std::uint8_t* p, const CameraNode& n) {
    PutI32(p + 0, n.number);
    PutF32(p + 4, n.position.x);
    PutF32(p + 8, n.position.y);
    PutF32(p + 12, n.position.z);
    PutF32(p + 16, n.orientation.x);
    PutF32(p + 20, n.orientation.y);
    PutF32(p + 24, n.orientation.z);
    PutF32(p + 28, n.orientation.w);
    PutF32(p + 32, n.fieldOfView);
    PutF32(p + 36, n.time);
    PutF32(p + 40, n.speed);
    PutU32(p + 44, 0);
}

// Makes the node in its fresh record; what the file does not hold keeps a node's initial value.
void DecodeNode(const std::uint8_t* p, CameraNode* record) {
    CameraNode& n = *new (record) CameraNode();
    n.number = GetI32(p + 0);
    GetF32(p + 4, n.position.x);
    GetF32(p + 8, n.position.y);
    GetF32(p + 12, n.position.z);
    GetF32(p + 16, n.orientation.x);
    GetF32(p + 20, n.orientation.y);
    GetF32(p + 24, n.orientation.z);
    GetF32(p + 28, n.orientation.w);
    GetF32(p + 32, n.fieldOfView);
    GetF32(p + 36, n.time);
    GetF32(p + 40, n.speed);
}

// The focus entry, through the writer's block of blockSize bytes (room for a header and a
// node's record at least).
bool WriteFocus(const CameraTrack& track, std::uint8_t* block, std::size_t blockSize,
                OutputFile& out) {
    std::uint8_t* const end = block + blockSize;
    std::memcpy(block, kFocusTag, 4);
    PutU32(block + 4, static_cast<std::uint32_t>(track.focus.size() * kFocusNodeSize));
    std::uint8_t* p = block + kTrackEntryHeaderSize;
    for (const DofValues& v : track.focus) {
        if (static_cast<std::size_t>(end - p) < kFocusNodeSize) {
            if (!out.write(block, static_cast<std::size_t>(p - block)))
                return false;
            p = block;
        }
        PutF32(p + 0, v.targetDistance);
        PutF32(p + 4, v.focalDistance);
        PutF32(p + 8, v.depthOfField);
        PutF32(p + 12, v.falloff);
        PutF32(p + 16, v.maxIntensity);
        p += kFocusNodeSize;
    }
    return out.write(block, static_cast<std::size_t>(p - block));
}

} // namespace

bool WriteTrack(const CameraTrack& track, OutputFile& out) {
    const std::size_t nodes = track.nodes.size();
    const std::size_t size = kTrackHeaderSize + std::min(nodes, kBlockNodes) * kTrackNodeSize;
    const std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[size]);
    std::uint8_t* const begin = block.get();
    std::uint8_t* const end = begin + size;
    PutI32(begin, static_cast<std::int32_t>(nodes));
    PutI32(begin + 4, track.mode);
    std::uint8_t* p = begin + kTrackHeaderSize;
    for (const CameraNode* node : track.nodes) {
        if (static_cast<std::size_t>(end - p) < kTrackNodeSize) {
            if (!out.write(begin, static_cast<std::size_t>(p - begin)))
                return false;
            p = begin;
        }
        EncodeNode(p, *node);
        p += kTrackNodeSize;
    }
    std::uint8_t entries[kMaxTrackEntriesSize];
    const std::size_t entriesSize = EncodeTrackEntries(track.motion, entries);
    if (!out.write(begin, static_cast<std::size_t>(p - begin)) ||
        (entriesSize != 0 && !out.write(entries, entriesSize)))
        return false;
    return !CarriesFocus(track) || WriteFocus(track, block.get(), size, out);
}

std::vector<std::uint8_t> EncodeTrack(const CameraTrack& track) {
    class Gathered final : public OutputFile {
    public:
        bool write(const void* data, std::size_t size) override {
            const auto* p = static_cast<const std::uint8_t*>(data);
            bytes.insert(bytes.end(), p, p + size);
            return true;
        }
        std::vector<std::uint8_t> bytes;
    } out;
    WriteTrack(track, out);
    return std::move(out.bytes);
}

TrackReadReport DecodeTrack(InputFile& in, CameraTrack& track) {
    TrackReadReport report;
    std::uint8_t header[kTrackHeaderSize];
    if (in.read(header, sizeof header) != sizeof header)
        return report;
    report.headerRead = true;
    report.count = GetI32(header);
    track.mode = GetI32(header + 4);

    // Records are read in blocks of about 1 MiB, whatever the count says; a node exists only once
    // its whole record has been read.
    std::int32_t left = std::max(report.count, 0);
    const std::size_t blockNodes =
        std::min<std::size_t>(static_cast<std::size_t>(left), kBlockNodes);
    const std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[blockNodes * kTrackNodeSize]);
    // Room for the references up to a bound, so a lying count costs at most that much (and
    // room never used is never touched).
    track.nodes.reserve(track.nodes.size() +
                        std::min<std::size_t>(static_cast<std::size_t>(left), kReserveNodes));
    while (left > 0) {
        const std::size_t want = std::min<std::size_t>(static_cast<std::size_t>(left), blockNodes);
        const std::size_t got = in.read(block.get(), want * kTrackNodeSize);
        const std::size_t whole = got / kTrackNodeSize;
        const std::uint8_t* const records = block.get();
        track.nodes.appendMany(whole, [records](CameraNode* record, std::size_t k) {
            DecodeNode(records + k * kTrackNodeSize, record);
        });
        report.nodesRead += static_cast<std::int32_t>(whole);
        left -= static_cast<std::int32_t>(whole);
        if (whole < want)
            return report; // the file ends early
    }
    report.entries = ReadTrackEntries(in, static_cast<std::size_t>(report.nodesRead), track.motion,
                                      track.focusOn, track.focus);
    track.motionUnreadable = report.entries.state == TrackEntriesRead::State::Unreadable;
    return report;
}

} // namespace vantor
