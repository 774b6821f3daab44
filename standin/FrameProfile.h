#pragma once
// Where the time of the game's frames goes: the whole frame, the spans in which the tool runs
// (EndScene, whose detour is the tool's frame, and the two camera calls, whose detour is its
// camera hook), the game's own drawing (which waits for the device when the drawing before it is
// not done) and Present, each frame from begin() on; and, on request, the Windows functions the
// tool calls, timed through its imports. The report gives medians and spreads, so runs with and
// without the tool, the overlay shown or hidden, can be set side by side, and the CPU time the
// process and the game's thread spent per counted frame, which other programs on a loaded machine
// disturb less than the clock.
#include "standin/Report.h"

#include <cstdint>
#include <vector>

namespace vantor::standin {

enum class Span { Frame, EndScene, Camera, Scene, Present, Count };

class FrameProfile {
public:
    FrameProfile();
    // Frames from here on are counted; those before are the game loading.
    void begin();
    void add(Span span, std::int64_t ticks);
    // Ends a frame: the spans added since the last one make one sample each.
    void endFrame();
    void report(Report& out) const;

private:
    bool counting_ = false;
    // CPU time (100 ns units) of the process and of the game's thread when counting began.
    std::int64_t processCpuAtBegin_ = 0, threadCpuAtBegin_ = 0;
    std::int64_t open_[static_cast<int>(Span::Count)] = {};
    std::vector<std::int64_t> samples_[static_cast<int>(Span::Count)];
};

FrameProfile& Profile();

std::int64_t ProfileTicks();

// Times a span of the current frame from construction to destruction.
class SpanTimer {
public:
    explicit SpanTimer(Span span) : span_(span), start_(ProfileTicks()) {}
    ~SpanTimer() { Profile().add(span_, ProfileTicks() - start_); }
    SpanTimer(const SpanTimer&) = delete;
    SpanTimer& operator=(const SpanTimer&) = delete;

private:
    Span span_;
    std::int64_t start_;
};

// What saving and restoring the device's state around a drawing costs on this device (median of
// repeated runs), as the overlay's renderer might do it each frame: a state block of all state
// made, captured, applied and released; one made once, captured and applied; and one recorded
// with only the states such a renderer sets, captured and applied.
void ReportStateBlockCosts(void* device, Report& out);

// Routes the tool's imports of the Windows functions it calls in a frame through timers; their
// counts and times per counted frame go into the report. False when an import was not found.
bool TimeToolCalls(void* library);

} // namespace vantor::standin
