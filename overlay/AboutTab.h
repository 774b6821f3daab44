#pragma once
// The ABOUT tab: name, version, credits, and a button that opens the community link set in the
// settings file.
#include "base/Platform.h"

#include <string_view>

namespace vantor {

// Whether the button may open link: an http:// or https:// address (the scheme in any case) of
// at most kMaxLinkLength bytes. Anything else leaves the button disabled.
bool IsOpenableLink(std::string_view link);

// Draws the tab body into the current window. The button sits at (10, 340) x scale in the window
// whatever the text above it, and each click opens the link once.
void DrawAboutTab(std::string_view communityLink, Platform& platform, float scale);

} // namespace vantor
