/*
 * Reads the 32-bit PE headers of a module already loaded in memory. From them it finds the
 * module's address range, redirects one named import slot, searches writable sections for a byte
 * pattern, and decodes the target of a relative call or jump. All addresses are taken as 32-bit.
 */
#include "standin/ModuleInspect.h"

#include <windows.h>

#include <cstring>

namespace vantor::standin {

namespace {

const IMAGE_NT_HEADERS32* Headers(void* module) {
    const auto* base = static_cast<const std::uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    // e_lfanew is the offset of the NT headers from the module base.
    return reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
}

} // namespace

ImageRange ModuleRange(void* module) {
    if (!module)
        return {};
    const auto begin = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(module));
    // Half-open range; a base of 0x400000 and size 0x10000 give an end of 0x410000. A null module
    // gives an empty range.
    return {begin, begin + Headers(module)->OptionalHeader.SizeOfImage};
}

bool ReplaceImport(void* module, const char* dll, const char* function, void* replacement) {
    auto* base = static_cast<std::uint8_t*>(module);
    const auto& dir = Headers(module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name;
         ++d) {
        if (lstrcmpiA(reinterpret_cast<char*>(base + d->Name), dll) != 0)
            continue;
        // Names come from the lookup table when present, otherwise from the address table itself.
        const DWORD namesRva = d->OriginalFirstThunk ? d->OriginalFirstThunk : d->FirstThunk;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + namesRva);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + d->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            // Ordinal imports have no name to compare, so they are skipped.
            if (IMAGE_SNAP_BY_ORDINAL32(names->u1.Ordinal))
                continue;
            const auto* byName =
                reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0)
                continue;
            DWORD old = 0;
            // The slot is made writable only for the write, then its old protection is restored.
            if (!VirtualProtect(&slots->u1.Function, sizeof(DWORD), PAGE_READWRITE, &old))
                return false;
            slots->u1.Function = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(replacement));
            VirtualProtect(&slots->u1.Function, sizeof(DWORD), old, &old);
            // Only the first matching slot is replaced.
            return true;
        }
    }
    // False when the DLL or the function is not imported by name.
    return false;
}

bool WritableSectionsContain(void* module, const void* bytes, std::size_t size) {
    const auto* base = static_cast<const std::uint8_t*>(module);
    const IMAGE_NT_HEADERS32* nt = Headers(module);
    const IMAGE_SECTION_HEADER* s = IMAGE_FIRST_SECTION(nt);
    for (unsigned i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++s) {
        if (!(s->Characteristics & IMAGE_SCN_MEM_WRITE))
            continue;
        const std::uint8_t* p = base + s->VirtualAddress;
        const std::size_t n = s->Misc.VirtualSize;
        // Only offsets that are multiples of 4 from the section start are compared.
        for (std::size_t off = 0; off + size <= n; off += 4)
            if (std::memcmp(p + off, bytes, size) == 0)
                return true;
    }
    return false;
}

std::uint32_t RelativeTarget(std::uint32_t at) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(at));
    // Only E8 (call) and E9 (jmp) with a 32-bit displacement are decoded; anything else gives 0.
    if (p[0] != 0xE8 && p[0] != 0xE9)
        return 0;
    std::uint32_t rel = 0;
    std::memcpy(&rel, p + 1, 4);
    // The target is the next instruction plus the displacement, modulo 2^32. At 0x401000 with rel
    // 0x10 it is 0x401015; negative displacements wrap back.
    return at + 5 + rel;
}

} // namespace vantor::standin
