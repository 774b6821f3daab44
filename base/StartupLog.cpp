/*
 * Gathers start-up lines in memory under one mutex and writes all of them over the log file on
 * each flush. The first open decides whether they go anywhere. The public methods take the lock,
 * and the Locked helpers expect it held.
 */
#include "base/StartupLog.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace vantor {

namespace {

// Notepad before Windows 10 shows a file with bare line feeds as one line.
constexpr std::string_view kLineEnd = "\r\n";
// Kept free for the closing line of a full log.
constexpr std::size_t kClosingRoom = 64;

} // namespace

void StartupLog::add(std::string_view line) {
    const std::lock_guard lock(mutex_);
    addLocked(line);
}

bool StartupLog::addOnce(std::string_view line) {
    const std::lock_guard lock(mutex_);
    const std::size_t hash = std::hash<std::string_view>{}(line);
    // Only the first onceCount_ hashes are searched; once all 32 slots are used, a new line's hash
    // is not kept, so that line is added on every call.
    const auto given = onceLines_.begin() + static_cast<std::ptrdiff_t>(onceCount_);
    if (std::find(onceLines_.begin(), given, hash) != given)
        return false;
    if (onceCount_ < onceLines_.size())
        onceLines_[onceCount_++] = hash;
    addLocked(line);
    return true;
}

void StartupLog::addLocked(std::string_view line) {
    if (state_ == State::Off)
        return;
    line = line.substr(0, kMaxLineBytes);
    // Example: with 16,300 bytes held, a 100-byte line needs 102 more, past the 16,320 allowed, so
    // it is only counted. written_ still turns false so that flush rewrites the closing count.
    if (lines_.size() + line.size() + kLineEnd.size() > kMaxBytes - kClosingRoom) {
        ++dropped_;
        written_ = false;
        return;
    }
    for (char c : line)
        lines_ += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    lines_ += kLineEnd;
    written_ = false;
}

void StartupLog::open(FileSystem& fs, std::string path, bool on) {
    const std::lock_guard lock(mutex_);
    if (state_ != State::Waiting)
        return;
    state_ = on ? State::On : State::Off;
    if (!on) {
        lines_.clear();
        dropped_ = 0;
        return;
    }
    // fs is kept by pointer and must outlive every later flush.
    fs_ = &fs;
    path_ = std::move(path);
}

bool StartupLog::flush() {
    const std::lock_guard lock(mutex_);
    if (state_ != State::On || written_)
        return true;
    const std::string text = textLocked();
    // A failed write leaves written_ false, so the next flush tries again.
    written_ = fs_->replaceFile(path_.c_str(), text.data(), text.size());
    return written_;
}

std::string StartupLog::text() const {
    const std::lock_guard lock(mutex_);
    return textLocked();
}

std::string StartupLog::textLocked() const {
    if (dropped_ == 0)
        return lines_;
    return lines_ + "(" + std::to_string(dropped_) + " more lines not kept: the log is full)" +
           std::string(kLineEnd); // under kClosingRoom bytes
}

std::string Hex32(std::uint32_t value) {
    // Eleven bytes hold "0x", eight digits and the terminator.
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

} // namespace vantor
