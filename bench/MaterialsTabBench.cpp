// One overlay frame on the MATERIALS tab: 300 game materials in the list, one of them picked and
// shown in the editor, in a window of the shell's size for this tab.
#include "bench/ImGuiFrameBench.h"
#include "host/NativeFileSystem.h"
#include "overlay/MaterialsTab.h"
#include "overlay/OverlayFonts.h"
#include "overlay/OverlayShell.h"
#include "tests/support/HostMaterials.h"
#include "tests/support/HostMemoryMap.h"

#include <imgui.h>

#include <vector>

namespace vantor {
namespace {

constexpr int kMaterials = 300;

void BM_OverlayFrameMaterialsTab(benchmark::State& state) {
    if (!test::ResetHostMemory()) {
        state.SkipWithError("host address range unavailable");
        return;
    }
    const std::vector<HostAddr> records = test::LayOutHostMaterials(kMaterials);
    MaterialEditorState editor;
    Shared<HostAddr> carPaint = 0;
    Shared<HostAddr> wheelPaint = 0;
    editor.selectMaterial(records[kMaterials / 2]);
    editor.toggleCarPaint(carPaint);
    NativeFileSystem files; // nothing is saved: no click
    bench::RunImGuiFrames(state, [&] {
        ImGui::SetNextWindowSize(ImVec2(700, 800), ImGuiCond_Always);
        ImGui::Begin(kMainWindowName, nullptr, MainWindowFlags(false));
        ImGui::SetCursorPosY(108); // below the banner and the tab row
        ImGui::PushFont(OverlayFont(kFontBody));
        DrawMaterialsTab(editor, {carPaint, wheelPaint}, files, 1.0f);
        ImGui::PopFont();
        ImGui::End();
    });
    if (editor.selected != records[kMaterials / 2])
        state.SkipWithError("the picked material was lost");
}
BENCHMARK(BM_OverlayFrameMaterialsTab)
    ->Name(std::string(bench::kOverlayFramePrefix) + "MaterialsTab");

} // namespace
} // namespace vantor
