#include "host/win32/Bootstrap.h"

#include "base/HostMemory.h"
#include "host/win32/CallGates.h"
#include "host/win32/CodePatches.h"
#include "host/win32/Detours.h"
#include "host/win32/ToolInstance.h"
#include "settings/SettingsFile.h"

#include <cstring>

namespace vantor {

namespace {

constexpr char kUnsupportedHostText[] =
    "This .exe is not supported.\nPlease use v1.4 English duzu.exe (6,88 MB (7.217.152 bytes)).";
constexpr char kCaption[] = "Vantor v1.1";

// AddressOfEntryPoint of the running executable, as its header in memory states it.
std::uint32_t HostEntryPoint() {
    const auto* image = reinterpret_cast<const std::uint8_t*>(GetModuleHandleA(nullptr));
    std::uint32_t ntHeaders = 0, entry = 0;
    std::memcpy(&ntHeaders, image + 0x3C, sizeof ntHeaders);
    std::memcpy(&entry, image + ntHeaders + 0x28, sizeof entry);
    return entry;
}

// Polls every second until the host has its device; sleeps at least once.
IDirect3DDevice9* WaitForDevice() {
    HostAddr device = 0;
    do {
        device = HostReadPointer(host::kDevice);
        Sleep(1000);
    } while (!device);
    return static_cast<IDirect3DDevice9*>(HostPtr(device));
}

DWORD WINAPI StartupThreadEntry(void*) {
    StartupThread();
    return 0;
}

} // namespace

BOOL AttachHandler(HMODULE module, DWORD reason) {
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    if (HostEntryPoint() != host::kEntryPoint) {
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
    ReadSettings(tool.settingsFile, tool.settings); // before any detour can run a frame
    SetCallGateState(tool.state);
    ApplyCodePatches();
    // All three detours or none; without them the tool stays inactive and the host runs on.
    InstallDetours(DeviceDetourTargets(WaitForDevice()), instance.trampolines);
}

} // namespace vantor
