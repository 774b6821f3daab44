/*
 * Overwrites nine entries of the style's colour table: black frames and buttons, cyan for hovered
 * and active states and the check mark, and light grey slider grabs; every other entry is left as
 * passed in.
 */
#include "overlay/OverlayStyle.h"

#include <imgui.h>

namespace vantor {

void ApplyOverlayColours(ImGuiStyle& style) {
    constexpr float cyanG = 234.0f / 255.0f;
    constexpr float grey = 252.0f / 255.0f;
    const ImVec4 black(0.0f, 0.0f, 0.0f, 1.0f);
    const ImVec4 cyanHovered(0.0f, cyanG, 1.0f, 2.0f / 3.0f);
    const ImVec4 cyan(0.0f, cyanG, 1.0f, 1.0f);
    const ImVec4 lightGrey(grey, grey, grey, 1.0f);

    ImVec4* colours = style.Colors;
    colours[ImGuiCol_FrameBg] = black;
    colours[ImGuiCol_FrameBgHovered] = cyanHovered;
    colours[ImGuiCol_FrameBgActive] = cyan;
    colours[ImGuiCol_CheckMark] = cyan;
    colours[ImGuiCol_SliderGrab] = lightGrey;
    colours[ImGuiCol_SliderGrabActive] = lightGrey;
    colours[ImGuiCol_Button] = black;
    colours[ImGuiCol_ButtonHovered] = cyanHovered;
    colours[ImGuiCol_ButtonActive] = cyan;
}

} // namespace vantor
