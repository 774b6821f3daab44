#include "host/win32/ToolInstance.h"

#include "base/win32/Win32FileSystem.h"
#include "capture/win32/BackBufferGrabber.h"
#include "host/win32/Win32HostFunctions.h"
#include "host/win32/Win32Platform.h"
#include "overlay/win32/ResourceFontSource.h"
#include "settings/SettingsFile.h"

// Named for HostCallGate's assembly (host/win32/CallGates.cpp); C++ goes through Instance().
// Constant-initialised, so it is valid before any other static object of the library.
extern "C" {
constinit vantor::ToolInstance gVantorInstance{};
// This library's own module: the same handle the attach handler is given (a linker symbol).
extern char __ImageBase;
}

namespace vantor {

namespace {

Win32Platform platform;
Win32FileSystem fileSystem;
BackBufferGrabber grabber;
ToolContext tool;
Win32OverlayBackend overlayBackend(gVantorInstance.overlayBackends, tool.overlayInput);
ResourceFontSource overlayFonts(&__ImageBase);

// Made after the objects above (same file, declaration order), destroyed before them.
struct ContextLink {
    // The settings file beside the library is parsed now; the start-up thread reads the
    // settings from it.
    ContextLink() {
        tool.platform = &platform;
        tool.fileSystem = &fileSystem;
        tool.grabber = &grabber;
        tool.host = &Win32HostFunctions();
        // Nothing may leave a static constructor: the game would end while it loads the library.
        try {
            tool.settingsFile = IniDocument(fileSystem, kSettingsFileName, platform.libraryPath());
        } catch (...) {
            tool.settingsFile = IniDocument(); // no memory for it: every setting its default
        }
        tool.settingsFile.saveLog = &tool.log;
        tool.overlaySetup = {&overlayBackend, &overlayFonts, kLayoutFile};
        gVantorInstance.overlayMessages = &Win32RecordOverlayMessage;
        gVantorInstance.context = &tool;
    }
    ~ContextLink() { gVantorInstance.context = nullptr; }
} link;

} // namespace

ToolInstance& Instance() {
    return gVantorInstance;
}

} // namespace vantor
