#include "overlay/Widgets.h"

#include "overlay/OverlayFonts.h"
#include "overlay/OverlayStyle.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vantor {

bool InputFloatField(const char* label, float& value, float step, float fastStep,
                     const char* format) {
    float edited = value;
    if (!ImGui::InputFloat(label, &edited, step, fastStep, format) || !std::isfinite(edited))
        return false;
    value = edited;
    return true;
}

ImVec2 ButtonSize(float scale) {
    return ImVec2(120.0f * scale, 30.0f * scale);
}

void PushDangerButtonColours() {
    constexpr float r = 220.0f / 255.0f, g = 3.0f / 255.0f, b = 1.0f / 255.0f;
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(r, g, b, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(r, g, b, 170.0f / 255.0f));
}

void PopDangerButtonColours() {
    ImGui::PopStyleColor(2);
}

bool CaptionedCombo(std::string_view caption, const char* label, int& entry,
                    std::span<const char* const> names) {
    ImGui::PushStyleColor(ImGuiCol_Text, kColourCaption);
    PlainText(caption);
    ImGui::PopStyleColor();
    ImGui::PushItemWidth(180.0f);
    const bool changed = ImGui::Combo(label, &entry, names.data(), static_cast<int>(names.size()));
    ImGui::PopItemWidth();
    return changed;
}

PopupAnswer YesCancelButtons(float scale) {
    MoveCursorDown(25.0f * scale);
    PopupAnswer answer = PopupAnswer::None;
    if (ImGui::Button("Yes", ButtonSize(scale)))
        answer = PopupAnswer::Yes;
    ImGui::SameLine();
    MoveCursorRight(100.0f * scale);
    if (ImGui::Button("Cancel", ButtonSize(scale)))
        answer = PopupAnswer::Cancel;
    return answer;
}

bool CaptionedFloatField(std::string_view caption, const char* label, float& value, float width,
                         float step, float fastStep) {
    PlainText(caption);
    ImGui::PushItemWidth(width);
    const bool changed = InputFloatField(label, value, step, fastStep);
    ImGui::PopItemWidth();
    return changed;
}

float SliderValueTextX(float frameMinX, float frameMaxX, float padding, float textWidth,
                       float fraction) {
    return fraction >= 0.5f ? frameMinX + padding : frameMaxX - padding - textWidth;
}

bool SliderFloatField(const char* label, float& value, float min, float max, const char* format) {
    // Dear ImGui writes the value in the middle of the track, where the light grab passes over
    // it and hides a digit: the slider is drawn with its text transparent, and the value is
    // written again at the end of the track the grab is not in, the label beside it as before.
    // While the slider is a text field (Ctrl+click) it draws as it is.
    const bool typing = ImGui::TempInputIsActive(ImGui::GetID(label));
    const float width = ImGui::CalcItemWidth();
    if (!typing)
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0, 0, 0, 0));
    // Clamped here rather than by the slider, which would turn a typed infinity into the limit.
    float edited = value;
    bool changed = ImGui::SliderFloat(label, &edited, min, max, format) && std::isfinite(edited);
    if (changed)
        value = edited < min ? min : edited > max ? max : edited;
    if (typing)
        return changed;
    ImGui::PopStyleColor();

    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 frameMin = ImGui::GetItemRectMin();
    const ImVec2 frameMax(frameMin.x + width, frameMin.y + ImGui::GetFrameHeight());
    ImDrawList* draw = ImGui::GetWindowDrawList();
    char text[64];
    const char* end = text + ImFormatString(text, sizeof text, format, value);
    const float fraction = max > min ? (std::clamp(value, min, max) - min) / (max - min) : 0.0f;
    const float x = SliderValueTextX(frameMin.x, frameMax.x, style.FramePadding.x,
                                     ImGui::CalcTextSize(text, end).x, fraction);
    draw->PushClipRect(frameMin, frameMax, true);
    draw->AddText(ImVec2(x, frameMin.y + style.FramePadding.y), ImGui::GetColorU32(ImGuiCol_Text),
                  text, end);
    draw->PopClipRect();
    ImGui::RenderText(
        ImVec2(frameMax.x + style.ItemInnerSpacing.x, frameMin.y + style.FramePadding.y), label);
    return changed;
}

void PlainText(std::string_view text) {
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

bool PlainSelectable(int index, std::string_view text, bool selected) {
    ImGui::PushID(index);
    const ImVec2 rowStart = ImGui::GetCursorScreenPos();
    const bool clicked = ImGui::Selectable("##row", selected);
    // The text goes over the row, one line high like it, so the next row starts where it would.
    ImGui::SetCursorScreenPos(rowStart);
    PlainText(text);
    ImGui::PopID();
    return clicked;
}

void MoveCursorRight(float amount) {
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + amount);
}

bool FittedButton(const char* label, ImVec2 size) {
    const float room = size.x - 2.0f * ImGui::GetStyle().FramePadding.x;
    ImFont* small = OverlayFont(kFontSmall);
    const bool shrink = small && ImGui::CalcTextSize(label, nullptr, true).x > room;
    if (shrink)
        ImGui::PushFont(small);
    const bool pressed = ImGui::Button(label, size);
    if (shrink)
        ImGui::PopFont();
    return pressed;
}

void TableCell(int column) {
    ImGui::TableSetColumnIndex(column);
    ImGui::GetCurrentWindow()->DC.CurrLineTextBaseOffset = 0.0f;
}

void MoveCursorDown(float amount) {
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + amount);
}

} // namespace vantor
