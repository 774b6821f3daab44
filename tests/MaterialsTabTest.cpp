// The MATERIALS tab driven as a user drives it, in a window of the shell's size for this tab with
// the shell's fonts, over game materials laid out in the mapped host range: picking, editing
// numbers and colours in the game's record, saving, the paint checkboxes and the Reset question.
#include "overlay/MaterialsTab.h"
#include "base/HostMemory.h"
#include "materials/MaterialFiles.h"
#include "overlay/OverlayFonts.h"
#include "overlay/OverlayShell.h"
#include "overlay/OverlayStyle.h"
#include "tests/support/HostMaterials.h"
#include "tests/support/HostMemoryFixture.h"
#include "tests/support/OverlayDriver.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {
namespace {

using test::ItemRef;
using test::OverlayDriver;
using test::RecordedItem;
using Bytes = std::vector<std::uint8_t>;

Bytes RecordBytes(HostAddr record) {
    const auto* p = static_cast<const std::uint8_t*>(HostPtr(record));
    return Bytes(p, p + kCarMaterialSize);
}

Bytes WithFloat(Bytes bytes, std::size_t offset, float value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
}

// The colours of the last frame's vertices inside a rectangle, its edges included.
std::vector<ImU32> ColoursIn(const ImRect& rect) {
    std::vector<ImU32> colours;
    const ImDrawData* data = ImGui::GetDrawData();
    for (const ImDrawList* list : data->CmdLists)
        for (const ImDrawVert& v : list->VtxBuffer)
            if (v.pos.x >= rect.Min.x && v.pos.x <= rect.Max.x && v.pos.y >= rect.Min.y &&
                v.pos.y <= rect.Max.y)
                colours.push_back(v.col);
    return colours;
}

// The text that `draw` renders in the current window, as Dear ImGui logs it: button labels in
// brackets, items of one line apart by a space. The end of another window (a tooltip) ends it.
template <class Draw> std::string RenderedText(Draw draw) {
    ImGui::LogToBuffer();
    draw();
    std::string text = ImGui::GetCurrentContext()->LogBuffer.c_str();
    ImGui::LogFinish();
    return text;
}

// The width of a line of text in the tab's font, rounded up as Dear ImGui lays text out.
float BodyTextWidth(std::string_view text) {
    const ImFont* font = OverlayFont(kFontBody);
    const float width =
        font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size())
            .x;
    return std::floor(width + 0.99999f);
}

bool Contains(const std::vector<ImU32>& colours, ImU32 colour) {
    return std::find(colours.begin(), colours.end(), colour) != colours.end();
}

// The tab in the main window as the shell draws it for MATERIALS, and the Reset popup beside it
// (placed apart so that both can be reached). The text the frame rendered is kept, as Dear ImGui
// logs it.
class MaterialsTab : public test::HostMemoryTest {
protected:
    float scale = 1.0f;
    MaterialEditorState editor;
    Shared<HostAddr> carPaint = 0;
    Shared<HostAddr> wheelPaint = 0;
    std::vector<HostAddr> records;
    test::TempFolder folder;
    bool logText = true;   // logging the text makes Dear ImGui's list clipper submit every row
    std::string rendered;  // the tab's text in the last frame (up to a tooltip, which ends it)
    std::string popupText; // the Reset popup's body text in the last frame
    std::unique_ptr<OverlayDriver> driver;

    void SetUp() override {
        HostMemoryTest::SetUp();
        std::filesystem::create_directories(folder.at(kMaterialsFolder));
    }

    // Records named in list order, keys 2000 + i, parameters from 10 i.
    void lay(const std::vector<std::string>& names) {
        records.clear();
        for (std::size_t i = 0; i < names.size(); ++i) {
            const HostAddr at = test::kMaterialsBase + static_cast<HostAddr>(i) * kCarMaterialSize;
            test::PutHostMaterial(at, 2000u + static_cast<std::uint32_t>(i), names[i],
                                  10.0f * static_cast<float>(i + 1));
            records.push_back(at);
        }
        test::LinkHostMaterials(records);
    }

