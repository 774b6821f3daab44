#include "overlay/HeadlessOverlayBackend.h"

#include <imgui.h>

#include <algorithm>

namespace vantor {

bool HeadlessOverlayBackend::init(void*, IDirect3DDevice9*, std::int32_t windowWidth,
                                  std::int32_t windowHeight) {
    // A renderer builds the atlas when it makes its font texture; Dear ImGui needs it built.
    if (!ImGui::GetIO().Fonts->Build())
        return false;
    displayWidth_ = static_cast<float>(std::max(windowWidth, 0));
    displayHeight_ = static_cast<float>(std::max(windowHeight, 0));
    return true;
}

void HeadlessOverlayBackend::newFrame() {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(displayWidth_, displayHeight_);
    io.DeltaTime = kFrameTime;
}

} // namespace vantor
