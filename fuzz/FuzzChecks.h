#pragma once
// What must hold for any input of the three readers fed from outside: the settings file, track
// files and the track tool's JSON. Each check runs the reader (and what follows it) on one input
// and returns the property the input breaks, empty when it breaks none. The libFuzzer targets
// run them on generated inputs; the unit tests replay the committed inputs through them.
#include <string>
#include <string_view>

namespace vantor::fuzz {

// Settings file bytes, read as the file beside the library: every stored value reads as an
// integer the way strtol reads it; the document printed as text, in UTF-8 or in UTF-16 either way
// round, reads back as itself; a file in UTF-16 reads as UTF-8 throughout; a key written back to
// it is read as written, and nothing else read changes; the settings read from it give speeds
// within their range and a usable UI scale.
std::string CheckSettingsText(std::string_view bytes);

// Track file bytes, loaded from the tracks folder: a track exactly when there is a whole header,
// with every whole record the count promises and the motion options of whole entries after them;
// saving it writes those records and options back bit for bit; a file that is exactly a saved
// track converts to JSON and back to the same bytes; playing it never gives the host a view,
// field of view or game speed that is not finite.
std::string CheckTrackFile(std::string_view bytes);

// Track JSON text: where the reader's blocks end changes nothing; a text it accepts writes a
// file that reads back whole and converts to the same JSON as the track read from the text.
std::string CheckTrackJson(std::string_view text);

} // namespace vantor::fuzz