    void start(float uiScale = 1.0f) {
        scale = uiScale;
        driver = std::make_unique<OverlayDriver>([this] { draw(); },
                                                 test::DriverOptions{.uiScale = scale});
        driver->frame(2);
    }

    void draw() {
        ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(700 * scale, kTabPages[kTabMaterials].windowHeight * scale),
                                 ImGuiCond_Always);
        ImGui::Begin(kMainWindowName, nullptr, MainWindowFlags(editor.resetRequested));
        const auto tab = [&] {
            ImGui::BeginDisabled(editor.resetRequested);
            ImGui::SetCursorPosY(108 * scale); // below the banner and the tab row
            ImGui::PushFont(OverlayFont(kFontBody));
            DrawMaterialsTab(editor, {carPaint, wheelPaint}, folder.fileSystem(), scale);
            ImGui::PopFont();
            ImGui::EndDisabled();
        };
        if (logText)
            rendered = RenderedText(tab);
        else
            tab();
        ImGui::SetNextWindowPos(ImVec2(720 * scale, 0), ImGuiCond_Always);
        popupText.clear();
        DrawPopupWindow(
            kMaterialResetPopup, editor.resetRequested,
            [this] { popupText = RenderedText([&] { DrawMaterialResetPopup(editor, scale); }); },
            scale);
        ImGui::End();
    }

    const RecordedItem& item(const ItemRef& ref) const {
        const RecordedItem* found = driver->find(ref);
        if (!found) {
            ADD_FAILURE() << "no single " << ref.describe();
            static const RecordedItem none;
            return none;
        }
        return *found;
    }
    bool shown(const ItemRef& ref) const { return !driver->findAll(ref).empty(); }

    // Clicks the i-th list entry of that name near its left end: a long name runs past the list.
    void pick(std::size_t i, const std::string& name) {
        const auto entries = driver->findAll(ItemRef(std::string_view("##" + name)));
        ASSERT_LT(i, entries.size()) << name;
        const ImRect entry = entries[i]->rect;
        driver->clickAt(ImVec2(entry.Min.x + 5, entry.GetCenter().y));
        driver->frame();
    }

    // The editor is taller than the window: rolls the mouse wheel over it until the item is in
    // sight.
    void reveal(const ItemRef& ref) {
        const float bottom = (800 - 8) * scale;
        for (int turn = 0; turn < 10 && item(ref).rect.Max.y > bottom; ++turn) {
            driver->moveMouse(ImVec2(600 * scale, 700 * scale));
            ImGui::GetIO().AddMouseWheelEvent(0.0f, -1.0f);
            driver->frame(2);
        }
        ASSERT_LE(item(ref).rect.Max.y, bottom) << ref.describe();
    }

    // A colour component: "##X" to "##W" in the colour edit's own scope.
    ItemRef component(const char* colour, const char* which) const {
        return ItemRef::Path(item("DiffuseMinLevel").window, {colour, which});
    }

    void typeIntoDrag(const ItemRef& ref, const std::string& text) {
        // Ctrl+click makes a drag a text field, its text selected.
        ImGui::GetIO().AddKeyEvent(ImGuiMod_Ctrl, true);
        EXPECT_TRUE(driver->click(ref));
        ImGui::GetIO().AddKeyEvent(ImGuiMod_Ctrl, false);
        driver->typeText(text);
        driver->pressKey(ImGuiKey_Enter);
        driver->frame(2);
    }

    // The rendered words, split at white space.
    std::vector<std::string> words() const {
        std::vector<std::string> out;
        std::istringstream in(rendered);
        for (std::string w; in >> w;)
            out.push_back(w);
        return out;
    }
    long occurrences(const std::string& word) const {
        const auto all = words();
        return std::count(all.begin(), all.end(), word);
    }
};

