/*
 * Checks the JSON track reader on one fuzz input and returns an empty string when every check
 * passes, otherwise a message naming the first one that failed. The text is read twice, once in
 * the normal block size and once in small blocks, and both reads must agree on success, error text
 * and encoded track. A refused text only needs a non-empty error. An accepted one is encoded,
 * decoded back exactly, turned into JSON equal to the first track's JSON, and that JSON must read
 * again to the same bytes.
 */
#include "fuzz/FuzzChecks.h"

#include "tests/support/MemoryFileSystem.h"
#include "tests/support/TrackJsonText.h"
#include "tools/vantor-track/TrackJson.h"
#include "tracks/TrackFileFormat.h"

namespace vantor::fuzz {

namespace {

struct JsonRead {
    bool ok = false;
    std::string error;
    CameraTrack track;
};

void Read(std::string_view text, std::size_t blockSize, JsonRead& r) {
    test::MemoryInputFile in(text);
    r.ok = tool::ReadTrackJson(in, r.track, r.error, blockSize);
}

} // namespace

std::string CheckTrackJson(std::string_view text) {
    JsonRead whole, blocks;
    Read(text, tool::kJsonBlockSize, whole);
    // The small block size, 1 + size % 13, lies in 1 to 13 and changes with the input: a 20-byte
    // text is read in blocks of 8.
    Read(text, 1 + text.size() % 13, blocks);
    if (whole.ok != blocks.ok || whole.error != blocks.error)
        return "small blocks change the outcome: \"" + whole.error + "\" against \"" +
               blocks.error + "\"";
    // A refusal with a message passes here and skips the round trip below.
    if (!whole.ok)
        return whole.error.empty() ? "a refused text names no fault" : std::string();
    const std::vector<std::uint8_t> file = EncodeTrack(whole.track);
    // The two tracks are compared through their encoded bytes.
    if (EncodeTrack(blocks.track) != file)
        return "small blocks change the track";

    // The file reads back whole and converts to the JSON of the track read from the text.
    CameraTrack back;
    test::MemoryInputFile in(
        std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
    if (!DecodeTrack(in, back).exact())
        return "the file written does not read back whole";
    const std::string json = test::TrackJsonText(back);
    if (json.empty() || json != test::TrackJsonText(whole.track))
        return "the file read back converts to other JSON";
    JsonRead again;
    Read(json, tool::kJsonBlockSize, again);
    if (!again.ok || EncodeTrack(again.track) != file)
        return "the JSON written is not read back to the same file: " + again.error;
    return {};
}

} // namespace vantor::fuzz
