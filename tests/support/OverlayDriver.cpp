/*
 * Runs a private Dear ImGui context around a draw function, queues synthetic input events and
 * steps frames so that the widgets see each event. It locates widgets through the ItemRecorder's
 * record of the last frame. Each entry point makes the driver's context current first, directly or
 * through frame or moveMouse, so several drivers can coexist. Lookups by label or path feed click,
 * hold, drag and type, which reduce to mouse and key events; window queries read the context's
 * window list.
 */
#include "tests/support/OverlayDriver.h"

#include "overlay/OverlayStyle.h"
#include "tests/support/ImGuiAllocationCounter.h"
#include "tests/support/OverlayTestFonts.h"

namespace vantor::test {

// ADD_FAILURE_AT records a non-fatal failure at the asserting line and returns, so Dear ImGui
// carries on after the failure.
void ImGuiAssertFailed(const char* expression, const char* file, int line) {
    ADD_FAILURE_AT(file, line) << "Dear ImGui assertion failed: " << expression;
}

namespace {
// The number of intermediate mouse positions in a drag, each in its own frame, so widgets see
// motion rather than one jump.
constexpr int kDragSteps = 4;

bool LabelMatches(std::string_view label, std::string_view query) {
    if (label == query)
        return true;
    // "Save" also finds "Save##popup"; a query with its own "##" must match whole.
    const auto hidden = label.find("##");
    // Example: label "Save##popup" matches query "Save" but not "Save##other", and label "Save"
    // matches only "Save".
    return hidden != std::string_view::npos && query.find("##") == std::string_view::npos &&
           label.substr(0, hidden) == query;
}
} // namespace

ItemRef ItemRef::Path(std::string_view window, std::initializer_list<std::string_view> stack) {
    // Matching goes by id alone; the label is replaced by a readable path used only in failure
    // messages.
    ItemRef ref("");
    ref.id = IdPath(window, stack);
    std::string path(window);
    for (std::string_view level : stack)
        path.append("/").append(level);
    ref.label = path;
    return ref;
}

std::string ItemRef::describe() const {
    // A path ref, which has a non-zero id, is described by its path, e.g. the item at
    // "Main/Table/##Speed".
    std::string text = id ? "the item at \"" + label + "\"" : "an item labelled \"" + label + "\"";
    if (scope)
        text += " in scope " + std::to_string(scope);
    return text;
}

OverlayDriver::OverlayDriver(std::function<void()> draw, DriverOptions options)
    : draw_(std::move(draw)) {
    // This runs before the context is created, so every allocation the context makes is counted.
    CountImGuiAllocations();
    // The context borrows the shared atlas for this scale, so fonts are not rebuilt for each
    // driver.
    context_ = ImGui::CreateContext(&SharedOverlayAtlas(options.uiScale));
    use();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // tests leave no layout file behind
    io.DisplaySize = options.displaySize;
    io.DeltaTime = 1.0f / 60.0f;
    ApplyOverlayColours(ImGui::GetStyle());
    // The recorder is created last, once the context is current and styled, because it attaches a
    // hook to the context.
    recorder_ = std::make_unique<ItemRecorder>(*context_);
}

OverlayDriver::~OverlayDriver() {
    // The recorder removes its hook and clears the context's test engine pointer, so it must go
    // before the context does.
    recorder_.reset();
    ImGui::DestroyContext(context_);
}

void OverlayDriver::use() const {
    ImGui::SetCurrentContext(context_);
}

void OverlayDriver::frame(int count) {
    use();
    for (int i = 0; i < count; ++i) {
        // The recorder's frame hook clears the record here, so after the loop items() holds only
        // the last frame's items.
        ImGui::NewFrame();
        draw_();
        ImGui::Render();
    }
}

void OverlayDriver::moveMouse(ImVec2 position) {
    use();
    ImGui::GetIO().AddMousePosEvent(position.x, position.y);
    // The event is only queued; this frame applies it, so hover is settled before any press.
    frame();
}

void OverlayDriver::clickAt(ImVec2 position) {
    moveMouse(position);
    ImGui::GetIO().AddMouseButtonEvent(ImGuiMouseButton_Left, true);
    // Press and release each get their own frame, so the widget sees the button held in one frame
    // and released in the next.
    frame();
    ImGui::GetIO().AddMouseButtonEvent(ImGuiMouseButton_Left, false);
    frame();
}

void OverlayDriver::dragAt(ImVec2 from, ImVec2 delta) {
    moveMouse(from);
    ImGui::GetIO().AddMouseButtonEvent(ImGuiMouseButton_Left, true);
    frame();
    for (int step = 1; step <= kDragSteps; ++step) {
        // With kDragSteps at 4 and delta (100, 0), the mouse visits from + 25, 50, 75 and 100 in x
        // before the release.
        const float part = static_cast<float>(step) / kDragSteps;
        moveMouse(ImVec2(from.x + delta.x * part, from.y + delta.y * part));
    }
    ImGui::GetIO().AddMouseButtonEvent(ImGuiMouseButton_Left, false);
    frame();
}

void OverlayDriver::pressKey(ImGuiKey key) {
    use();
    ImGui::GetIO().AddKeyEvent(key, true);
    frame();
    ImGui::GetIO().AddKeyEvent(key, false);
    frame();
}

void OverlayDriver::typeText(std::string_view text) {
    use();
    // The text is copied because a string_view need not end in a null character.
    ImGui::GetIO().AddInputCharactersUTF8(std::string(text).c_str());
    frame();
}

testing::AssertionResult OverlayDriver::click(const ItemRef& ref) {
    const RecordedItem* item = find(ref);
    // find fails both when no item matches and when several do.
    if (!item)
        return testing::AssertionFailure() << "no single " << ref.describe();
    clickAt(item->centre());
    return testing::AssertionSuccess();
}

testing::AssertionResult OverlayDriver::hold(const ItemRef& ref, int frames) {
    const RecordedItem* item = find(ref);
    if (!item)
        return testing::AssertionFailure() << "no single " << ref.describe();
    moveMouse(item->centre());
    ImGui::GetIO().AddMouseButtonEvent(ImGuiMouseButton_Left, true);
    // The button stays down for the given number of frames before the release frame.
    frame(frames);
    ImGui::GetIO().AddMouseButtonEvent(ImGuiMouseButton_Left, false);
    frame();
    return testing::AssertionSuccess();
}

testing::AssertionResult OverlayDriver::drag(const ItemRef& ref, ImVec2 delta) {
    const RecordedItem* item = find(ref);
    if (!item)
        return testing::AssertionFailure() << "no single " << ref.describe();
    dragAt(item->centre(), delta);
    return testing::AssertionSuccess();
}

testing::AssertionResult OverlayDriver::type(const ItemRef& ref, std::string_view text) {
    // The click focuses the field; if the item cannot be found, the click's failure is returned
    // unchanged.
    if (auto clicked = click(ref); !clicked)
        return clicked;
    use();
    // Ctrl goes down in its own frame before A, so the field sees Ctrl+A and selects all; the
    // typed text then replaces the selection, and Enter follows.
    ImGui::GetIO().AddKeyEvent(ImGuiMod_Ctrl, true);
    frame();
    pressKey(ImGuiKey_A);
    ImGui::GetIO().AddKeyEvent(ImGuiMod_Ctrl, false);
    frame();
    typeText(text);
    pressKey(ImGuiKey_Enter);
    return testing::AssertionSuccess();
}

std::vector<const RecordedItem*> OverlayDriver::findAll(const ItemRef& ref) const {
    std::vector<const RecordedItem*> found;
    for (const RecordedItem& item : recorder_->items()) {
        // Window entries registered by Begin are skipped, so a window's name never matches as a
        // widget label.
        if (item.isWindow)
            continue;
        // An id ref ignores label and scope; a label ref with scope 0 searches every scope.
        const bool matches = ref.id ? item.id == ref.id
                                    : LabelMatches(item.label, ref.label) &&
                                          (!ref.scope || item.scopeId == ref.scope);
        if (matches)
            found.push_back(&item);
    }
    return found;
}

const RecordedItem* OverlayDriver::find(const ItemRef& ref) const {
    const auto found = findAll(ref);
    // Several matches give null, just as none does; findAll returns all of them.
    return found.size() == 1 ? found.front() : nullptr;
}

bool OverlayDriver::isHovered(const RecordedItem& item) const {
    // The hovered id is the context's state after the last frame run.
    return context_->HoveredId == item.id;
}

const ImGuiWindow* OverlayDriver::window(std::string_view name) const {
    for (const ImGuiWindow* w : context_->Windows)
        if (name == w->Name)
            return w;
    return nullptr;
}

std::optional<ImVec2> OverlayDriver::windowSize(std::string_view name) const {
    const ImGuiWindow* w = window(name);
    // A window that was not active in the last frame counts as absent even though it remains in
    // the list.
    return w && w->Active ? std::optional(w->Size) : std::nullopt;
}

std::optional<ImVec2> OverlayDriver::windowPos(std::string_view name) const {
    const ImGuiWindow* w = window(name);
    return w && w->Active ? std::optional(w->Pos) : std::nullopt;
}

std::string OverlayDriver::topWindowAt(ImVec2 position) const {
    // Windows are kept back to front.
    for (int i = context_->Windows.Size - 1; i >= 0; --i) {
        const ImGuiWindow* w = context_->Windows[i];
        // Child windows are skipped, so the answer is the top-level window that contains the
        // point.
        if (w->Active && !w->Hidden && !(w->Flags & ImGuiWindowFlags_ChildWindow) &&
            w->Rect().Contains(position))
            return w->Name;
    }
    return {};
}

float OverlayDriver::fontSize(int index) const {
    const ImFontAtlas* atlas = context_->IO.Fonts;
    // An index outside the atlas's fonts gives 0 rather than failing.
    return index >= 0 && index < atlas->Fonts.Size ? atlas->Fonts[index]->FontSize : 0.0f;
}

} // namespace vantor::test
