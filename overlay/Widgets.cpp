#include "overlay/Widgets.h"

#include "overlay/OverlayStyle.h"

#include <imgui.h>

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

bool SliderFloatField(const char* label, float& value, float min, float max, const char* format) {
    // Clamped here rather than by the slider, which would turn a typed infinity into the limit.
    float edited = value;
    if (!ImGui::SliderFloat(label, &edited, min, max, format) || !std::isfinite(edited))
        return false;
    value = edited < min ? min : edited > max ? max : edited;
    return true;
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

void MoveCursorDown(float amount) {
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + amount);
}

} // namespace vantor
