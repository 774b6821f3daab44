#pragma once
// What the stand-in looks up in a loaded module's image.
#include <cstddef>
#include <cstdint>

namespace vantor::standin {

struct ImageRange {
    std::uint32_t begin = 0, end = 0;
    bool contains(std::uint32_t a) const { return a >= begin && a < end; }
};

ImageRange ModuleRange(void* module);

// Replaces the module's import of `function` from `dll` with `replacement`.
bool ReplaceImport(void* module, const char* dll, const char* function, void* replacement);

// Whether the bytes occur in one of the module's writable sections.
bool WritableSectionsContain(void* module, const void* bytes, std::size_t size);

// Where the 5-byte relative jump or call at `at` leads; 0 when `at` holds neither.
std::uint32_t RelativeTarget(std::uint32_t at);

} // namespace vantor::standin
