#pragma once
// What the overlay itself keeps for the life of the process (a device reset rebuilds the Dear
// ImGui context, not this).
#include "overlay/VisualsTab.h"

#include <cstdint>

namespace vantor {

enum OverlayTab : std::int32_t {
    kTabCamera = 0,
    kTabTracks = 1,
    kTabVisuals = 2,
    kTabMaterials = 3,
    kTabMisc = 4,
    kTabAbout = 5,
};

struct OverlayState {
    std::int32_t selectedTab = kTabCamera;
    bool removeTrackPopupOpen = false; // the Tracks tab's "Remove track" question
    VisualsTabState visuals;
};

} // namespace vantor
