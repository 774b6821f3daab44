/*
 * Looks up a resource by integer id and type 10 in the held module and returns a view of its bytes
 * and size; any failing step gives empty FontBytes.
 */
#include "overlay/win32/ResourceFontSource.h"

#include <windows.h>

namespace vantor {

FontBytes ResourceFontSource::font(int resource) {
    const auto module = static_cast<HMODULE>(module_);
    HRSRC found =
        FindResourceW(module, MAKEINTRESOURCEW(resource), MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (!found)
        return {};
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return {};
    return {static_cast<const unsigned char*>(data), SizeofResource(module, found)};
}

} // namespace vantor
