#include "host/win32/ToolInstance.h"

#include "host/win32/Win32FileSystem.h"
#include "host/win32/Win32HostFunctions.h"
#include "host/win32/Win32Platform.h"
#include "settings/SettingsFile.h"

namespace vantor {

namespace {

Win32Platform platform;
Win32FileSystem fileSystem;
ToolContext tool;

// Runs at load, after the objects above (same file, declaration order). The settings file
// beside the library is parsed now; the start-up thread reads the settings from it.
[[maybe_unused]] const bool wired = [] {
    tool.platform = &platform;
    tool.fileSystem = &fileSystem;
    tool.host = &Win32HostFunctions();
    tool.settingsFile = IniDocument(kSettingsFileName, platform.libraryPath());
    return true;
}();

} // namespace

ToolContext& Tool() {
    return tool;
}

} // namespace vantor