TEST_F(MaterialsTab, BeforeAPickOnlyTheListIsShownOneEntryPerMaterialInListOrder) {
    lay({"BODYPAINT", "MAGSILVER", "WHEELPAINT"});
    start();
    float lastY = 0;
    for (const char* entry : {"##BODYPAINT", "##MAGSILVER", "##WHEELPAINT"}) {
        const float y = item(entry).rect.Min.y;
        EXPECT_GT(y, lastY) << entry;
        lastY = y;
    }
    for (const char* name : {"BODYPAINT", "MAGSILVER", "WHEELPAINT"})
        EXPECT_EQ(occurrences(name), 1) << rendered;
    for (const char* absent :
         {"Save", "Car paint", "Wheel paint", "Reset", "DiffuseMinLevel", "VinylLuminanceMaxLevel"})
        EXPECT_FALSE(shown(absent)) << absent;
    EXPECT_EQ(editor.selected, 0u);
}

// The picked material's entry is marked in the list as the selected tab is, white with black
// text; every other entry stays as it was, and a second pick moves the mark.
TEST_F(MaterialsTab, ThePickedMaterialIsMarkedInTheList) {
    lay({"BODYPAINT", "MAGSILVER", "WHEELPAINT"});
    start();
    const auto marked = [&](const char* entry) {
        const RecordedItem& button = item(entry);
        const std::vector<ImU32> colours = ColoursIn(button.rect);
        return button.buttonColour == kColourWhite && Contains(colours, kColourWhite) &&
               Contains(colours, kColourBlack);
    };
    for (const char* entry : {"##BODYPAINT", "##MAGSILVER", "##WHEELPAINT"})
        EXPECT_FALSE(marked(entry)) << entry;
    driver->moveMouse(ImVec2(600 * scale, 150 * scale)); // away from the list, not hovering
    for (const auto& [picked, name] : {std::pair{1u, "MAGSILVER"}, std::pair{0u, "BODYPAINT"}}) {
        pick(0, name);
        driver->moveMouse(ImVec2(600 * scale, 150 * scale));
        driver->frame();
        ASSERT_EQ(editor.selected, records[picked]);
        for (const char* entry : {"##BODYPAINT", "##MAGSILVER", "##WHEELPAINT"})
            EXPECT_EQ(marked(entry), std::string_view(entry).substr(2) == name) << entry;
    }
}

TEST_F(MaterialsTab, EmptyListShowsNothingToPick) {
    lay({});
    start();
    EXPECT_TRUE(words().empty()) << rendered;
    EXPECT_FALSE(shown("Save"));
}

// A long list submits only the entries in view; rolling the wheel over it brings the others, and
// each still picks its own record.
TEST_F(MaterialsTab, ALongListSubmitsTheEntriesInViewAndScrollsToTheRest) {
    constexpr int kMaterials = 300;
    std::vector<std::string> names;
    for (int i = 0; i < kMaterials; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "M%d", 1000 + i);
        names.push_back(name);
    }
    lay(names);
    logText = false;
    start();
    const auto entries = [&] {
        return std::count_if(
            driver->items().begin(), driver->items().end(),
            [](const RecordedItem& item) { return item.label.starts_with("##M"); });
    };
    EXPECT_TRUE(shown("##M1000"));
    EXPECT_FALSE(shown("##M1299"));
    EXPECT_GT(entries(), 10);
    EXPECT_LT(entries(), 100);

    for (int turn = 0; turn < 100 && !shown("##M1299"); ++turn) {
        driver->moveMouse(ImVec2(100 * scale, 400 * scale));
        ImGui::GetIO().AddMouseWheelEvent(0.0f, -5.0f);
        driver->frame(2);
    }
    ASSERT_TRUE(shown("##M1299"));
    EXPECT_FALSE(shown("##M1000"));
    EXPECT_LT(entries(), 100);
    pick(0, "M1299");
    EXPECT_EQ(editor.selected, records[kMaterials - 1]);
    pick(0, "M1290");
    EXPECT_EQ(editor.selected, records[290]);
}

// Names come from the game's memory: "%" is no format, "##" hides nothing, a name that fills
// its 64 bytes stops there, and two materials of one name are two entries.
class MaterialNames : public MaterialsTab, public ::testing::WithParamInterface<std::string> {};

