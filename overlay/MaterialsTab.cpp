#include "overlay/MaterialsTab.h"

#include "base/HostMemory.h"
#include "materials/MaterialFiles.h"
#include "materials/MaterialList.h"
#include "overlay/OverlayStyle.h"
#include "overlay/Widgets.h"

#include <imgui.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vantor {

namespace {

constexpr float kListColumnWidth = 250.0f;
constexpr float kNumberWidth = 150.0f;
constexpr float kStep = 0.1f;
constexpr float kFastStep = 0.3f;

enum class RowKind { Number, Colour, ColourWithAlpha, EmptyLine };

// One row of the editor: a number or a colour of the game's record, by offset. The labels are the
// widgets' identifiers too.
struct EditorRow {
    const char* label;
    RowKind kind;
    std::uint32_t offset;      // the number, or the colour's red
    std::uint32_t alphaOffset; // ColourWithAlpha: its alpha, stored apart from red, green, blue
};

constexpr EditorRow Number(const char* label, std::size_t offset) {
    return {label, RowKind::Number, static_cast<std::uint32_t>(offset), 0};
}
constexpr EditorRow Colour(const char* label, std::size_t offset) {
    return {label, RowKind::Colour, static_cast<std::uint32_t>(offset), 0};
}
constexpr EditorRow ColourWithAlpha(const char* label, std::size_t offset, std::size_t alpha) {
    return {label, RowKind::ColourWithAlpha, static_cast<std::uint32_t>(offset),
            static_cast<std::uint32_t>(alpha)};
}
constexpr EditorRow kEmptyLine = {"", RowKind::EmptyLine, 0, 0};

// On screen the Min and Max levels lead each group, unlike the record's order.
constexpr EditorRow kEditorRows[] = {
    Number("DiffuseMinLevel", offsetof(CarMaterial, DiffuseMinLevel)),
    Number("DiffuseMaxLevel", offsetof(CarMaterial, DiffuseMaxLevel)),
    Number("DiffuseClamp", offsetof(CarMaterial, DiffuseClamp)),
    Number("DiffuseFlakes", offsetof(CarMaterial, DiffuseFlakes)),
    Number("DiffusePower", offsetof(CarMaterial, DiffusePower)),
    Number("DiffuseVinylScale", offsetof(CarMaterial, DiffuseVinylScale)),
    ColourWithAlpha("Diffuse Min", offsetof(CarMaterial, DiffuseMinColor),
                    offsetof(CarMaterial, DiffuseMinAlpha)),
    ColourWithAlpha("Diffuse Max", offsetof(CarMaterial, DiffuseMaxColor),
                    offsetof(CarMaterial, DiffuseMaxAlpha)),
    kEmptyLine,
    Number("EnvmapMinLevel", offsetof(CarMaterial, EnvmapMinLevel)),
    Number("EnvmapMaxLevel", offsetof(CarMaterial, EnvmapMaxLevel)),
    Number("EnvmapClamp", offsetof(CarMaterial, EnvmapClamp)),
    Number("EnvmapPower", offsetof(CarMaterial, EnvmapPower)),
    Number("EnvmapVinylScale", offsetof(CarMaterial, EnvmapVinylScale)),
    Colour("Envmap Min", offsetof(CarMaterial, EnvmapMinColor)),
    Colour("Envmap Max", offsetof(CarMaterial, EnvmapMaxColor)),
    kEmptyLine,
    Number("SpecularMinLevel", offsetof(CarMaterial, SpecularMinLevel)),
    Number("SpecularMaxLevel", offsetof(CarMaterial, SpecularMaxLevel)),
    Number("SpecularFlakes", offsetof(CarMaterial, SpecularFlakes)),
    Number("SpecularPower", offsetof(CarMaterial, SpecularPower)),
    Number("SpecularVinylScale", offsetof(CarMaterial, SpecularVinylScale)),
    Colour("Specular Min", offsetof(CarMaterial, SpecularMinColor)),
    Colour("Specular Max", offsetof(CarMaterial, SpecularMaxColor)),
    kEmptyLine,
    Number("VinylLuminanceMinLevel", offsetof(CarMaterial, VinylLuminanceMinLevel)),
    Number("VinylLuminanceMaxLevel", offsetof(CarMaterial, VinylLuminanceMaxLevel)),
};

// A list entry: a small button as wide as the whole name, with the name drawn over it as text.
// The name comes from the game's memory, so it is never the button's label: "##" in it would hide
// the rest. Its identifier is "##" and the name, in the scope of the record's address, since two
// materials may share a name. The selected material's entry is white with black text, as the
// selected tab is.
bool MaterialButton(HostAddr record, std::string_view name, bool selected) {
    char id[2 + sizeof CarMaterial::name + 1] = "##";
    std::memcpy(id + 2, name.data(), name.size());
    id[2 + name.size()] = '\0';

    const float padding = ImGui::GetStyle().FramePadding.x;
    const ImVec2 text = ImGui::CalcTextSize(name.data(), name.data() + name.size());
    const ImVec2 at = ImGui::GetCursorPos();
    ImGui::PushID(HostPtr(record));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(padding, 0.0f)); // as SmallButton
    if (selected)
        ImGui::PushStyleColor(ImGuiCol_Button, kColourWhite);
    const bool pressed = ImGui::Button(id, ImVec2(text.x + 2.0f * padding, text.y));
    ImGui::PopStyleVar();
    ImGui::PopID();
    // The text takes the button's place in the layout, so the next entry follows as it would.
    ImGui::SetCursorPos(ImVec2(at.x + padding, at.y));
    if (selected)
        ImGui::PushStyleColor(ImGuiCol_Text, kColourBlack);
    PlainText(name);
    if (selected)
        ImGui::PopStyleColor(2);
    return pressed;
}

