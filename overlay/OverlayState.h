#pragma once
// What the overlay keeps for the life of the process (a device reset rebuilds the Dear ImGui
// context, not this), and what it is brought up with.
#include "materials/MaterialFiles.h"
#include "overlay/OverlayBackend.h"
#include "overlay/OverlayFonts.h"
#include "overlay/OverlayShell.h"
#include "overlay/PathPreview.h"
#include "overlay/VisualsTab.h"
#include "tracks/TrackFiles.h"

#include <array>
#include <cstdint>

namespace vantor {

struct OverlayState {
    std::int32_t selectedTab = kTabCamera;
    bool removeTrackPopupOpen = false; // the Tracks tab's "Remove track" question
    bool linkRequested = false;        // the About tab's button: open the link after the frame
    VisualsTabState visuals;
    PathScratch path; // the path preview's working memory
};

// The layout file (where the tool's windows were placed), and the folders made at the first
// initialisation, in this order.
inline constexpr const char* kLayoutFile = "scripts\\Vantor\\imgui.ini";
inline constexpr std::array<const char*, 3> kOverlayFolders = {"scripts\\Vantor", kTracksFolder,
                                                               kMaterialsFolder};

// What the overlay is brought up with, for the life of the process.
struct OverlaySetup {
    OverlayBackend* backend = nullptr; // none: the tool runs without an overlay
    FontSource* fonts = nullptr;       // the five fonts' bytes
    const char* layoutFile = nullptr;  // where the windows' places are kept, or null for nowhere
};

} // namespace vantor