TEST_P(MaterialNames, AreShownAsTheyStandAndEachEntryPicksItsOwnRecord) {
    const std::string name = GetParam();
    lay({name, "OTHER", name});
    // Printable bytes right after the name field: an unbounded read would show them.
    for (const HostAddr r : records)
        HostWrite(r + offsetof(CarMaterial, DiffusePower), std::bit_cast<float>(0x59595959u));
    start();

    const auto entries = driver->findAll(ItemRef(std::string_view("##" + name)));
    ASSERT_EQ(entries.size(), 2u);
    const float padding = ImGui::GetStyle().FramePadding.x;
    const float textWidth = BodyTextWidth(name);
    for (const RecordedItem* entry : entries)
        EXPECT_FLOAT_EQ(entry->rect.GetWidth(), textWidth + 2 * padding);
    EXPECT_EQ(occurrences(name), 2) << rendered;

    for (std::size_t i : {std::size_t{1}, std::size_t{0}}) {
        SCOPED_TRACE(i);
        pick(i, name);
        EXPECT_EQ(editor.selected, records[i * 2]);
        EXPECT_EQ(occurrences(name), 3) << "the list and the header: " << rendered;
    }

    ASSERT_TRUE(driver->click("Reset"));
    driver->frame();
    const std::string question = "Are you sure you want to reset " + name + " material?";
    EXPECT_NE(popupText.find(question), std::string::npos) << popupText;
}

INSTANTIATE_TEST_SUITE_P(Names, MaterialNames,
                         ::testing::Values("MAGSILVER", "%s%n%x%d", "A##B###C",
                                           std::string(64, 'X')));

struct FieldCase {
    const char* label;
    const char* component; // a colour's "##X" to "##W", or null for a number field
    std::size_t offset;    // the float that the edit writes
    const char* typed;
    std::optional<float> expected; // the float afterwards; none: it stays as it was
};

void PrintTo(const FieldCase& c, std::ostream* out) {
    *out << c.label << (c.component ? c.component : "") << " <- " << c.typed;
}

class EditedField : public MaterialsTab, public ::testing::WithParamInterface<FieldCase> {};

// Every editor widget writes its own float of the game's record and nothing else: the colours'
// alpha apart from red, green and blue.
TEST_P(EditedField, WritesOnlyItsFloatOfTheGameRecord) {
    const FieldCase c = GetParam();
    lay({"OTHER", "BODYPAINT"});
    start();
    pick(0, "BODYPAINT");
    const HostAddr record = records[1];
    const Bytes before = RecordBytes(record);
    const Bytes otherBefore = RecordBytes(records[0]);
    const ItemRef ref = c.component ? component(c.label, c.component) : ItemRef(c.label);
    reveal(ref);
    if (c.component)
        typeIntoDrag(ref, c.typed);
    else
        ASSERT_TRUE(driver->type(ref, c.typed));

    float old;
    std::memcpy(&old, before.data() + c.offset, sizeof old);
    ASSERT_NE(old, c.expected.value_or(old + 1)) << "the edit must change the float";
    EXPECT_EQ(RecordBytes(record), WithFloat(before, c.offset, c.expected.value_or(old)));
    EXPECT_EQ(RecordBytes(records[0]), otherBefore);
}

constexpr std::nullopt_t kKept = std::nullopt;