// Only the entries in view are submitted (a list clipper); the list is walked once to count it
// and once up to the last entry in view, every frame.
void DrawMaterialList(MaterialEditorState& editor) {
    ImGui::BeginChild("##MaterialList", ImGui::GetContentRegionAvail(), ImGuiChildFlags_None);
    int count = 0;
    ForEachHostMaterial([&](HostAddr) { ++count; });
    ImGuiListClipper clipper;
    clipper.Begin(count);
    HostMaterialWalk walk;
    int index = 0; // of the walk's next record
    while (clipper.Step()) {
        if (clipper.DisplayStart < index) { // the clipper went back: walk again from the start
            walk = HostMaterialWalk();
            index = 0;
        }
        for (HostAddr record; index < clipper.DisplayEnd && walk.next(record); ++index)
            if (index >= clipper.DisplayStart &&
                MaterialButton(record, HostMaterialName(record), record == editor.selected))
                editor.selectMaterial(record);
    }
    ImGui::EndChild();
}

void DrawHeader(MaterialEditorState& editor, PaintOverrides overrides, FileSystem& fs,
                float scale) {
    PlainText(HostMaterialName(editor.selected));
    if (ImGui::Button("Save"))
        SaveSelectedMaterial(editor, fs);

    ImGui::SameLine();
    MoveCursorRight(50.0f * scale);
    bool carPaint = editor.isCarPaint(overrides.car);
    if (ImGui::Checkbox("Car paint", &carPaint))
        editor.toggleCarPaint(overrides.car);

    ImGui::SameLine();
    MoveCursorRight(10.0f * scale);
    bool wheelPaint = editor.isWheelPaint(overrides.wheel);
    if (ImGui::Checkbox("Wheel paint", &wheelPaint))
        editor.toggleWheelPaint(overrides.wheel);
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("Only works for painted wheels, in other case edit MAGSILVER");

    ImGui::SameLine();
    MoveCursorRight(10.0f * scale);
    PushDangerButtonColours();
    if (ImGui::Button("Reset", ImVec2(100.0f, 30.0f)))
        editor.requestReset();
    PopDangerButtonColours();

    // The empty line before the editor tells of a failed save, under the Save button, where it
    // moves nothing in the row above.
    if (editor.saveFailed) {
        ImGui::PushStyleColor(ImGuiCol_Text, kColourRed);
        ImGui::TextUnformatted("Unable to save");
        ImGui::PopStyleColor();
    } else {
        ImGui::TextUnformatted("");
    }
}

