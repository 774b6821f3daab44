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
#include "host/HostMemory.h"
#include "standin/CodeWriter.h"
#include "standin/FrameProfile.h"
#include "standin/HostDevice.h"
#include "standin/HostGame.h"
#include "standin/HostImage.h"
#include "standin/MessageBoxWatch.h"
#include "standin/ModuleInspect.h"
#include "standin/Recorder.h"
#include "standin/Report.h"
#include "standin/scenario/ScenarioRunner.h"

#include <windows.h>
#include <xinput.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

struct Entries {
    std::uint32_t reset, endScene, camera;
};

bool JumpsInto(std::uint32_t at, const ImageRange& range) {
    return range.contains(RelativeTarget(at));
}

bool HooksLive(const Entries& e, const ImageRange& range) {
    return JumpsInto(e.reset, range) && JumpsInto(e.endScene, range) && JumpsInto(e.camera, range);
}

bool PatchesWritten() {
    return HostRead<std::uint8_t>(host::kSkipJump) == 0xEB &&
           HostRead<std::uint8_t>(host::kNullCallSite + 5) == 0x90 &&
           RelativeTarget(host::kCallGateSite) != host::kCallGateTarget &&
           RelativeTarget(host::kNullCallSite) != 0;
}

template <std::size_t N> void AddBytesAt(Report& r, const std::string& key, HostAddr at) {
    r.addBytes(key, static_cast<const std::uint8_t*>(HostPtr(at)), N);
}

