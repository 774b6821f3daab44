#pragma once
// The overlay's layout file (where the tool's windows were last placed), read and written by the
// tool rather than by Dear ImGui. Dear ImGui keeps every window it ever saw and looks entries up
// one by one, so a file grown large (by other programs, or by a build that kept foreign windows)
// would hold the game for seconds at each start and device reset; here only the tool's own
// windows' entries, from a bounded file, reach it.
#include "base/FileSystem.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace vantor {

// The most of the layout file read: the tool's few entries take well under a kilobyte.
inline constexpr std::size_t kMaxLayoutFileSize = std::size_t{64} << 10;

// The "[Window][name]" entries of text whose name is one of windows, the first of each, with
// their lines; every other entry is left out.
std::string ToolWindowEntries(std::string_view text, std::span<const char* const> windows);

// Gives the current context the tool's windows' entries from the file at path, before its first
// frame. A file that cannot be read, is larger than kMaxLayoutFileSize or holds anything else is
// not taken as it is: the context starts from what is usable (the default layout when nothing
// is) and the file is replaced at the next save.
void LoadLayout(FileSystem& fs, const char* path, std::span<const char* const> windows);

// Writes the current context's entries of the tool's windows to path (write-then-rename) when
// Dear ImGui asks for a save, or, as the context ends, when a change waits to be saved. False when
// the file could not be written: the old one stays whole and the save is asked for again.
bool SaveLayout(FileSystem& fs, const char* path, std::span<const char* const> windows,
                bool contextEnding);

// Before the window's first Begin in this context: a place saved for another screen, or one the
// window could be dragged to, may leave too little of it on this display to be seen or grabbed.
// When less of it would be on screen than its banner (width x bannerHeight), it goes back to the
// default place. Nothing once the window exists.
void KeepWindowOnScreen(const char* window, float width, float height, float bannerHeight);

} // namespace vantor