void DrawNumber(const EditorRow& row, HostAddr record) {
    const HostAddr at = record + row.offset;
    float value = HostRead<float>(at);
    ImGui::PushItemWidth(kNumberWidth);
    if (InputFloatField(row.label, value, kStep, kFastStep, "%.3f"))
        HostWrite(at, value);
    ImGui::PopItemWidth();
}

// The colour edit works on [red, green, blue(, alpha)] filled from the record; only a change is
// written back, the alpha to its own field. A component typed in as not finite drops the edit.
void DrawColour(const EditorRow& row, HostAddr record) {
    const bool withAlpha = row.kind == RowKind::ColourWithAlpha;
    float before[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    std::memcpy(before, HostPtr(record + row.offset), 3 * sizeof(float));
    if (withAlpha)
        before[3] = HostRead<float>(record + row.alphaOffset);
    float edited[4];
    std::memcpy(edited, before, sizeof edited);
    const bool changed = withAlpha
                             ? ImGui::ColorEdit4(row.label, edited, ImGuiColorEditFlags_Float)
                             : ImGui::ColorEdit3(row.label, edited, ImGuiColorEditFlags_Float);
    if (!changed)
        return;
    for (int k = 0; k < 4; ++k)
        if (!std::isfinite(edited[k]) && std::isfinite(before[k]))
            return;
    std::memcpy(HostPtr(record + row.offset), edited, 3 * sizeof(float));
    if (withAlpha)
        HostWrite(record + row.alphaOffset, edited[3]);
}

void DrawEditor(HostAddr record) {
    for (const EditorRow& row : kEditorRows) {
        switch (row.kind) {
        case RowKind::Number:
            DrawNumber(row, record);
            break;
        case RowKind::Colour:
        case RowKind::ColourWithAlpha:
            DrawColour(row, record);
            break;
        case RowKind::EmptyLine:
            ImGui::TextUnformatted("");
            break;
        }
    }
}

} // namespace

void DrawMaterialsTab(MaterialEditorState& editor, PaintOverrides overrides, FileSystem& fs,
                      float scale) {
    ImGui::Columns(2, nullptr, false);
    ImGui::SetColumnWidth(0, kListColumnWidth);
    DrawMaterialList(editor);
    ImGui::NextColumn();

    if (editor.selected)
        DrawHeader(editor, overrides, fs, scale);
    ImGui::BeginChild("##MaterialEditor", ImGui::GetContentRegionAvail(), ImGuiChildFlags_None);
    if (editor.selected)
        DrawEditor(editor.selected);
    ImGui::EndChild();
    ImGui::Columns(1);
}

void DrawMaterialResetPopup(MaterialEditorState& editor, float scale) {
    // The name is inserted as it stands, never read as a format.
    constexpr std::string_view before = "Are you sure you want to reset ";
    constexpr std::string_view after = " material?";
    // Ended by a zero as well: Dear ImGui's text logging reads the byte after a text's end.
    char question[before.size() + sizeof CarMaterial::name + after.size() + 1];
    const std::string_view name =
        editor.selected ? HostMaterialName(editor.selected) : std::string_view();
    char* end = question;
    for (const std::string_view part : {before, name, after})
        end += part.copy(end, part.size()); // no memcpy from the null of an empty name
    *end = '\0';
    PlainText(std::string_view(question, static_cast<std::size_t>(end - question)));

    switch (YesCancelButtons(scale)) {
    case PopupAnswer::Yes:
        editor.confirmReset();
        break;
    case PopupAnswer::Cancel:
        editor.cancelReset();
        break;
    case PopupAnswer::None:
        break;
    }
}

} // namespace vantor