#define AT(field) offsetof(CarMaterial, field)
INSTANTIATE_TEST_SUITE_P(
    Fields, EditedField,
    ::testing::Values(
        FieldCase{"DiffuseMinLevel", nullptr, AT(DiffuseMinLevel), "12.5", 12.5f},
        FieldCase{"DiffuseMaxLevel", nullptr, AT(DiffuseMaxLevel), "-3", -3.0f},
        FieldCase{"DiffuseClamp", nullptr, AT(DiffuseClamp), "0.25", 0.25f},
        FieldCase{"DiffuseFlakes", nullptr, AT(DiffuseFlakes), "7", 7.0f},
        FieldCase{"DiffusePower", nullptr, AT(DiffusePower), "1000", 1000.0f},
        FieldCase{"DiffuseVinylScale", nullptr, AT(DiffuseVinylScale), "0.5", 0.5f},
        FieldCase{"EnvmapMinLevel", nullptr, AT(EnvmapMinLevel), "2", 2.0f},
        FieldCase{"EnvmapMaxLevel", nullptr, AT(EnvmapMaxLevel), "3", 3.0f},
        FieldCase{"EnvmapClamp", nullptr, AT(EnvmapClamp), "4", 4.0f},
        FieldCase{"EnvmapPower", nullptr, AT(EnvmapPower), "5", 5.0f},
        FieldCase{"EnvmapVinylScale", nullptr, AT(EnvmapVinylScale), "6", 6.0f},
        FieldCase{"SpecularMinLevel", nullptr, AT(SpecularMinLevel), "8", 8.0f},
        FieldCase{"SpecularMaxLevel", nullptr, AT(SpecularMaxLevel), "9", 9.0f},
        FieldCase{"SpecularFlakes", nullptr, AT(SpecularFlakes), "11", 11.0f},
        FieldCase{"SpecularPower", nullptr, AT(SpecularPower), "13", 13.0f},
        FieldCase{"SpecularVinylScale", nullptr, AT(SpecularVinylScale), "14", 14.0f},
        FieldCase{"VinylLuminanceMinLevel", nullptr, AT(VinylLuminanceMinLevel), "15", 15.0f},
        FieldCase{"VinylLuminanceMaxLevel", nullptr, AT(VinylLuminanceMaxLevel), "16", 16.0f},
        FieldCase{"DiffuseMinLevel", nullptr, AT(DiffuseMinLevel), "nan", kKept},
        FieldCase{"Diffuse Min", "##X", AT(DiffuseMinColor) + 0, "0.25", 0.25f},
        FieldCase{"Diffuse Min", "##W", AT(DiffuseMinAlpha), "0.5", 0.5f},
        FieldCase{"Diffuse Max", "##Z", AT(DiffuseMaxColor) + 8, "0.75", 0.75f},
        FieldCase{"Diffuse Max", "##W", AT(DiffuseMaxAlpha), "0.125", 0.125f},
        FieldCase{"Envmap Min", "##Y", AT(EnvmapMinColor) + 4, "0.5", 0.5f},
        FieldCase{"Envmap Max", "##X", AT(EnvmapMaxColor) + 0, "2", 2.0f},
        FieldCase{"Specular Min", "##Z", AT(SpecularMinColor) + 8, "0.375", 0.375f},
        FieldCase{"Specular Max", "##Y", AT(SpecularMaxColor) + 4, "0", 0.0f},
        FieldCase{"Diffuse Min", "##Y", AT(DiffuseMinColor) + 4, "nan", kKept},
        FieldCase{"Diffuse Max", "##W", AT(DiffuseMaxAlpha), "inf", kKept}));
#undef AT

TEST_F(MaterialsTab, StepButtonsMoveANumberByATenthOrWithCtrlByThreeTenths) {
    lay({"BODYPAINT"});
    start();
    pick(0, "BODYPAINT");
    const HostAddr at = records[0] + offsetof(CarMaterial, SpecularPower);
    const ImGuiID field = item("SpecularPower").id;
    float expected = HostRead<float>(at);

    ASSERT_TRUE(driver->click(ItemRef("+", field)));
    expected += 0.1f;
    EXPECT_EQ(HostRead<float>(at), expected);
    ASSERT_TRUE(driver->click(ItemRef("-", field)));
    expected -= 0.1f;
    EXPECT_EQ(HostRead<float>(at), expected);
    ImGui::GetIO().AddKeyEvent(ImGuiMod_Ctrl, true);
    ASSERT_TRUE(driver->click(ItemRef("+", field)));
    ImGui::GetIO().AddKeyEvent(ImGuiMod_Ctrl, false);
    expected += 0.3f;
    EXPECT_EQ(HostRead<float>(at), expected);
}

TEST_F(MaterialsTab, ColourEditsOfEnvmapAndSpecularHaveNoAlpha) {
    lay({"BODYPAINT"});
    start();
    pick(0, "BODYPAINT");
    for (const char* colour : {"Diffuse Min", "Diffuse Max"})
        EXPECT_NE(driver->find(component(colour, "##W")), nullptr) << colour;
    for (const char* colour : {"Envmap Min", "Envmap Max", "Specular Min", "Specular Max"}) {
        EXPECT_NE(driver->find(component(colour, "##Z")), nullptr) << colour;
        EXPECT_EQ(driver->find(component(colour, "##W")), nullptr) << colour;
    }
}

