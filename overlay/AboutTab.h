#pragma once
// The ABOUT tab: name, version, credits, and a button that opens the community link set in the
// settings file.
#include "base/Platform.h" // kMaxLinkLength

#include <string_view>

namespace vantor {

// Whether the button may open link: an http:// or https:// address (the scheme in any case) with
// something after the scheme, of at most kMaxLinkLength bytes, made only of the characters a web
// address is written with (letters, digits, - . _ ~ : / ? # [ ] @ ! $ & ( ) * + , ; = %, and
// bytes of non-ASCII text): no quote, space, control byte, < > \ ^ ` { | }. Such a link reaches
// the shell as one plain address. Anything else leaves the button disabled.
bool IsOpenableLink(std::string_view link);

// Draws the tab body into the current window. The button sits at (10, 340) x scale in the window
// whatever the text above it. A click only sets openRequested: the link is opened after the frame
// (opening it may pump window messages, which must not happen inside one), once per click.
void DrawAboutTab(std::string_view communityLink, bool& openRequested, float scale);

} // namespace vantor
