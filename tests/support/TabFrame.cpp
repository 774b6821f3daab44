/*
 * Test helpers that draw a tab body inside the overlay shell's main window and inspect what Dear
 * ImGui drew. DrawTabFrame does the drawing and, when asked, routes Dear ImGui's clipboard log
 * into the frame's text. DrawInTabWindow and StartTabDriver both draw through it, and DrewInColour
 * searches the vertices of one named, active window.
 */
#include "tests/support/TabFrame.h"

#include "overlay/OverlayFonts.h"
#include "overlay/OverlayScale.h"
#include "overlay/OverlayShell.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace vantor::test {

void DrawTabFrame(TabFrame& frame, FunctionRef body, FunctionRef popups) {
    // A log to the "clipboard" hands its text over whenever a window's end closes it.
    frame.text.clear();
    // The callback appends each logged chunk, plus a newline, to frame.text. It stays installed on
    // the context after this frame.
    if (frame.logText) {
        ImGuiIO& io = ImGui::GetIO();
        io.ClipboardUserData = &frame.text;
        io.SetClipboardTextFn = [](void* text, const char* logged) {
            static_cast<std::string*>(text)->append(logged).append("\n");
        };
    }

    const float scale = frame.uiScale;
    // An empty popupOpen function counts as no popup being open.
    const bool popupOpen = frame.popupOpen && frame.popupOpen();
    // The width is fixed at 700 and the height comes from the frame, both scaled. ImGuiCond_Always
    // reapplies the size on every frame.
    ImGui::SetNextWindowSize(ImVec2(700.0f * scale, frame.height * scale), ImGuiCond_Always);
    ImGui::Begin(kMainWindowName, nullptr, MainWindowFlags(popupOpen));
    if (frame.logText)
        LogWindowText();
    ImGui::BeginDisabled(popupOpen);
    // Places the body below the banner and tab row, scaled like the window.
    ImGui::SetCursorPosY(kTabBodyTop * scale);
    ImGui::PushFont(OverlayFont(kFontBody));
    body();
    ImGui::PopFont();
    ImGui::EndDisabled();
    // Popups come after EndDisabled, so they stay usable while the body is disabled. They come
    // before End, so they are inside the main window.
    popups();
    ImGui::End();
}

void DrawInTabWindow(FunctionRef body, float uiScale) {
    TabFrame frame;
    frame.uiScale = EffectiveUIScale(uiScale);
    frame.logText = false;
    ImGui::SetNextWindowPos(ImVec2(40.0f, 30.0f), ImGuiCond_Always);
    DrawTabFrame(frame, body, [] {});
}

void StartTabDriver(std::optional<OverlayDriver>& driver, TabFrame& frame, float scale,
                    std::function<void()> body, std::function<void()> popups) {
    frame.uiScale = scale;
    driver.reset(); // one context at a time
    // The lambda captures frame by reference, so frame must outlive the driver.
    driver.emplace([&frame, body = std::move(body),
                    popups = std::move(popups)] { DrawTabFrame(frame, body, popups); },
                   DriverOptions{.uiScale = scale});
    driver->frame(2);
}

void LogWindowText() {
    ImGui::LogToClipboard();
}

bool DrewInColour(OverlayDriver& driver, std::string_view window, ImU32 colour) {
    for (const ImGuiWindow* w : driver.context().Windows) {
        // Only an active window with exactly this name counts, so a hidden window's old draw list
        // is skipped.
        if (window != w->Name || !w->Active)
            continue;
        for (const ImDrawVert& v : w->DrawList->VtxBuffer)
            if (v.col == colour)
                return true;
    }
    return false;
}

} // namespace vantor::test
