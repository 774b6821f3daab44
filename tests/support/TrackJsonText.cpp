/*
 * Captures the track tool's JSON output as a string: the tool writes to a temporary FILE, and the
 * bytes are read back.
 */
#include "tests/support/TrackJsonText.h"

#include "tools/vantor-track/TrackJson.h"

#include <cstdio>
#include <cstdlib>

namespace vantor::test {

namespace {

bool WriteJson(const CameraTrack& track, std::FILE* file) {
    tool::TextOutput out(file);
    tool::WriteTrackJson(track, out);
    // finish reports whether all the output was written. On false the caller discards the text.
    return out.finish();
}

} // namespace

std::string TrackJsonText(const CameraTrack& track) {
    std::string text;
#ifdef _WIN32
    std::FILE* file = std::tmpfile();
    if (!file)
        return text;
    if (WriteJson(track, file)) {
        // After writing, the file position is at the end, so ftell gives the length. The second
        // resize trims the string to what fread actually returned.
        text.resize(static_cast<std::size_t>(std::ftell(file)));
        std::rewind(file);
        text.resize(std::fread(text.data(), 1, text.size(), file));
    }
    std::fclose(file);
#else
    // In memory: the fuzz targets write JSON for every input.
    char* data = nullptr;
    std::size_t size = 0;
    // open_memstream sets data and size when the stream is closed, so they are read only after
    // fclose. The buffer is freed whether or not the write succeeded.
    std::FILE* file = open_memstream(&data, &size);
    if (!file)
        return text;
    const bool written = WriteJson(track, file);
    std::fclose(file);
    if (written)
        text.assign(data, size);
    std::free(data);
#endif
    return text;
}

} // namespace vantor::test
