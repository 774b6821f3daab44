#include "tests/support/OverlayTestFonts.h"

#include <imgui.h>

#include <map>

#ifdef _WIN32
#include "overlay/win32/ResourceFontSource.h"
// The program's own module, which holds the font resources (a linker-provided symbol).
extern "C" char __ImageBase;
#else
#include "base/NativeFileSystem.h"
#include "overlay/FileFontSource.h"
#endif

namespace vantor::test {

FontSource& BuildFontSource() {
#ifdef _WIN32
    static ResourceFontSource source(&__ImageBase);
#else
    static NativeFileSystem files;
    static FileFontSource source(files, {{kBodyFaceResource, VANTOR_FONT_ROBOTO_BOLD},
                                         {kTitleFaceResource, VANTOR_FONT_TITLE}});
#endif
    return source;
}

ImFontAtlas& SharedOverlayAtlas(float uiScale) {
    // Never freed, the map included (so the atlases stay reachable at exit): contexts may still
    // point at them.
    static auto* const atlases = new std::map<float, ImFontAtlas*>;
    ImFontAtlas*& atlas = (*atlases)[uiScale];
    if (!atlas) {
        atlas = new ImFontAtlas();
        AddOverlayFonts(*atlas, BuildFontSource(), uiScale);
        atlas->Build();
    }
    return *atlas;
}

} // namespace vantor::test