TEST_F(MaterialsTab, SaveWritesTheRecordAsEditedAndAnUnsafeNameShowsUnableToSaveInRed) {
    lay({"BODYPAINT", "CON", "A\\B"});
    start();
    pick(0, "BODYPAINT");
    ASSERT_TRUE(driver->type("EnvmapPower", "12.5"));
    const ImRect resetBefore = item("Reset").rect;
    ASSERT_TRUE(driver->click("Save"));
    driver->frame();

    const Bytes file = folder.readBytes(std::string(kMaterialsFolder) + "\\BODYPAINT.bin");
    ASSERT_EQ(file.size(), kMaterialFileSize);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 8),
              (Bytes{0x00, 0x52, 0x13, 0x00, 0xEC, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Bytes(file.begin() + 20, file.begin() + 24), (Bytes{0xD0, 0x07, 0x00, 0x00}));
    float power;
    std::memcpy(&power, file.data() + 92 + offsetof(CarMaterial, EnvmapPower) - 84, 4);
    EXPECT_EQ(power, 12.5f);
    EXPECT_EQ(rendered.find("Unable to save"), std::string::npos);

    for (const char* unsafe : {"CON", "A\\B"}) {
        SCOPED_TRACE(unsafe);
        pick(0, unsafe);
        ASSERT_TRUE(driver->click("Save"));
        driver->frame();
        EXPECT_NE(rendered.find("Unable to save"), std::string::npos) << rendered;
        // Red, under the Save button, and the row beside it has not moved.
        const ImRect save = item("Save").rect;
        const ImRect below(save.Min.x, save.Max.y, save.Max.x + 200,
                           item("DiffuseMinLevel").rect.Min.y);
        EXPECT_TRUE(Contains(ColoursIn(below), kColourRed));
        EXPECT_EQ(item("Reset").rect.Min, resetBefore.Min);
    }
    std::vector<std::string> saved;
    for (const auto& e : std::filesystem::directory_iterator(folder.at(kMaterialsFolder)))
        saved.push_back(e.path().filename().string());
    EXPECT_EQ(saved, std::vector<std::string>{"BODYPAINT.bin"});

    pick(0, "BODYPAINT");
    ASSERT_TRUE(driver->click("Save"));
    driver->frame();
    EXPECT_EQ(rendered.find("Unable to save"), std::string::npos);
}

TEST_F(MaterialsTab, PaintCheckboxesSetAndClearTheOverridesAndShowTheSelectedOnes) {
    lay({"BODYPAINT", "WHEELPAINT"});
    start();
    const HostAddr a = records[0], b = records[1];
    const auto ticked = [&](const char* box) { return item(box).checked(); };

    pick(0, "BODYPAINT");
    EXPECT_FALSE(ticked("Car paint"));
    ASSERT_TRUE(driver->click("Car paint"));
    ASSERT_TRUE(driver->click("Wheel paint")); // one material as both paints
    driver->frame();
    EXPECT_EQ(carPaint, a);
    EXPECT_EQ(wheelPaint, a);
    EXPECT_TRUE(ticked("Car paint"));
    EXPECT_TRUE(ticked("Wheel paint"));

    pick(0, "WHEELPAINT");
    EXPECT_FALSE(ticked("Car paint"));
    EXPECT_FALSE(ticked("Wheel paint"));
    ASSERT_TRUE(driver->click("Wheel paint"));
    EXPECT_EQ(wheelPaint, b);
    EXPECT_EQ(carPaint, a);

    pick(0, "BODYPAINT");
    EXPECT_TRUE(ticked("Car paint"));
    EXPECT_FALSE(ticked("Wheel paint"));
    ASSERT_TRUE(driver->click("Car paint"));
    EXPECT_EQ(carPaint, 0u);
    EXPECT_EQ(wheelPaint, b);
}

