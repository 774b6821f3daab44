#pragma once
// Fonts compiled into a module as RT_RCDATA resources (the DLL's own module in the game). The
// bytes live as long as the module is loaded.
#include "overlay/OverlayFonts.h"

namespace vantor {

class ResourceFontSource final : public FontSource {
public:
    explicit ResourceFontSource(void* module) : module_(module) {} // an HMODULE
    FontBytes font(int resource) override;

private:
    void* module_;
};

} // namespace vantor
