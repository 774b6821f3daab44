#pragma once
#include "base/Platform.h"

#include <cstddef>
#include <string_view>

namespace vantor {

// The platform calls as the game process makes them.
class Win32Platform final : public Platform {
public:
    Point cursorPos() override;
    void setCursorPos(int x, int y) override;
    int showCursor(bool show) override;
    std::uint32_t xInputGetState(std::uint32_t user, XInputState& out) override;
    std::uint32_t tickCountMs() override;
    std::string libraryPath() override;
    bool windowRect(void* window, WindowRect& out) override;
    void createDirectory(const char* path) override;
    // The tool's procedure (host/win32/ToolWindowProcShell.h).
    void replaceWindowProc(void* window) override;
    void openLink(std::string_view link) override;
};

// The link as UTF-16 into out, terminated: read as UTF-8, or in the system code page where it is
// not valid UTF-8. False for an empty link or one that does not fit, with nothing to open.
bool LinkToWide(std::string_view link, wchar_t* out, std::size_t capacity);

} // namespace vantor
