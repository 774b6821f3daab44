#pragma once
// The start-up log: a few lines on how the tool came up (the game's build, the settings file and
// the lines of it that could not be used, the code patches, the detours, the overlay), so that a
// player can see why it did not, or why a key does nothing. Lines are added only while the tool
// starts and when the overlay is first made, never per frame. Each start replaces the file, which
// holds at most kMaxBytes (lines past that are counted in a closing line).
#include "base/FileSystem.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace vantor {

inline constexpr const char* kStartupLogFolder = "scripts\\Vantor";
inline constexpr const char* kStartupLogFile = "scripts\\Vantor\\Vantor.log";

class StartupLog {
public:
    static constexpr std::size_t kMaxBytes = 16 * 1024;
    static constexpr std::size_t kMaxLineBytes = 400;

    // Adds one line, cut at kMaxLineBytes, with control bytes (line breaks too) shown as spaces.
    // Until open() the lines wait in memory; once the log is off they are dropped. Past
    // kMaxBytes a line is only counted. Any thread.
    void add(std::string_view line);
    // add(line), unless the same line was given to addOnce before: for what may go wrong again
    // and again later (a setting that cannot be saved, each time its slider moves). False when
    // it was given before.
    bool addOnce(std::string_view line);
    // Decides where the lines go: with on, to path through fs, those added so far included;
    // without, nowhere. Only the first call decides.
    void open(FileSystem& fs, std::string path, bool on);
    // Writes every line so far over the file, when the log is on and has lines not yet written.
    // False when the file could not be written.
    bool flush();
    // The file's text as flush() writes it.
    std::string text() const;

private:
    enum class State { Waiting, On, Off };

    void addLocked(std::string_view line);
    std::string textLocked() const;

    mutable std::mutex mutex_;
    State state_ = State::Waiting;
    FileSystem* fs_ = nullptr;
    std::string path_;
    std::string lines_;
    std::size_t dropped_ = 0; // lines past kMaxBytes
    // The lines given to addOnce, by their hashes: a few, so no search of the text and no
    // allocation; once it is full, later lines are added each time.
    std::array<std::size_t, 32> onceLines_{};
    std::size_t onceCount_ = 0;
    bool written_ = true; // nothing added since the last flush
};

// "0x0047E926": a 32-bit value in the form host addresses are written.
std::string Hex32(std::uint32_t value);

} // namespace vantor
