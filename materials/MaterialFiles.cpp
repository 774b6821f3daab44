/*
 * Turns the selected game record into the fixed-size material file and writes it through the file
 * system. EncodeMaterialFile fills a zeroed array front to back with a Writer cursor.
 * SaveSelectedMaterial reads the record, checks its name as a file name, builds the path, replaces
 * the file and records the outcome in saveFailed.
 */
#include "materials/MaterialFiles.h"

#include "base/ByteOrder.h"
#include "base/FileNames.h"
#include "base/HostMemory.h"

#include <array>
#include <cstring>

namespace vantor {

namespace {

using MaterialFileBytes = std::array<std::uint8_t, kMaterialFileSize>;

// Appends words and raw bytes at a running offset into the array; the static_assert below is what
// ties the total of the writes to the array's size.
class Writer {
public:
    explicit Writer(MaterialFileBytes& out) : out_(out) {}
    void u32(std::uint32_t v) {
        PutU32(out_.data() + at_, v);
        at_ += 4;
    }
    void f32(const float& v) {
        PutF32(out_.data() + at_, v);
        at_ += 4;
    }
    void bytes(const void* p, std::size_t n) {
        std::memcpy(out_.data() + at_, p, n);
        at_ += n;
    }

private:
    MaterialFileBytes& out_;
    std::size_t at_ = 0;
};

// Head and fixed words, key, name, parameters.
static_assert(7 * 4 + sizeof CarMaterial::name + 4 * kMaterialParameterCount == kMaterialFileSize);

MaterialFileBytes EncodeMaterialFile(const CarMaterial& m) {
    MaterialFileBytes out{};
    Writer w(out);
    w.u32(kMaterialFileId);
    // The length word counts the bytes after the identifier and itself: 244 - 8 = 236.
    w.u32(kMaterialFileSize - 8);
    // The game's link and reserved words are not saved; these fixed words take their place.
    w.u32(0);
    w.u32(3);
    w.u32(3);
    w.u32(m.key);
    w.u32(3);
    w.bytes(m.name, sizeof m.name);
    // The parameters in record order; the record's last two words are not saved.
    float parameters[kMaterialParameterCount];
    // Taken with memcpy from the record's bytes at kMaterialParameterOffset; with a 64-byte name,
    // 28 + 64 + 4 x 38 = 244, so there are 38 floats.
    std::memcpy(parameters, reinterpret_cast<const unsigned char*>(&m) + kMaterialParameterOffset,
                sizeof parameters);
    for (const float f : parameters)
        w.f32(f);
    return out;
}

} // namespace

bool SaveSelectedMaterial(MaterialEditorState& editor, FileSystem& fs) {
    if (!editor.selected)
        return false;
    // One copy of the record, so the name checked and the bytes written come from the same read.
    const CarMaterial material = HostRead<CarMaterial>(editor.selected);
    const std::string_view name = MaterialName(material);
    char path[kMaterialPathCapacity];
    // saved stays false, and nothing is written, when the name is not a plain file name or the
    // path cannot be formed.
    bool saved = IsPlainFileName(name) && FormFilePath(path, kMaterialsFolder, name, ".bin");
    if (saved) {
        const MaterialFileBytes bytes = EncodeMaterialFile(material);
        saved = fs.replaceFile(path, bytes.data(), bytes.size());
    }
    // Set on every save of a selection, success or not, so an earlier failure does not linger.
    editor.saveFailed = !saved;
    return saved;
}

} // namespace vantor
