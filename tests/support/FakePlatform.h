/*
 * Stands in for the platform in tests: each override answers from a public field set beforehand
 * and records the request in a counter or list the test checks afterwards.
 */
#pragma once
// A platform that answers from fields a test sets and records what the logic asked of it.
#include "base/Platform.h"

#include <optional>
#include <string>
#include <vector>

namespace vantor::test {

class FakePlatform : public Platform {
public:
    Point cursor;
    std::vector<Point> cursorMoves;
    int cursorShowCount = 0;
    std::vector<bool> showCursorCalls;
    int cursorReads = 0;
    bool gamepadConnected = false;
    XInputState gamepadState;
    int gamepadPolls = 0;
    std::uint32_t tickCount = 0;                            // what tickCountMs() answers
    std::string library = "C:\\Games\\scripts\\Vantor.asi"; // what libraryPath() answers
    std::optional<WindowRect> rect; // what windowRect answers; none: it fails
    std::vector<std::string> directoriesCreated;
    std::vector<void*> windowProcsReplaced; // the windows whose procedure was replaced
    std::vector<std::string> openedLinks;

    Point cursorPos() override {
        ++cursorReads;
        return cursor;
    }
    void setCursorPos(int x, int y) override {
        cursorMoves.push_back({x, y});
        // Moving the cursor also changes what cursorPos answers next.
        cursor = {x, y};
    }
    int showCursor(bool show) override {
        showCursorCalls.push_back(show);
        // Starts at 0 like a display counter: show adds one, hide takes one, and the new count is
        // returned, so a hide from 0 answers -1.
        cursorShowCount += show ? 1 : -1;
        return cursorShowCount;
    }
    std::uint32_t xInputGetState(std::uint32_t user, XInputState& out) override {
        ++gamepadPolls;
        // Only user 0 can be connected; on failure out is left as the caller had it.
        if (user != 0 || !gamepadConnected)
            return kErrorDeviceNotConnected;
        out = gamepadState;
        return kErrorSuccess;
    }
    std::uint32_t tickCountMs() override { return tickCount; }
    std::string libraryPath() override { return library; }
    bool windowRect(void*, WindowRect& out) override {
        // With no rect, out is left untouched and the call reports failure.
        if (rect)
            out = *rect;
        return rect.has_value();
    }
    void createDirectory(const char* path) override { directoriesCreated.push_back(path); }
    void replaceWindowProc(void* window) override { windowProcsReplaced.push_back(window); }
    void openLink(std::string_view link) override { openedLinks.emplace_back(link); }
};

} // namespace vantor::test
