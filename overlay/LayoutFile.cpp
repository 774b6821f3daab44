#include "overlay/LayoutFile.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <vector>

namespace vantor {

namespace {

constexpr std::string_view kWindowEntry = "[Window][";

// The window an entry header line names, or nothing when the line opens another kind of entry.
std::string_view WindowNamed(std::string_view header) {
    if (!header.starts_with(kWindowEntry) || !header.ends_with(']'))
        return {};
    return header.substr(kWindowEntry.size(), header.size() - kWindowEntry.size() - 1);
}

bool Listed(std::string_view name, std::span<const char* const> windows) {
    return std::any_of(windows.begin(), windows.end(),
                       [&](const char* w) { return !name.empty() && name == w; });
}

} // namespace

std::string ToolWindowEntries(std::string_view text, std::span<const char* const> windows) {
    std::string kept;
    std::vector<std::string_view> seen; // at most one per window
    bool keeping = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.starts_with('[')) {
            const std::string_view name = WindowNamed(line);
            keeping =
                Listed(name, windows) && std::find(seen.begin(), seen.end(), name) == seen.end();
            if (keeping)
                seen.push_back(name);
        }
        if (keeping && !line.empty())
            kept.append(line).append("\n");
    }
    return kept;
}

void LoadLayout(FileSystem& fs, const char* path, std::span<const char* const> windows) {
    std::string text;
    const WholeFileRead read = ReadWholeFile(fs, path, text, kMaxLayoutFileSize);
    const std::string entries = ToolWindowEntries(text, windows);
    if (!entries.empty())
        ImGui::LoadIniSettingsFromMemory(entries.data(), entries.size());
    // Whatever the file held beyond the entries given is dropped from it at the next save.
    if (read == WholeFileRead::TooLarge || (read == WholeFileRead::Read && entries != text))
        ImGui::MarkIniSettingsDirty();
}

bool SaveLayout(FileSystem& fs, const char* path, std::span<const char* const> windows,
                bool contextEnding) {
    ImGuiIO& io = ImGui::GetIO();
    // While a window is dragged its place changes every frame: Dear ImGui asks for a save a
    // while after the last change, and a context that ends saves what it has not yet.
    const bool pending = ImGui::GetCurrentContext()->SettingsDirtyTimer > 0.0f;
    if (!io.WantSaveIniSettings && !(contextEnding && pending))
        return true;
    io.WantSaveIniSettings = false;
    std::size_t size = 0;
    const char* all = ImGui::SaveIniSettingsToMemory(&size); // clears the pending save
    const std::string entries = ToolWindowEntries({all, size}, windows);
    if (fs.replaceFile(path, entries.data(), entries.size()))
        return true;
    ImGui::MarkIniSettingsDirty(); // the old file stays; asked again later
    return false;
}

void KeepWindowOnScreen(const char* window, float width, float height, float bannerHeight) {
    if (ImGui::FindWindowByName(window))
        return;
    ImGuiWindowSettings* saved = ImGui::FindWindowSettingsByID(ImHashStr(window));
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    if (!saved || display.x <= 0.0f || display.y <= 0.0f)
        return;
    const float left = saved->Pos.x, top = saved->Pos.y;
    const float seenWidth =
        std::max(0.0f, std::min(left + width, display.x) - std::max(left, 0.0f));
    const float seenHeight =
        std::max(0.0f, std::min(top + height, display.y) - std::max(top, 0.0f));
    if (seenWidth * seenHeight < width * bannerHeight) {
        // Where Dear ImGui puts a window it has no place for.
        const ImVec2 origin = ImGui::GetMainViewport()->Pos;
        saved->Pos =
            ImVec2ih(static_cast<short>(origin.x + 60.0f), static_cast<short>(origin.y + 60.0f));
        ImGui::MarkIniSettingsDirty();
    }
}

} // namespace vantor
