#pragma once
// What must hold for any input of the three readers fed from outside: the settings file, track
// files and the track tool's JSON. Each check runs the reader (and what follows it) on one input
// and returns the property the input breaks, empty when it breaks none. The libFuzzer targets
// run them on generated inputs; the unit tests replay the committed inputs through them.
#include <string>
#include <string_view>

namespace vantor::fuzz {

// Settings text: every stored value reads as an integer the way strtol reads it; the document
// printed as text parses back to itself; the settings read from it give a usable UI scale.
std::string CheckSettingsText(std::string_view text);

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
