// A stand-in for the game: the same memory layout at the same addresses, a window and a
// Direct3D 9 device drawing a small race, and the tool's library loaded as the game's plug-in
// loader would. Once the tool's detours are live it runs frames, input and checks from its
// options and a scenario file, and reports what it observed of the tool.
//
//   vantor_standin [--report FILE] [--frames N] [--frame-time SECONDS] [--wrong-entry]
//                  [--reset-at FRAME] [--press KEY@FRAME]... [--screenshot FRAME:FILE]...
//                  [--scenario FILE] [--state 3|6] [--library NAME] [--live-timeout-ms MS]
//                  [--settle-ms MS] [--device-after-ms MS] [--time-calls]
//                  [--controller absent|connected]
//
// Frames are counted from the first frame after the detours are live. The options run first
// (60 frames by default, none when a scenario is given), then the scenario. By default the
// device exists before the library loads; --device-after-ms loads the library first and
// creates the device that long after. --time-calls times the Windows functions the tool calls
// (for the frame profile; it costs a little itself). The controller the tool polls is absent
// unless --controller connected (then it answers with all buttons up). Exit status: 0, 1 when a
// scenario command failed, 2 when the run could not be set up.
#include "base/HostMemory.h"
#include "standin/CodeWriter.h"
#include "standin/FrameProfile.h"
#include "standin/HostDevice.h"
#include "standin/HostGame.h"
#include "standin/HostImage.h"
#include "standin/MessageBoxWatch.h"
#include "standin/ModuleInspect.h"
#include "standin/Recorder.h"
#include "standin/Report.h"
#include "standin/RunReport.h"
#include "standin/scenario/ScenarioRunner.h"

#include <windows.h>
#include <xinput.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

using namespace vantor;
using namespace vantor::standin;

namespace {

struct Options {
    std::string report = "standin-report.txt";
    std::string library = "Vantor.asi";
    std::string scenario;
    Timeline timeline;
    bool framesGiven = false;
    float frameTime = 1.0f / 60.0f;
    std::int32_t gameState = host::kStateRace;
    bool wrongEntry = false;
    DWORD liveTimeoutMs = 60000;
    DWORD settleMs = 2500;
    int deviceAfterMs = -1;
    bool timeCalls = false;
    bool controllerConnected = false;
};

// "KEY@FRAME" and "FRAME:FILE".
bool ParsePress(const std::string& v, TimedPress& out) {
    const std::size_t at = v.rfind('@');
    if (at == std::string::npos)
        return false;
    out.vk = ParseKey(v.substr(0, at));
    const std::optional<double> frame = ParseNumber(v.substr(at + 1));
    out.frame = frame && *frame >= 0 ? static_cast<unsigned>(*frame) : 0;
    return out.vk != 0 && frame && *frame >= 0;
}

bool ParseScreenshot(const std::string& v, TimedScreenshot& out) {
    const std::size_t colon = v.find(':');
    if (colon == std::string::npos || colon + 1 == v.size())
        return false;
    const std::optional<double> frame = ParseNumber(v.substr(0, colon));
    out.frame = frame && *frame >= 0 ? static_cast<unsigned>(*frame) : 0;
    out.path = v.substr(colon + 1);
    return frame && *frame >= 0;
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        TimedPress press;
        TimedScreenshot shot;
        if (a == "--wrong-entry")
            o.wrongEntry = true;
        else if (a == "--report" && hasValue)
            o.report = argv[++i];
        else if (a == "--library" && hasValue)
            o.library = argv[++i];
        else if (a == "--frames" && hasValue) {
            o.timeline.frames = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
            o.framesGiven = true;
        } else if (a == "--frame-time" && hasValue)
            o.frameTime = std::strtof(argv[++i], nullptr);
        else if (a == "--reset-at" && hasValue)
            o.timeline.resetAt = std::atoi(argv[++i]);
        else if (a == "--press" && hasValue && ParsePress(argv[++i], press))
            o.timeline.presses.push_back(press);
        else if (a == "--screenshot" && hasValue && ParseScreenshot(argv[++i], shot))
            o.timeline.screenshots.push_back(shot);
        else if (a == "--scenario" && hasValue)
            o.scenario = argv[++i];
        else if (a == "--state" && hasValue)
            o.gameState = std::atoi(argv[++i]);
        else if (a == "--live-timeout-ms" && hasValue)
            o.liveTimeoutMs = static_cast<DWORD>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--settle-ms" && hasValue)
            o.settleMs = static_cast<DWORD>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--device-after-ms" && hasValue)
            o.deviceAfterMs = std::atoi(argv[++i]);
        else if (a == "--time-calls")
            o.timeCalls = true;
        else if (a == "--controller" && hasValue &&
                 (std::strcmp(argv[i + 1], "absent") == 0 ||
                  std::strcmp(argv[i + 1], "connected") == 0))
            o.controllerConnected = std::strcmp(argv[++i], "connected") == 0;
        else {
            std::fprintf(stderr, "vantor_standin: unknown, incomplete or malformed option %s\n",
                         a.c_str());
            return false;
        }
    }
    if (!o.framesGiven && o.scenario.empty())
        o.timeline.frames = 60;
    return true;
}

