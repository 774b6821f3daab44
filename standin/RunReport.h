#pragma once
// The stand-in's report of a run: what the run saw on its way (the facts its game loop collects),
// then what the tool left in the game's code, memory and calls at the end.
#include "base/HostMemory.h"
#include "standin/HostGame.h"
#include "standin/ModuleInspect.h"
#include "standin/Recorder.h"
#include "standin/Report.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

namespace vantor::standin {

// Where the four detoured functions begin: the device's Reset, EndScene and Present, the camera
// function.
struct DetourEntries {
    std::uint32_t reset, endScene, present, camera;
};

// Whether the code at `at` jumps into the range (a detour's first instruction).
bool JumpsInto(std::uint32_t at, const ImageRange& range);

// The page protection of a host address.
DWORD Protection(HostAddr at);

// N bytes of code at a host address, as they are now.
template <std::size_t N> std::array<std::uint8_t, N> CodeBytes(HostAddr at) {
    std::array<std::uint8_t, N> bytes;
    std::memcpy(bytes.data(), HostPtr(at), N);
    return bytes;
}

struct RunFacts {
    std::uint32_t statedEntryPoint = 0;
    // The device's code before anything could hook it.
    std::array<std::uint8_t, 8> resetBefore{}, endSceneBefore{};
    DWORD deviceReadyAfterMs = 0;
    HMODULE library = nullptr;
    DWORD loadError = 0;
    ImageRange range{};
    DetourEntries entries{};
    bool xinputReplaced = false;
    DWORD protectionBefore = 0; // of the null call site, before the library loaded
    bool live = false;          // the detours, within the time allowed
    DWORD liveAfterMs = 0;
    unsigned warmupFrames = 0, countedFrames = 0;
    DWORD countedMs = 0;              // from the first counted frame to the end of the last
    bool callsTimed = false;          // the tool's Windows calls went through timers
    void* stateBlockDevice = nullptr; // the device to measure state blocks on, when asked
    Recorder before;                  // the calls recorded until the counted frames began
    std::uint32_t gateCallsBefore = 0;
    bool passed = false; // the options' and the scenario's commands
    std::string failure;
    std::map<std::string, ViewState, std::less<>> snapshots; // the scenario's, by name
};

// Adds every observation of the run to the report, in a fixed order.
void ReportRun(Report& report, const RunFacts& facts, const HostGame& game);

} // namespace vantor::standin
