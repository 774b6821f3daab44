/*
 * Draws the about tab: the title, a short description, the credits as small bullet lines, and a
 * button that opens the configured community link. The button works only while IsOpenableLink
 * accepts the link.
 */
#include "overlay/AboutTab.h"

#include "base/Version.h"
#include "overlay/OverlayFonts.h"
#include "overlay/Widgets.h"
#include "settings/Text.h"

#include <imgui.h>

#include <array>

namespace vantor {

namespace {

constexpr std::array<std::string_view, 3> kCredits = {
    "Dear ImGui by Omar Cornut, under the MIT License: the overlay.",
    "Zydis, under the MIT License: the instruction decoder of the detours.",
    "Fonts: Roboto (Apache License 2.0) and League Spartan (SIL Open Font License).",
};

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           text::EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Uses the small font for one line, then restores the previous font. Bullet lines use a %.*s
// format, so the view needs no terminator.
void SmallText(std::string_view line, bool bullet) {
    ImGui::PushFont(OverlayFont(kFontSmall));
    if (bullet)
        ImGui::BulletText("%.*s", static_cast<int>(line.size()), line.data());
    else
        PlainText(line);
    ImGui::PopFont();
}

} // namespace

bool IsOpenableLink(std::string_view link) {
    return link.size() <= kMaxLinkLength &&
           (StartsWithIgnoringCase(link, "http://") || StartsWithIgnoringCase(link, "https://"));
}

void DrawAboutTab(std::string_view communityLink, Platform& platform, float scale) {
    PlainText(VANTOR_TITLE);
    SmallText("The tool to controll in-game camera and its various features.", false);
    MoveCursorDown(20.0f * scale);
    PlainText("CREDITS");
    for (std::string_view credit : kCredits)
        SmallText(credit, true);
    MoveCursorDown(20.0f * scale);
    PlainText("Found a problem? Please report it where you got Vantor.");
    MoveCursorDown(20.0f * scale);
    PlainText("Made by the Vantor project.");

    // The button is placed at a fixed position, so it does not move with the text above it; at
    // scale 1.5 it sits at (15, 510).
    ImGui::SetCursorPos(ImVec2(10.0f * scale, 340.0f * scale));
    // A disabled button reports no click, so platform.openLink is reached only with an accepted
    // link.
    ImGui::BeginDisabled(!IsOpenableLink(communityLink));
    if (ImGui::Button("DISCORD", ButtonSize(scale)))
        platform.openLink(communityLink);
    ImGui::EndDisabled();
}

} // namespace vantor
