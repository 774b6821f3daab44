#pragma once
// Records every item Dear ImGui submits in a frame, through its item hooks (built into the tests'
// Dear ImGui): rectangle, identifier, scope, label, status and item flags, and the button and text
// colours in force. Attached to one context; each new frame starts a fresh record.
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <string_view>
#include <vector>

namespace vantor::test {

struct RecordedItem {
    ImGuiID id = 0;
    ImGuiID scopeId = 0; // the identifier stack's top when submitted ("+" of a field: the field)
    std::string window;  // name of the window it was submitted in
    std::string label;   // as given to the widget, "##" part included; empty when none was reported
    ImRect rect;
    ImGuiItemFlags itemFlags = 0; // ImGuiItemFlags_*, as submitted
    ImGuiItemStatusFlags statusFlags =
        0;                  // ImGuiItemStatusFlags_*, as reported after the widget ran
    ImU32 buttonColour = 0; // ImGuiCol_Button then
    ImU32 textColour = 0;   // ImGuiCol_Text then
    bool isWindow = false;  // the window itself, registered by Begin

    bool disabled() const { return (itemFlags & ImGuiItemFlags_Disabled) != 0; }
    bool checked() const { return (statusFlags & ImGuiItemStatusFlags_Checked) != 0; }
    ImVec2 centre() const { return rect.GetCenter(); }
};

class ItemRecorder {
public:
    explicit ItemRecorder(ImGuiContext& context);
    ~ItemRecorder();
    ItemRecorder(const ItemRecorder&) = delete;
    ItemRecorder& operator=(const ItemRecorder&) = delete;

    // The items of the current frame, or of the last one between frames, in submission order.
    const std::vector<RecordedItem>& items() const { return items_; }

    // Entry points of the hooks.
    void itemAdded(ImGuiID id, const ImRect& rect, const ImGuiLastItemData* data);
    void itemInfo(ImGuiID id, const char* label, ImGuiItemStatusFlags flags);
    const char* labelOf(ImGuiID id) const;

private:
    ImGuiContext& context_;
    ImGuiID frameHook_ = 0;
    std::vector<RecordedItem> items_;
};

// The identifier Dear ImGui gives an item reached from a window through an identifier stack:
// IdPath("Vantor v1.1", {"CameraTabTable", "##CameraMovementSpeed"}).
ImGuiID IdPath(std::string_view window, std::initializer_list<std::string_view> stack);

} // namespace vantor::test
