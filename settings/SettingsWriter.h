#pragma once
// Writing one key back to the settings file the way the reader reads it, and through the file
// system's write-then-rename, so that a failed write (a full disk, a locked file) leaves the old
// file whole.
#include "base/FileSystem.h"

#include <string_view>

namespace vantor {

// Sets key to value in the settings file at path. The key's line is the one the reader takes:
// in the section the reader's lookup finds (the first, in byte order, whose name matches section
// without regard to case), the first line of exactly that key; its value is replaced, and what
// else the line holds (a comment, a byte-order mark) stays. A missing key is added after the
// section's last key line, a missing section at the end of the file, a missing file is made.
// Everything else keeps its bytes, and a file in UTF-16 stays UTF-16. False, with the file as it
// was, when it is larger than the reader reads, is there but cannot be read, or cannot be
// written.
bool WriteSettingsKey(FileSystem& fs, const char* path, std::string_view section,
                      std::string_view key, std::string_view value);

// The same edit on the file's text (UTF-8).
std::string SetSettingsKey(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view value);

} // namespace vantor