TEST_F(MaterialsTab, WheelPaintTooltipShowsWhileHoveredEvenWithThePopupOpen) {
    lay({"BODYPAINT"});
    start();
    pick(0, "BODYPAINT");
    // A tooltip's window ends the tab's text where it opens; nothing before it is a tooltip.
    const auto tooltipShown = [&] { return driver->windowSize("##Tooltip_00").has_value(); };
    driver->moveMouse(item("Car paint").centre());
    driver->frame();
    EXPECT_FALSE(tooltipShown());
    driver->moveMouse(item("Wheel paint").centre());
    driver->frame();
    ASSERT_TRUE(tooltipShown());
    const ImVec2 size = *driver->windowSize("##Tooltip_00");
    const float tipWidth =
        BodyTextWidth("Only works for painted wheels, in other case edit MAGSILVER");
    EXPECT_FLOAT_EQ(size.x, tipWidth + 2 * ImGui::GetStyle().WindowPadding.x);

    editor.requestReset();
    driver->frame(2);
    ASSERT_TRUE(item("Wheel paint").disabled());
    EXPECT_TRUE(tooltipShown());
}

TEST_F(MaterialsTab, ResetIsRedOnlyWhileHoveredOrHeld) {
    lay({"BODYPAINT"});
    start();
    pick(0, "BODYPAINT");
    const ImU32 hovered =
        ImGui::ColorConvertFloat4ToU32(ImVec4(220 / 255.0f, 3 / 255.0f, 1 / 255.0f, 2 / 3.0f));
    const ImU32 held =
        ImGui::ColorConvertFloat4ToU32(ImVec4(220 / 255.0f, 3 / 255.0f, 1 / 255.0f, 1));
    const ImRect reset = item("Reset").rect;
    const ImRect save = item("Save").rect;

    EXPECT_TRUE(Contains(ColoursIn(reset), kColourBlack));
    EXPECT_FALSE(Contains(ColoursIn(reset), hovered));

    // The red is the Reset button's alone: Save keeps the theme's hover colour.
    driver->moveMouse(save.GetCenter());
    driver->frame();
    EXPECT_FALSE(Contains(ColoursIn(save), hovered));
    EXPECT_TRUE(Contains(ColoursIn(save), ImGui::GetColorU32(ImGuiCol_ButtonHovered)));

    driver->moveMouse(reset.GetCenter());
    driver->frame();
    EXPECT_TRUE(Contains(ColoursIn(reset), hovered));
    ImGui::GetIO().AddMouseButtonEvent(ImGuiMouseButton_Left, true);
    driver->frame();
    EXPECT_TRUE(Contains(ColoursIn(reset), held));
    EXPECT_FALSE(Contains(ColoursIn(reset), kColourBlack));
    ImGui::GetIO().AddMouseButtonEvent(ImGuiMouseButton_Left, false);
    driver->frame();
}

class ResetAnswer : public MaterialsTab, public ::testing::WithParamInterface<bool> {};

TEST_P(ResetAnswer, YesPutsTheFirstSeenParametersBackCancelKeepsTheEdits) {
    const bool yes = GetParam();
    lay({"BODYPAINT", "WHEELPAINT"});
    start();
    pick(0, "BODYPAINT");
    const Bytes firstSeen = RecordBytes(records[0]);
    ASSERT_TRUE(driver->type("DiffusePower", "99"));
    typeIntoDrag(component("Diffuse Min", "##W"), "0.5");
    pick(0, "WHEELPAINT");
    pick(0, "BODYPAINT"); // a later pick keeps the first snapshot
    const Bytes edited = RecordBytes(records[0]);
    ASSERT_NE(edited, firstSeen);

    ASSERT_TRUE(driver->click("Reset"));
    EXPECT_TRUE(editor.resetRequested);
    driver->frame();
    EXPECT_TRUE(driver->windowSize("Reset"));
    EXPECT_TRUE(item("Save").disabled());
    EXPECT_NE(popupText.find("Are you sure you want to reset BODYPAINT material?"),
              std::string::npos)
        << popupText;

    ASSERT_TRUE(driver->click(ItemRef::Path("Reset", {yes ? "Yes" : "Cancel"})));
    EXPECT_FALSE(editor.resetRequested);
    driver->frame();
    EXPECT_FALSE(driver->windowSize("Reset"));
    EXPECT_EQ(RecordBytes(records[0]), yes ? firstSeen : edited);
    EXPECT_FALSE(item("Save").disabled());
}