bool ReadScenario(const std::string& path, Scenario& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "vantor_standin: cannot read the scenario %s\n", path.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!ParseScenario(text.str(), path, out, error)) {
        std::fprintf(stderr, "vantor_standin: %s\n", error.c_str());
        return false;
    }
    return true;
}

// The entry point the executable's header in memory states; the tool checks it at attach.
void StateEntryPoint(std::uint32_t entry) {
    auto* image = reinterpret_cast<std::uint8_t*>(GetModuleHandleA(nullptr));
    std::uint32_t nt = 0;
    std::memcpy(&nt, image + 0x3C, 4);
    void* field = image + nt + 0x28;
    DWORD old = 0;
    VirtualProtect(field, 4, PAGE_READWRITE, &old);
    std::memcpy(field, &entry, 4);
    VirtualProtect(field, 4, old, &old);
}

std::uint32_t StatedEntryPoint() {
    const auto* image = reinterpret_cast<const std::uint8_t*>(GetModuleHandleA(nullptr));
    std::uint32_t nt = 0, entry = 0;
    std::memcpy(&nt, image + 0x3C, 4);
    std::memcpy(&entry, image + nt + 0x28, 4);
    return entry;
}

bool controllerConnected = false;

DWORD WINAPI RecordXInputGetState(DWORD user, XINPUT_STATE* state) {
    Recorder& r = Record();
    ++r.xinputCalls;
    if (r.inEndScene)
        ++r.xinputCallsInEndScene;
    if (user != 0)
        ++r.xinputCallsOtherUser;
    std::memset(state, 0, sizeof *state);
    return controllerConnected && user == 0 ? ERROR_SUCCESS : ERROR_DEVICE_NOT_CONNECTED;
}

std::uint32_t Method(IDirect3DDevice9* device, int slot) {
    void** table = *reinterpret_cast<void***>(device);
    return AddressOf(table[slot]);
}

bool HooksLive(const DetourEntries& e, const ImageRange& range) {
    return JumpsInto(e.reset, range) && JumpsInto(e.endScene, range) &&
           JumpsInto(e.present, range) && JumpsInto(e.camera, range);
}

bool PatchesWritten() {
    return HostRead<std::uint8_t>(host::kSkipJump) == 0xEB &&
           HostRead<std::uint8_t>(host::kNullCallSite + 5) == 0x90 &&
           RelativeTarget(host::kCallGateSite) != host::kCallGateTarget &&
           RelativeTarget(host::kNullCallSite) != 0;
}

