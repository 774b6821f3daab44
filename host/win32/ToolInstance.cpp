#include "host/win32/ToolInstance.h"

#include "host/win32/Win32Platform.h"

namespace vantor {

namespace {

Win32Platform platform;
ToolContext tool;

// Runs at load, after the two objects above (same file, declaration order).
[[maybe_unused]] const bool platformSet = [] {
    tool.platform = &platform;
    return true;
}();

} // namespace

ToolContext& Tool() {
    return tool;
}

} // namespace vantor
