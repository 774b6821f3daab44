/*
 * Collects span times into one sample per span per frame, then reports nearest-rank quantiles of
 * them. Callers feed ticks with add (through SpanTimer) and close each frame with endFrame.
 * Samples are kept only after begin, which also records process and thread CPU time so report can
 * divide the CPU spent since then by the frame count. TimeToolCalls replaces the library's imports
 * of some Windows functions with wrappers that count calls and ticks in gCalls once the first
 * counted frame has ended. ReportStateBlockCosts times state block use on a device on its own.
 */
#include "standin/FrameProfile.h"

#include "standin/ModuleInspect.h"

#include <windows.h>

#include <d3d9.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace vantor::standin {

namespace {

// Names in Span order; the static_assert keeps the count in step with Span::Count.
constexpr const char* kSpanNames[] = {"frame", "endScene", "camera", "scene", "present"};
static_assert(std::size(kSpanNames) == static_cast<std::size_t>(Span::Count));

// The factor is computed once, on first use; with a 10 MHz counter one tick is 0.1 µs.
double Microseconds(std::int64_t ticks) {
    static const double perTick = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return 1e6 / static_cast<double>(f.QuadPart);
    }();
    return static_cast<double>(ticks) * perTick;
}

// The value at fraction q of the sorted samples (nearest rank).
std::int64_t Quantile(const std::vector<std::int64_t>& sorted, double q) {
    // Scales q to the last index and rounds: with 11 samples, 0.1 gives 1.5, truncated to index 1;
    // 0.5 picks 5 and 0.9 picks 9. The vector must not be empty.
    const auto at = static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[at];
}

// One decimal, as text for the report.
std::string Fixed(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// The tool's calls of Windows functions during counted frames.
struct CallTime {
    const char* name;
    std::uint64_t calls = 0;
    std::int64_t ticks = 0;
};

enum CallSlot {
    kGetCursorPos,
    kSetCursorPos,
    kScreenToClient,
    kGetClientRect,
    kGetForegroundWindow,
    kGetKeyState,
    kSetCursor,
    kQueryPerformanceCounter,
    kCallSlots
};
// Names in CallSlot order; counts and ticks start at zero.
CallTime gCalls[kCallSlots] = {{"GetCursorPos"},  {"SetCursorPos"},           {"ScreenToClient"},
                               {"GetClientRect"}, {"GetForegroundWindow"},    {"GetKeyState"},
                               {"SetCursor"},     {"QueryPerformanceCounter"}};
// Set by the first endFrame after begin and only ever set true, so calls are counted from then on.
bool gCounting = false;

class CallClock {
public:
    // The start is taken at construction, before the real function runs.
    explicit CallClock(CallSlot slot) : slot_(slot), start_(ProfileTicks()) {}
    // Calls made before counting began are timed but dropped.
    ~CallClock() {
        if (!gCounting)
            return;
        ++gCalls[slot_].calls;
        gCalls[slot_].ticks += ProfileTicks() - start_;
    }

private:
    CallSlot slot_;
    std::int64_t start_;
};

// A timed stand-in for each import: the real function, through the pointer kept at replacement.
#define VANTOR_TIMED(slot, R, name, params, args)                                                  \
    R(WINAPI* real##name) params = nullptr;                                                        \
    R WINAPI Timed##name params {                                                                  \
        const CallClock clock(slot);                                                               \
        return real##name args;                                                                    \
    }

// Each expansion defines the pointer realX, which Route fills, and TimedX with the same signature,
// whose CallClock spans the real call.
VANTOR_TIMED(kGetCursorPos, BOOL, GetCursorPos, (LPPOINT p), (p))
VANTOR_TIMED(kSetCursorPos, BOOL, SetCursorPos, (int x, int y), (x, y))
VANTOR_TIMED(kScreenToClient, BOOL, ScreenToClient, (HWND w, LPPOINT p), (w, p))
VANTOR_TIMED(kGetClientRect, BOOL, GetClientRect, (HWND w, LPRECT r), (w, r))
VANTOR_TIMED(kGetForegroundWindow, HWND, GetForegroundWindow, (), ())
VANTOR_TIMED(kGetKeyState, SHORT, GetKeyState, (int key), (key))
VANTOR_TIMED(kSetCursor, HCURSOR, SetCursor, (HCURSOR c), (c))
VANTOR_TIMED(kQueryPerformanceCounter, BOOL, QueryPerformanceCounter, (LARGE_INTEGER * t), (t))

#undef VANTOR_TIMED

template <class F>
bool Route(void* library, const char* dll, const char* name, F*& real, F* timed) {
    real =
        reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(dll), name)));
    // False when the function was not found, without touching the import.
    return real && ReplaceImport(library, dll, name, reinterpret_cast<void*>(timed));
}