// The run: the library loaded as the game's plug-in loader would, frames until the tool's detours
// are live, then the options' and the scenario's commands. Its facts go to `facts`; false (and a
// message) when the run could not be set up.
bool PlayRun(const Options& options, const Scenario& scenario, HostDevice& device,
             std::optional<HostGame>& game, RunFacts& facts) {
    const auto createDevice = [&] {
        if (!CreateHostDevice(device, kWindowWidth, kWindowHeight)) {
            std::fprintf(stderr,
                         "vantor_standin: cannot create the window and Direct3D 9 device\n");
            return false;
        }
        StoreWindowAndDevice(device.window, device.device);
        return true;
    };
    if (options.deviceAfterMs < 0 && !createDevice())
        return false;
    facts.protectionBefore = Protection(host::kNullCallSite);
    facts.statedEntryPoint = StatedEntryPoint();
    // The device's code as it is before anything could hook it.
    const auto recordEntries = [&] {
        const DetourEntries e{Method(device.device, 16), Method(device.device, 42),
                              Method(device.device, 17), host::kSetCameraMatrix};
        facts.resetBefore = CodeBytes<8>(e.reset);
        facts.endSceneBefore = CodeBytes<8>(e.endScene);
        return e;
    };
    DetourEntries entries{};
    if (device.device)
        entries = recordEntries();

    WatchMessageBoxes();
    const DWORD loadStart = GetTickCount();
    HMODULE library = LoadLibraryA(options.library.c_str());
    facts.library = library;
    facts.loadError = library ? 0 : GetLastError();
    StopWatchingMessageBoxes();
    const ImageRange range = ModuleRange(library);
    facts.range = range;
    controllerConnected = options.controllerConnected;
    facts.xinputReplaced = library && ReplaceImport(library, "xinput9_1_0.dll", "XInputGetState",
                                                    reinterpret_cast<void*>(&RecordXInputGetState));
    facts.callsTimed = library && options.timeCalls && TimeToolCalls(library);

    // The game does not run the patched routines while its plug-ins start; wait for the patches
    // (a refused library writes none, so only a short settle time is spent then).
    const DWORD patchLimit = library ? 10000 : options.settleMs;
    while (!PatchesWritten() && GetTickCount() - loadStart < patchLimit)
        Sleep(5);

    // A device made later is found by the tool's polling; it cannot hook anything until then.
    if (options.deviceAfterMs >= 0) {
        while (GetTickCount() - loadStart < static_cast<DWORD>(options.deviceAfterMs))
            Sleep(10);
        if (!createDevice())
            return false;
        entries = recordEntries(); // the tool sleeps a second after it sees the device
    }
    facts.entries = entries;
    facts.deviceReadyAfterMs = GetTickCount() - loadStart;

    // Frames until the detours are live, or for the settle time when the library refused.
    HostGame& run = game.emplace(device, options.frameTime);
    const DWORD liveLimit = library ? options.liveTimeoutMs : options.settleMs;
    bool live = false;
    while (!(live = HooksLive(entries, range)) && GetTickCount() - loadStart < liveLimit) {
        run.frame();
        Sleep(10);
    }
    facts.live = live;
    facts.liveAfterMs = GetTickCount() - loadStart;
    facts.warmupFrames = run.frames();
    run.begin();
    const DWORD countedStart = GetTickCount();
    facts.before = Record();
    facts.gateCallsBefore = standinGateCalls;

    // The options' frames, presses, resets and screenshots, then the scenario.
    std::vector<Command> commands = TimelineCommands(options.timeline);
    commands.insert(commands.end(), scenario.commands.begin(), scenario.commands.end());
    ScenarioRunner runner(run, options.frameTime);
    facts.passed = runner.run(commands, scenario.file, facts.failure);
    facts.snapshots = runner.snapshots();
    run.finish();
    facts.countedMs = GetTickCount() - countedStart;
    facts.countedFrames = run.framesSinceBegin();
    if (options.timeCalls)
        facts.stateBlockDevice = device.device;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options))
        return 2;
    Scenario scenario;
    if (!options.scenario.empty() && !ReadScenario(options.scenario, scenario))
        return 2;
    GameOptions gameOptions;
    gameOptions.frameTime = options.frameTime;
    gameOptions.gameState = options.gameState;
    if (!BuildHostImage(gameOptions)) {
        std::fprintf(stderr, "vantor_standin: cannot lay out host memory\n");
        return 2;
    }
    if (!options.wrongEntry)
        StateEntryPoint(host::kEntryPoint);

    HostDevice device;
    std::optional<HostGame> game;
    RunFacts facts;
    if (!PlayRun(options, scenario, device, game, facts))
        return 2;

    Report report;
    ReportRun(report, facts, *game);
    if (!report.write(options.report)) {
        std::fprintf(stderr, "vantor_standin: cannot write %s\n", options.report.c_str());
        return 2;
    }
    std::printf("vantor_standin: %u frames, report in %s\n", game->frames(),
                options.report.c_str());
    if (!facts.passed)
        std::fprintf(stderr, "vantor_standin: %s\n", facts.failure.c_str());
    std::fflush(stdout);
    std::fflush(stderr);
    // The window is left to the process's end: without a window manager, destroying it stalls.
    game->shutDown();
    ExitProcess(facts.passed ? 0 : 1);
}