INSTANTIATE_TEST_SUITE_P(Answers, ResetAnswer, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Yes" : "Cancel"; });

class MaterialsTabLayout : public MaterialsTab, public ::testing::WithParamInterface<float> {};

// Sizes the tab gives in pixels stay; gaps and the popup's buttons grow with the scale; the
// header row stays inside the window, and the editor rows come in their order.
TEST_P(MaterialsTabLayout, FixedAndScaledSizes) {
    lay({"BODYPAINT", "MAGSILVER"});
    start(GetParam());
    const float u = scale;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float listX = item("##BODYPAINT").rect.Min.x;
    pick(0, "MAGSILVER");
    ASSERT_EQ(editor.selected, records[1]);

    const ImRect save = item("Save").rect, car = item("Car paint").rect;
    const ImRect wheel = item("Wheel paint").rect, reset = item("Reset").rect;
    EXPECT_NEAR(save.Min.x - listX, 250.0f, 1.0f) << "the list column is 250 wide";
    EXPECT_FLOAT_EQ(car.Min.x - save.Max.x, spacing + 50 * u);
    EXPECT_FLOAT_EQ(wheel.Min.x - car.Max.x, spacing + 10 * u);
    EXPECT_FLOAT_EQ(reset.Min.x - wheel.Max.x, spacing + 10 * u);
    EXPECT_EQ(reset.GetSize(), ImVec2(100, 30));
    EXPECT_LE(reset.Max.x, 700 * u) << "the row ends inside the window";

    // A number field, its step buttons included, is 150 wide.
    const RecordedItem& field = item("DiffuseMinLevel");
    EXPECT_FLOAT_EQ(item(ItemRef("+", field.id)).rect.Max.x - field.rect.Min.x, 150.0f);

    // The editor's widgets top to bottom, a colour edit by its first component.
    const auto colour = [&](const char* label) { return component(label, "##X"); };
    const ItemRef rows[] = {"DiffuseMinLevel",
                            "DiffuseMaxLevel",
                            "DiffuseClamp",
                            "DiffuseFlakes",
                            "DiffusePower",
                            "DiffuseVinylScale",
                            colour("Diffuse Min"),
                            colour("Diffuse Max"),
                            "EnvmapMinLevel",
                            "EnvmapMaxLevel",
                            "EnvmapClamp",
                            "EnvmapPower",
                            "EnvmapVinylScale",
                            colour("Envmap Min"),
                            colour("Envmap Max"),
                            "SpecularMinLevel",
                            "SpecularMaxLevel",
                            "SpecularFlakes",
                            "SpecularPower",
                            "SpecularVinylScale",
                            colour("Specular Min"),
                            colour("Specular Max"),
                            "VinylLuminanceMinLevel",
                            "VinylLuminanceMaxLevel"};
    float lastY = reset.Max.y;
    for (const ItemRef& row : rows) {
        SCOPED_TRACE(row.describe());
        const float y = item(row).rect.Min.y;
        EXPECT_GT(y, lastY);
        lastY = y;
    }

    ASSERT_TRUE(driver->click("Reset"));
    driver->frame();
    const ImRect yes = item(ItemRef::Path("Reset", {"Yes"})).rect;
    const ImRect cancel = item(ItemRef::Path("Reset", {"Cancel"})).rect;
    EXPECT_EQ(yes.GetSize(), ImVec2(120 * u, 30 * u));
    EXPECT_EQ(cancel.GetSize(), ImVec2(120 * u, 30 * u));
    EXPECT_FLOAT_EQ(cancel.Min.x - yes.Max.x, spacing + 100 * u);
    EXPECT_EQ(cancel.Min.y, yes.Min.y);
}

INSTANTIATE_TEST_SUITE_P(Scales, MaterialsTabLayout, ::testing::Values(1.0f, 2.0f));

} // namespace
} // namespace vantor
