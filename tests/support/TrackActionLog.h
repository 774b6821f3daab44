#pragma once
// A track-action runner that records what the hotkeys asked of the track manager, in order.
// Only the thread that runs the frames writes it.
#include "host/HotkeyHandOff.h"

#include <vector>

namespace vantor::test {

inline std::vector<TrackAction>& TrackActionLog() {
    static std::vector<TrackAction> log;
    return log;
}

inline void RecordTrackAction(ToolContext&, TrackAction action) {
    TrackActionLog().push_back(action);
}

} // namespace vantor::test
