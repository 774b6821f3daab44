#pragma once
// Writing one key of an INI file the way the Windows profile functions do, for the tests' fake
// platform: the key's line is replaced, a missing key is added at the end of its section and a
// missing section at the end of the file. Everything else in the file stays as it was.
#include "base/FileSystem.h"

#include <string_view>

namespace vantor::test {

// Sections and keys match without regard to case; the first matching section is used.
// Returns false when the file cannot be written (it is then unchanged).
bool WriteProfileStringToFile(FileSystem& fs, std::string_view section, std::string_view key,
                              std::string_view value, const char* path);

} // namespace vantor::test
