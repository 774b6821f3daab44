#include "overlay/HeadlessOverlayBackend.h"

#include <imgui.h>

#include <algorithm>

namespace vantor {

bool HeadlessOverlayBackend::init(void*, IDirect3DDevice9*, std::int32_t windowWidth,
                                  std::int32_t windowHeight) {
    // A renderer builds the atlas when it makes its font texture; Dear ImGui needs it built.
    if (!ImGui::GetIO().Fonts->Build())
        return false;
    size_ = {std::max(windowWidth, 0), std::max(windowHeight, 0)};
    return true;
}

void HeadlessOverlayBackend::newFrame() {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(size_.width), static_cast<float>(size_.height));
    io.DeltaTime = kFrameTime;
}

} // namespace vantor