DWORD Protection(HostAddr at) {
    MEMORY_BASIC_INFORMATION info{};
    VirtualQuery(HostPtr(at), &info, sizeof info);
    return info.Protect;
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
        return 2;
    const DWORD protectionBefore = Protection(host::kNullCallSite);

    Report report;
    report.addHex("host.entryPoint", StatedEntryPoint());
    // The device's code as it is before anything could hook it.
    const auto recordEntries = [&] {
        const Entries e{Method(device.device, 16), Method(device.device, 42),
                        host::kSetCameraMatrix};
        AddBytesAt<8>(report, "entry.reset.before", e.reset);
        AddBytesAt<8>(report, "entry.endScene.before", e.endScene);
        return e;
    };
    Entries entries{};
    if (device.device)
        entries = recordEntries();

    WatchMessageBoxes();
    const DWORD loadStart = GetTickCount();
    HMODULE library = LoadLibraryA(options.library.c_str());
    const DWORD loadError = library ? 0 : GetLastError();
    StopWatchingMessageBoxes();
    const ImageRange range = ModuleRange(library);
    controllerConnected = options.controllerConnected;
    const bool xinputReplaced =
        library && ReplaceImport(library, "xinput9_1_0.dll", "XInputGetState",
                                 reinterpret_cast<void*>(&RecordXInputGetState));
    const bool callsTimed = library && options.timeCalls && TimeToolCalls(library);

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
            return 2;
        entries = recordEntries(); // the tool sleeps a second after it sees the device
    }
    report.add("device.readyAfterMs", std::uint64_t{GetTickCount() - loadStart});

    // Frames until the detours are live, or for the settle time when the library refused.
    HostGame run(device, options.frameTime);
    const DWORD liveLimit = library ? options.liveTimeoutMs : options.settleMs;
    bool live = false;
    while (!(live = HooksLive(entries, range)) && GetTickCount() - loadStart < liveLimit) {
        run.frame();
        Sleep(10);
    }
    const DWORD liveAfter = GetTickCount() - loadStart;
    const unsigned warmupFrames = run.frames();
    run.begin();
    const DWORD countedStart = GetTickCount();
    const Recorder before = Record();
    const std::uint32_t gateCallsBefore = standinGateCalls;

    // The options' frames, presses, resets and screenshots, then the scenario.
    std::vector<Command> commands = TimelineCommands(options.timeline);
    commands.insert(commands.end(), scenario.commands.begin(), scenario.commands.end());
    ScenarioRunner runner(run, options.frameTime);
    std::string failure;
    const bool passed = runner.run(commands, scenario.file, failure);
    run.finish();
    const DWORD countedMs = GetTickCount() - countedStart;
    const unsigned counted = run.framesSinceBegin();
    const Recorder& after = Record();

    report.add("library.loaded", library != nullptr);
    report.add("library.loadError", std::uint64_t{loadError});
    report.add("messageBox.count", std::uint64_t{MessageBoxesSeen().size()});
    for (const MessageBoxSeen& box : MessageBoxesSeen()) {
        report.addText("messageBox.text", box.text);
        report.addText("messageBox.caption", box.caption);
        report.add("messageBox.errorIcon", box.errorIcon);
        report.add("messageBox.owner", box.hasOwner);
        std::string buttons;
        for (int id : box.buttons) {
            if (!buttons.empty())
                buttons += ' ';
            buttons += std::to_string(id);
        }
        report.add("messageBox.buttons", buttons.empty() ? std::string("none") : buttons);
    }
    report.addHex("library.begin", range.begin);
    report.addHex("library.end", range.end);

    // The three patched places, where their calls lead and what is there.
    AddBytesAt<2>(report, "code.skipJump", host::kSkipJump);
    AddBytesAt<6>(report, "code.nullSite", host::kNullCallSite);
    AddBytesAt<5>(report, "code.gateSite", host::kCallGateSite);
    const auto original = [&](const char* key, const auto& bytes) {
        report.addBytes(key, bytes.data(), bytes.size());
    };
    original("code.skipJump.original", OriginalSkipJump());
    original("code.nullSite.original", OriginalNullSite());
    original("code.gateSite.original", OriginalGateSite());
    const std::uint32_t nullTarget = RelativeTarget(host::kNullCallSite);
    const std::uint32_t gateTarget = RelativeTarget(host::kCallGateSite);
    report.addHex("nullSite.target", nullTarget);
    report.add("nullSite.targetInLibrary", range.contains(nullTarget));
    if (range.contains(nullTarget))
        AddBytesAt<3>(report, "nullSite.targetCode", nullTarget);
    report.addHex("gateSite.target", gateTarget);
    report.add("gateSite.targetInLibrary", range.contains(gateTarget));
    report.addHex("protection.before", protectionBefore);
    report.addHex("protection.nullSite", Protection(host::kNullCallSite));
    report.addHex("protection.gateSite", Protection(host::kCallGateSite));

    // The detours.
    report.add("detours.live", live);
    report.add("detours.liveAfterMs", std::uint64_t{liveAfter});
    report.add("detour.reset.inLibrary", JumpsInto(entries.reset, range));
    report.add("detour.endScene.inLibrary", JumpsInto(entries.endScene, range));
    report.add("detour.camera.inLibrary", JumpsInto(entries.camera, range));
    AddBytesAt<8>(report, "entry.endScene.after", entries.endScene);
    report.add("xinput.replaced", xinputReplaced);

    // Frames: all of them, and those after the detours were live.
    report.add("frames.warmup", std::uint64_t{warmupFrames});
    report.add("frames.counted", std::uint64_t{counted});
    report.add("frames.countedMs", std::uint64_t{countedMs});
    report.add("frames.renderFailures", std::uint64_t{run.renderFailures()});
    report.add("reset.count", std::uint64_t{run.resets()});
    report.add("reset.result", std::uint64_t{static_cast<std::uint32_t>(run.lastResetResult())});
    report.add("skip.bodyRuns", std::uint64_t{after.skipBodyRuns});
    report.add("nullSite.originalCalls", std::uint64_t{after.nullSiteOriginalCalls});
    report.add("nullSite.badArgument", std::uint64_t{after.nullSiteBadArgument});
    report.add("nullSite.imbalance", std::uint64_t{after.nullSiteImbalance});
    report.add("gate.calls", std::uint64_t{standinGateCalls});
    report.add("gate.callsCounted", std::uint64_t{standinGateCalls - gateCallsBefore});
    report.add("gate.wrongThis", std::uint64_t{after.gateWrongThis});
    report.add("gate.wrongReturn", std::uint64_t{after.gateWrongReturn});
    report.add("gateSite.imbalance", std::uint64_t{after.gateSiteImbalance});
    report.add("camera.calls", std::uint64_t{after.cameraCalls});
    report.add("camera.callsCounted", std::uint64_t{after.cameraCalls - before.cameraCalls});
    report.add("camera.argsChanged", std::uint64_t{after.cameraArgsChanged});
    report.add("camera.viewReplaced", std::uint64_t{after.cameraViewReplaced});
    report.add("camera.imbalance", std::uint64_t{after.cameraImbalance});
    report.add("xinput.calls", std::uint64_t{after.xinputCalls});
    report.add("xinput.callsCounted", std::uint64_t{after.xinputCalls - before.xinputCalls});
    report.add("xinput.inEndSceneCounted",
               std::uint64_t{after.xinputCallsInEndScene - before.xinputCallsInEndScene});
    report.add("xinput.otherUser", std::uint64_t{after.xinputCallsOtherUser});
    report.add("profile.callsTimed", callsTimed);
    Profile().report(report);
    if (options.timeCalls)
        ReportStateBlockCosts(device.device, report);

    // Where the tool keeps the game camera's world matrix: the inverse of the last view the
    // host gave its player camera, and never that of another camera.
    if (library) {
        const Matrix4 player = MatrixInverse(run.gameView());
        const Matrix4 other = MatrixInverse(run.otherView());
        report.add("camera.playerWorldInLibrary",
                   WritableSectionsContain(library, &player, sizeof player));
        report.add("camera.otherWorldInLibrary",
                   WritableSectionsContain(library, &other, sizeof other));
    }

    // Host values at the end.
    report.add("host.gameSpeed", std::to_string(HostRead<float>(host::kGameSpeed)));
    report.add("host.drawHud", std::uint64_t{HostRead<std::uint8_t>(host::kDrawHud)});
    report.add("host.fieldOfView", std::uint64_t{HostRead<std::uint16_t>(
                                       host::kPlayerCamera + host::kCameraFieldOfView)});
    report.add("host.forcedLod", std::to_string(HostRead<std::int32_t>(host::kForcedLod1)));
    report.add("host.lookAtCalls", std::uint64_t{after.lookAtCalls});
    report.add("host.removeSkidsCalls", std::uint64_t{after.removeSkidsCalls});
    report.add("host.materials", std::to_string(CountHostMaterials()));
    // What the game's own window procedure received.
    const WindowLog& window = Messages();
    report.add("window.keyDowns", std::uint64_t{window.keyDowns});
    report.add("window.keyUps", std::uint64_t{window.keyUps});
    report.addHex("window.lastKeyFlags", window.lastKeyFlags);
    report.add("scenario.passed", passed);
    if (!passed)
        report.addText("scenario.failure", failure);

    if (!report.write(options.report)) {
        std::fprintf(stderr, "vantor_standin: cannot write %s\n", options.report.c_str());
        return 2;
    }
    std::printf("vantor_standin: %u frames, report in %s\n", run.frames(), options.report.c_str());
    if (!passed)
        std::fprintf(stderr, "vantor_standin: %s\n", failure.c_str());
    std::fflush(stdout);
    std::fflush(stderr);
    // The window is left to the process's end: without a window manager, destroying it stalls.
    run.shutDown();
    ExitProcess(passed ? 0 : 1);
}
