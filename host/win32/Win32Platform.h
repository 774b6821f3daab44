#pragma once
#include "host/Platform.h"

namespace vantor {

// The platform calls as the game process makes them.
class Win32Platform final : public Platform {
public:
    Point cursorPos() override;
    void setCursorPos(int x, int y) override;
    int showCursor(bool show) override;
    std::uint32_t xInputGetState(std::uint32_t user, XInputState& out) override;
    bool writeProfileString(const char* section, const char* key, const char* value,
                            const char* path) override;
    std::string libraryPath() override;
    bool windowRect(void* window, WindowRect& out) override;
    void createDirectory(const char* path) override;
    // The tool's procedure (host/win32/ToolWindowProcShell.h).
    void replaceWindowProc(void* window) override;
};

} // namespace vantor
