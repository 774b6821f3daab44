#include "host/win32/Bootstrap.h"

#include "base/HostMemory.h"
#include "base/StartupLog.h"
#include "base/Version.h"
#include "host/win32/CallGates.h"
#include "host/win32/CodePatches.h"
#include "host/win32/Detours.h"
#include "host/win32/ToolInstance.h"
#include "settings/SettingsFile.h"

#include <cstring>
#include <string>

namespace vantor {

namespace {

constexpr char kUnsupportedHostText[] =
    "This .exe is not supported.\nPlease use v1.4 English duzu.exe (6,88 MB (7.217.152 bytes)).";
constexpr char kCaption[] = VANTOR_TITLE;

// AddressOfEntryPoint of the running executable, as its header in memory states it.
std::uint32_t HostEntryPoint() {
    const auto* image = reinterpret_cast<const std::uint8_t*>(GetModuleHandleA(nullptr));
    std::uint32_t ntHeaders = 0, entry = 0;
    std::memcpy(&ntHeaders, image + 0x3C, sizeof ntHeaders);
    std::memcpy(&entry, image + ntHeaders + 0x28, sizeof entry);
    return entry;
}

// Polls every second until the host has its device; sleeps at least once.
IDirect3DDevice9* WaitForDevice(unsigned& seconds) {
    HostAddr device = 0;
    do {
        device = HostReadPointer(host::kDevice);
        Sleep(1000);
        ++seconds;
    } while (!device);
    return static_cast<IDirect3DDevice9*>(HostPtr(device));
}

// The start-up log goes beside the tracks, in the folder the overlay would make later.
void OpenStartupLog(ToolContext& tool) {
    const bool on = LogFileWanted(tool.settingsFile);
    if (on)
        tool.platform->createDirectory(kStartupLogFolder);
    tool.log.open(*tool.fileSystem, kStartupLogFile, on);
}

std::string GameCheckLine(std::uint32_t entry) {
    if (entry == host::kEntryPoint)
        return "Game check: entry point " + Hex32(entry) + ", the supported build.";
    return "Game check: entry point " + Hex32(entry) + ", not " + Hex32(host::kEntryPoint) +
           ": this is not the supported build of the game (v1.4 English, duzu.exe of 7,217,152 "
           "bytes). Vantor showed a message and stays off; nothing was patched.";
}

void LogCodePatches(StartupLog& log, const CodePatchResults& done) {
    const auto line = [&](HostAddr at, const char* what, bool written) {
        log.add("Code patch at " + Hex32(at) + " (" + what + "): " +
                (written ? "written." : "not written, its page could not be made writable."));
    };
    line(host::kSkipJump, "a skip made unconditional", done.skipJump);
    line(host::kNullCallSite, "a call that now does nothing", done.nullCall);
    line(host::kCallGateSite, "a game call held back while the overlay or the camera is on",
         done.callGate);
}

DWORD WINAPI StartupThreadEntry(void*) {
    StartupThread();
    return 0;
}

} // namespace

BOOL AttachHandler(HMODULE module, DWORD reason) {
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    ToolContext* tool = Instance().context;
    const std::uint32_t entry = HostEntryPoint();
    if (tool) {
        tool->log.add(std::string(VANTOR_TITLE) + ", " + tool->platform->libraryPath());
        tool->log.add(GameCheckLine(entry));
    }
    if (entry != host::kEntryPoint) {
        if (tool) { // written now: the library is unloaded once the message is answered
            OpenStartupLog(*tool);
            tool->log.flush();
        }
        MessageBoxA(nullptr, kUnsupportedHostText, kCaption, MB_ICONERROR);
        return FALSE;
    }
    Instance().module = module;
    DisableThreadLibraryCalls(module);
    // Without its start-up thread the tool stays inactive and the host runs on untouched.
    if (HANDLE thread = CreateThread(nullptr, 0, &StartupThreadEntry, nullptr, 0, nullptr))
        CloseHandle(thread);
    return TRUE;
}

void StartupThread() {
    ToolInstance& instance = Instance();
    if (!instance.context)
        return;
    ToolContext& tool = *instance.context;
    OpenStartupLog(tool);
    // Before any detour can run a frame.
    const SettingsReport settings = ReadSettings(tool.settingsFile, tool.settings);
    LogSettings(tool.log, tool.settingsFile, settings, tool.settings);
    SetCallGateState(tool.state);
    LogCodePatches(tool.log, ApplyCodePatches());
    tool.log.add("Waiting for the game's Direct3D 9 device (looked for once a second)...");
    tool.log.flush();

    unsigned seconds = 0;
    IDirect3DDevice9* device = WaitForDevice(seconds);
    tool.log.add("The device is there, after " + std::to_string(seconds) + " s.");
    // All three detours or none; without them the tool stays inactive and the host runs on.
    const hook::HookStatus detours =
        InstallDetours(DeviceDetourTargets(device), instance.trampolines);
    if (detours == hook::HookStatus::Ok)
        tool.log.add("Detours on the device's Reset and EndScene and the game's camera function (" +
                     Hex32(host::kSetCameraMatrix) +
                     "): live. The overlay is made at the next frame.");
    else
        tool.log.add(std::string("Detours: not installed (") + hook::HookStatusText(detours) +
                     "). Vantor stays inactive; the game runs on without it.");
    tool.log.flush();
}

} // namespace vantor