// Joins the two 32-bit halves into one count of 100 ns units.
std::int64_t Hundreds(const FILETIME& t) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(t.dwHighDateTime) << 32 |
                                     t.dwLowDateTime);
}

// User and kernel time so far, in 100 ns units: of the whole process (the device's threads
// included) or of the calling thread.
using CpuTimesFunction = BOOL(WINAPI*)(HANDLE, LPFILETIME, LPFILETIME, LPFILETIME, LPFILETIME);
std::int64_t CpuTime(CpuTimesFunction times, HANDLE of) {
    FILETIME created, exited, kernel, user;
    // A failed query counts as 0.
    if (!times(of, &created, &exited, &kernel, &user))
        return 0;
    return Hundreds(kernel) + Hundreds(user);
}
std::int64_t ProcessCpu() {
    return CpuTime(GetProcessTimes, GetCurrentProcess());
}
std::int64_t ThreadCpu() {
    return CpuTime(GetThreadTimes, GetCurrentThread());
}

} // namespace

std::int64_t ProfileTicks() {
    LARGE_INTEGER t{};
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

// Reserves 65536 samples per span so that endFrame's push_back does not reallocate until that many
// frames.
FrameProfile::FrameProfile() {
    for (auto& s : samples_)
        s.reserve(1 << 16);
}

void FrameProfile::begin() {
    counting_ = true;
    // Baselines for the CPU-per-frame figures in report.
    processCpuAtBegin_ = ProcessCpu();
    threadCpuAtBegin_ = ThreadCpu();
}

void FrameProfile::add(Span span, std::int64_t ticks) {
    // Several spans of one kind in a frame sum: two Camera spans give one sample of their total.
    open_[static_cast<int>(span)] += ticks;
}

void FrameProfile::endFrame() {
    if (counting_) {
        gCounting = true;
        for (int i = 0; i < static_cast<int>(Span::Count); ++i)
            samples_[i].push_back(open_[i]);
    }
    // Clears the spans every frame, counted or not, so time added before begin never reaches the
    // first sample.
    std::fill(std::begin(open_), std::end(open_), 0);
}

void FrameProfile::report(Report& out) const {
    // Every span gets a sample at each counted endFrame, so all vectors are as long as the first.
    const std::size_t frames = samples_[0].size();
    out.add("profile.frames", std::uint64_t{frames});
    if (frames == 0)
        return;
    for (int i = 0; i < static_cast<int>(Span::Count); ++i) {
        // Copied, so report stays const and the samples keep their frame order.
        std::vector<std::int64_t> sorted = samples_[i];
        std::sort(sorted.begin(), sorted.end());
        const std::string key = std::string("profile.") + kSpanNames[i];
        out.add(key + ".medianUs", Fixed(Microseconds(Quantile(sorted, 0.5))));
        out.add(key + ".p10Us", Fixed(Microseconds(Quantile(sorted, 0.1))));
        out.add(key + ".p90Us", Fixed(Microseconds(Quantile(sorted, 0.9))));
    }
    // Reported right after the last counted frame; the clock ticks in steps of the system's
    // timer, so only the mean over many frames means anything.
    out.add("profile.processCpuUsPerFrame",
            Fixed(static_cast<double>(ProcessCpu() - processCpuAtBegin_) / 10.0 / frames));
    // For both CPU figures, 100 ns units divided by 10 give µs: 2,000,000 units over 1000 frames
    // is 200 µs per frame.
    out.add("profile.threadCpuUsPerFrame",
            Fixed(static_cast<double>(ThreadCpu() - threadCpuAtBegin_) / 10.0 / frames));
    for (const CallTime& c : gCalls) {
        // Functions never called in counted frames are left out of the report.
        if (c.calls == 0)
            continue;
        const std::string key = std::string("profile.call.") + c.name;
        out.add(key + ".perFrame", Fixed(static_cast<double>(c.calls) / frames));
        out.add(key + ".usPerFrame", Fixed(Microseconds(c.ticks) / frames));
    }
}

void ReportStateBlockCosts(void* devicePointer, Report& out) {
    auto* device = static_cast<IDirect3DDevice9*>(devicePointer);
    // No figures without a device.
    if (!device)
        return;
    // An odd count makes the 0.5 quantile an exact middle element: 0.5 × 100 + 0.5 = 50.5,
    // truncated to index 50.
    constexpr int kRuns = 101;
    const auto median = [&](auto&& once) {
        std::vector<std::int64_t> ticks;
        for (int i = 0; i < kRuns; ++i) {
            const std::int64_t start = ProfileTicks();
            once();
            ticks.push_back(ProfileTicks() - start);
        }
        std::sort(ticks.begin(), ticks.end());
        return Fixed(Microseconds(Quantile(ticks, 0.5)));
    };
    // The full cost each frame: creating, capturing, applying and releasing a block of all state.
    out.add("profile.stateBlock.allEachFrameUs", median([&] {
                IDirect3DStateBlock9* block = nullptr;
                if (SUCCEEDED(device->CreateStateBlock(D3DSBT_ALL, &block))) {
                    block->Capture();
                    block->Apply();
                    block->Release();
                }
            }));
    // One block of all state made once and reused, so only capture and apply are timed.
    IDirect3DStateBlock9* all = nullptr;
    if (SUCCEEDED(device->CreateStateBlock(D3DSBT_ALL, &all))) {
        out.add("profile.stateBlock.allKeptUs", median([&] {
                    all->Capture();
                    all->Apply();
                }));
        all->Release();
    }
    // The states a renderer of the overlay sets.
    IDirect3DStateBlock9* few = nullptr;
    // The set calls between BeginStateBlock and EndStateBlock are recorded into the block, so it
    // holds only these states.
    if (SUCCEEDED(device->BeginStateBlock())) {
        device->SetPixelShader(nullptr);
        device->SetVertexShader(nullptr);
        device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        device->SetStreamSource(0, nullptr, 0, 0);
        device->SetIndices(nullptr);
        device->SetTexture(0, nullptr);
        for (const D3DRENDERSTATETYPE state : {D3DRS_FILLMODE,
                                               D3DRS_SHADEMODE,
                                               D3DRS_ZWRITEENABLE,
                                               D3DRS_ALPHATESTENABLE,
                                               D3DRS_CULLMODE,
                                               D3DRS_ZENABLE,
                                               D3DRS_ALPHABLENDENABLE,
                                               D3DRS_BLENDOP,
                                               D3DRS_SRCBLEND,
                                               D3DRS_DESTBLEND,
                                               D3DRS_SEPARATEALPHABLENDENABLE,
                                               D3DRS_SRCBLENDALPHA,
                                               D3DRS_DESTBLENDALPHA,
                                               D3DRS_SCISSORTESTENABLE,
                                               D3DRS_FOGENABLE,
                                               D3DRS_RANGEFOGENABLE,
                                               D3DRS_SPECULARENABLE,
                                               D3DRS_STENCILENABLE,
                                               D3DRS_CLIPPING,
                                               D3DRS_LIGHTING}) {
            // Each state is read and set to the same value, so the block covers it with the value
            // the device already has.
            DWORD value = 0;
            device->GetRenderState(state, &value);
            device->SetRenderState(state, value);
        }
        device->EndStateBlock(&few);
    }
    // few stays null when recording failed, and that figure is then left out.
    if (few) {
        out.add("profile.stateBlock.fewKeptUs", median([&] {
                    few->Capture();
                    few->Apply();
                }));
        few->Release();
    }
}

// One profile for the process, made on first use.
FrameProfile& Profile() {
    static FrameProfile profile;
    return profile;
}

bool TimeToolCalls(void* library) {
    // The &= still runs every Route after one fails, so each import that can be routed is routed.
    bool all = true;
    all &= Route(library, "user32.dll", "GetCursorPos", realGetCursorPos, &TimedGetCursorPos);
    all &= Route(library, "user32.dll", "SetCursorPos", realSetCursorPos, &TimedSetCursorPos);
    all &= Route(library, "user32.dll", "ScreenToClient", realScreenToClient, &TimedScreenToClient);
    all &= Route(library, "user32.dll", "GetClientRect", realGetClientRect, &TimedGetClientRect);
    all &= Route(library, "user32.dll", "GetForegroundWindow", realGetForegroundWindow,
                 &TimedGetForegroundWindow);
    all &= Route(library, "user32.dll", "GetKeyState", realGetKeyState, &TimedGetKeyState);
    all &= Route(library, "user32.dll", "SetCursor", realSetCursor, &TimedSetCursor);
    all &= Route(library, "kernel32.dll", "QueryPerformanceCounter", realQueryPerformanceCounter,
                 &TimedQueryPerformanceCounter);
    return all;
}

} // namespace vantor::standin
