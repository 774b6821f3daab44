#pragma once
// The narrow set of platform calls the logic makes. The DLL uses the Win32 implementation
// (host/win32); tests use a recording fake (tests/support).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantor {

struct Point {
    std::int32_t x = 0, y = 0;
};

// A window's rectangle in screen coordinates, as GetWindowRect gives it.
struct WindowRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// XINPUT_STATE as XInput defines it (16 bytes).
struct GamepadButtons {
    static constexpr std::uint16_t DpadUp = 0x0001;
    static constexpr std::uint16_t DpadDown = 0x0002;
    static constexpr std::uint16_t LeftThumb = 0x0040;
    static constexpr std::uint16_t RightThumb = 0x0080;
    static constexpr std::uint16_t LeftShoulder = 0x0100;
    static constexpr std::uint16_t RightShoulder = 0x0200;
    static constexpr std::uint16_t A = 0x1000;
    static constexpr std::uint16_t B = 0x2000;
    static constexpr std::uint16_t X = 0x4000;
};

struct GamepadReport {
    std::uint16_t buttons = 0;
    std::uint8_t leftTrigger = 0;
    std::uint8_t rightTrigger = 0;
    std::int16_t thumbLX = 0, thumbLY = 0, thumbRX = 0, thumbRY = 0;
};

struct XInputState {
    std::uint32_t packetNumber = 0;
    GamepadReport gamepad;
};
static_assert(sizeof(XInputState) == 16);

// The longest web link the tool opens, in bytes.
inline constexpr std::size_t kMaxLinkLength = 2048;

inline constexpr std::uint32_t kErrorSuccess = 0;
inline constexpr std::uint32_t kErrorDeviceNotConnected = 1167;

class Platform {
public:
    virtual ~Platform() = default;
    virtual Point cursorPos() = 0;               // GetCursorPos
    virtual void setCursorPos(int x, int y) = 0; // SetCursorPos
    virtual int showCursor(bool show) = 0;       // ShowCursor
    // XInputGetState: ERROR_SUCCESS (0) when the controller answered.
    virtual std::uint32_t xInputGetState(std::uint32_t user, XInputState& out) = 0;
    // GetTickCount: milliseconds since the system started, wrapping after 2^32.
    virtual std::uint32_t tickCountMs() = 0;
    // Full file name of the tool's own library, UTF-8 (GetModuleHandleExW, GetModuleFileNameW).
    virtual std::string libraryPath() = 0;
    // GetWindowRect: false, with out untouched, when the rectangle cannot be read.
    virtual bool windowRect(void* window, WindowRect& out) = 0;
    // CreateDirectoryW of the UTF-8 path with no security attributes; a folder that exists
    // already is fine.
    virtual void createDirectory(const char* path) = 0;
    // Puts the tool's window procedure in place of the window's own (SetWindowLongW), keeping the
    // replaced one to hand on every message the tool does not consume.
    virtual void replaceWindowProc(void* window) = 0;
    // Opens a web link with the shell's default action (ShellExecuteW, SW_SHOW) on a short-lived
    // thread of its own with COM initialised, and returns at once. The link is UTF-8, or the
    // system code page where it is not valid UTF-8; the result is not examined.
    virtual void openLink(std::string_view link) = 0;
};

} // namespace vantor
