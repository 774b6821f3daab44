#pragma once
// Saving the selected material to the materials folder. Material files are written, never read.
#include "base/FileSystem.h"
#include "materials/CarMaterial.h"
#include "materials/MaterialEditor.h"

#include <cstddef>
#include <cstdint>

namespace vantor {

inline constexpr const char* kMaterialsFolder = "scripts\\Vantor\\Materials";
// The folder, a separator, a whole 64-byte name, ".bin" and the terminator fit.
inline constexpr std::size_t kMaterialPathCapacity = 100;

inline constexpr std::uint32_t kMaterialFileId = 0x00135200;
inline constexpr std::size_t kMaterialFileSize = 244;

// Writes the selected material, as the game holds it now, to
// "scripts\Vantor\Materials\<name>.bin", replacing an earlier file whole: identifier, length,
// fixed words, key, all 64 name bytes as they stand, the 38 parameters, little-endian.
// False, with nothing written, when nothing is selected, the name is not a plain file name or
// the file cannot be written whole. With a material selected, saveFailed tells the tab the
// outcome until the next save or another pick.
bool SaveSelectedMaterial(MaterialEditorState& editor, FileSystem& fs);

} // namespace vantor
