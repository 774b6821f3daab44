#pragma once
// What the stand-in host observes of the tool during a run. Written on the host's main thread
// (and by its own machine code), read once at the end.
#include "camera/CameraMath.h"

#include <cstdint>

extern "C" {
// Filled by the function at 0x585290 (assembly: it reads its own return address).
extern volatile std::uint32_t standinGateCalls;
extern volatile std::uint32_t standinGateReturn;
extern volatile std::uint32_t standinGateThis;
}

namespace vantor::standin {

struct Recorder {
    // Machine-code routines: runs of the code after the skip jump, calls reaching the original
    // function at the 6-byte call site, and ESP mismatches after each call site.
    std::uint32_t skipBodyRuns = 0;
    std::uint32_t nullSiteOriginalCalls = 0;
    std::uint32_t nullSiteBadArgument = 0;
    std::uint32_t nullSiteImbalance = 0;
    std::uint32_t gateSiteImbalance = 0;
    std::uint32_t gateWrongThis = 0;
    std::uint32_t gateWrongReturn = 0;

    // The camera function: calls that reached the host's own code, those whose camera, matrix
    // pointer or float differed from what the caller passed, those whose view was replaced,
    // and ESP mismatches.
    std::uint32_t cameraCalls = 0;
    std::uint32_t cameraArgsChanged = 0;
    std::uint32_t cameraViewReplaced = 0;
    std::uint32_t cameraImbalance = 0;
    std::uint32_t lookAtCalls = 0;
    std::uint32_t removeSkidsCalls = 0;

    // XInputGetState as the tool calls it.
    std::uint32_t xinputCalls = 0;
    std::uint32_t xinputCallsInEndScene = 0;
    std::uint32_t xinputCallsOtherUser = 0;

    // EndScene in progress on the host's side.
    bool inEndScene = false;
};

Recorder& Record();

} // namespace vantor::standin
