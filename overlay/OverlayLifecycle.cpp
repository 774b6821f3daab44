#include "overlay/LayoutFile.h"
#include "overlay/Overlay.h"

#include "overlay/OverlayFonts.h"
#include "overlay/OverlayStyle.h"
#include "overlay/OverlayWindow.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace vantor {

namespace {

// What the tool sets up once per process, at the first initialisation: after it, hotkeys work.
void SetUpOncePerProcess(ToolState& state, Platform& platform, void* window) {
    if (state.windowProcInstalled)
        return;
    platform.replaceWindowProc(window);
    platform.showCursor(false);
    for (const char* folder : kOverlayFolders)
        platform.createDirectory(folder);
    state.windowProcInstalled = true;
}

} // namespace

bool InitOverlay(ToolState& state, Platform& platform, FileSystem& files, const OverlaySetup& setup,
                 float uiScale, void* window, IDirect3DDevice9* device) {
    if (state.overlayInitialised)
        return true;
    // CreateContext keeps an existing current context current; the new one is meant.
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    io.IniFilename = nullptr; // the layout is read and written here, bounded
    if (setup.layoutFile)
        LoadLayout(files, setup.layoutFile, OverlayWindowNames());
    AddOverlayFonts(*io.Fonts, *setup.fonts, uiScale);
    ApplyOverlayColours(ImGui::GetStyle());

    SetUpOncePerProcess(state, platform, window);

    // Read before the back-end starts, so that the size is known even when it does not.
    WindowRect rect;
    if (platform.windowRect(window, rect)) {
        state.windowWidth = rect.right - rect.left;
        state.windowHeight = rect.bottom - rect.top;
    }
    if (!setup.backend->init(window, device, state.windowWidth, state.windowHeight)) {
        ImGui::DestroyContext(context);
        return false;
    }
    state.overlayInitialised = true;
    return true;
}

void RunOverlayFrame(OverlayBackend& backend, OverlayRecords& records) {
    records.backBuffer = backend.backBufferSize();
    backend.newFrame();
    ImGui::NewFrame();
    try {
        DrawOverlay(records);
    } catch (...) {
        // The frame is ended undrawn, with what the drawing left open (windows, fonts, colours,
        // disabled blocks) closed, so that the next one starts as any other.
        ImGui::ErrorCheckEndFrameRecover(nullptr);
        ImGui::EndFrame();
        throw;
    }
    ImGui::Render();
    backend.render();
}

void SaveOverlayLayout(const OverlaySetup& setup, FileSystem& files) {
    if (setup.layoutFile)
        SaveLayout(files, setup.layoutFile, OverlayWindowNames(), false);
}

void ShutdownOverlay(ToolState& state, const OverlaySetup& setup, FileSystem& files) {
    if (!state.overlayInitialised)
        return;
    setup.backend->shutdown();
    if (setup.layoutFile)
        SaveLayout(files, setup.layoutFile, OverlayWindowNames(), true);
    ImGui::DestroyContext(); // the current one, ours
    state.overlayInitialised = false;
}

} // namespace vantor
