#include "tests/support/ItemRecorder.h"

namespace vantor::test {

namespace {
ItemRecorder* RecorderOf(ImGuiContext* context) {
    return context ? static_cast<ItemRecorder*>(context->TestEngine) : nullptr;
}
} // namespace

ItemRecorder::ItemRecorder(ImGuiContext& context) : context_(context) {
    items_.reserve(256);
    context_.TestEngine = this;
    context_.TestEngineHookItems = true;
    ImGuiContextHook hook;
    hook.Type = ImGuiContextHookType_NewFramePre;
    hook.UserData = this;
    hook.Callback = [](ImGuiContext*, ImGuiContextHook* self) {
        static_cast<ItemRecorder*>(self->UserData)->items_.clear();
    };
    frameHook_ = ImGui::AddContextHook(&context_, &hook);
}

ItemRecorder::~ItemRecorder() {
    ImGui::RemoveContextHook(&context_, frameHook_);
    context_.TestEngineHookItems = false;
    context_.TestEngine = nullptr;
}

void ItemRecorder::itemAdded(ImGuiID id, const ImRect& rect, const ImGuiLastItemData* data) {
    const ImGuiWindow* window = context_.CurrentWindow;
    RecordedItem item;
    item.id = id;
    item.rect = rect;
    item.isWindow = window && window->ID == id && !data;
    if (window) {
        item.window = window->Name;
        if (!item.isWindow && window->IDStack.Size > 0)
            item.scopeId = window->IDStack.back();
    }
    item.itemFlags = data ? data->InFlags : context_.CurrentItemFlags;
    item.buttonColour = ImGui::ColorConvertFloat4ToU32(context_.Style.Colors[ImGuiCol_Button]);
    item.textColour = ImGui::ColorConvertFloat4ToU32(context_.Style.Colors[ImGuiCol_Text]);
    items_.push_back(std::move(item));
}

void ItemRecorder::itemInfo(ImGuiID id, const char* label, ImGuiItemStatusFlags flags) {
    // The widget reports on the item it has just added; a field reports twice (inner text box,
    // then the field's own label), and the last report wins.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->id == id) {
            it->label = label ? label : "";
            it->statusFlags = flags;
            return;
        }
}

const char* ItemRecorder::labelOf(ImGuiID id) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->id == id && !it->label.empty())
            return it->label.c_str();
    return nullptr;
}

ImGuiID IdPath(std::string_view window, std::initializer_list<std::string_view> stack) {
    // As Dear ImGui hashes: the window's name from seed 0, each level seeded by the one before.
    // An empty level hashes to its seed.
    ImGuiID id = ImHashStr(window.data(), window.size(), 0);
    for (std::string_view level : stack)
        if (!level.empty())
            id = ImHashStr(level.data(), level.size(), id);
    return id;
}

} // namespace vantor::test

// The hooks Dear ImGui calls when built with IMGUI_ENABLE_TEST_ENGINE.
void ImGuiTestEngineHook_ItemAdd(ImGuiContext* ctx, ImGuiID id, const ImRect& bb,
                                 const ImGuiLastItemData* item_data) {
    if (auto* recorder = vantor::test::RecorderOf(ctx))
        recorder->itemAdded(id, bb, item_data);
}

void ImGuiTestEngineHook_ItemInfo(ImGuiContext* ctx, ImGuiID id, const char* label,
                                  ImGuiItemStatusFlags flags) {
    if (auto* recorder = vantor::test::RecorderOf(ctx))
        recorder->itemInfo(id, label, flags);
}

// Dear ImGui's debug log reaches the hooks only when asked to; the driver does not ask.
void ImGuiTestEngineHook_Log(ImGuiContext*, const char*, ...) {}

const char* ImGuiTestEngine_FindItemDebugLabel(ImGuiContext* ctx, ImGuiID id) {
    auto* recorder = vantor::test::RecorderOf(ctx);
    return recorder ? recorder->labelOf(id) : nullptr;
}
