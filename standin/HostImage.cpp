#include "standin/HostImage.h"

#include "base/HostMemory.h"
#include "standin/CodeWriter.h"
#include "standin/Recorder.h"
#include "standin/scene/HostCamera.h"

#include <windows.h>

#include <cstring>

extern "C" {
// Filled by the assembly gate target: its call count, the return address it saw and its ECX.
volatile std::uint32_t standinGateCalls = 0;
volatile std::uint32_t standinGateReturn = 0;
volatile std::uint32_t standinGateThis = 0;
void StandinGateTarget();
}

// The host member function at 0x585290: notes its object and where it will return to, which
// shows whether it was reached by a call from the host's site or by a jump on the way there.
asm(R"(
    .text
    .globl _StandinGateTarget
    .def _StandinGateTarget; .scl 2; .type 32; .endef
_StandinGateTarget:
    movl (%esp), %eax
    movl %eax, _standinGateReturn
    movl %ecx, _standinGateThis
    incl _standinGateCalls
    ret
)");

namespace vantor::standin {

namespace {

Recorder recorder;

// Where the routines keep ESP and find their arguments.
volatile std::uint32_t espSlot = 0;
// The skip routine tests this value; while it is non-zero the jump is not taken and skipBodyRuns
// is counted.
volatile std::uint32_t skipCondition = 1; // non-zero: the original jump is not taken
volatile std::uint32_t nullSiteTargetSlot = 0;
volatile std::uint32_t cameraSlot = 0;
volatile std::uint32_t viewSlot = 0;
volatile float argSlot = 0.0f;
// The view as passed, used to tell whether the callee received a replaced matrix.
Matrix4 expectedView;
Matrix4 playerViewReceived;

// Each routine begins this many bytes before its patched place, which the instructions written
// ahead of the patched one are meant to fill.
constexpr HostAddr kSkipRoutine = host::kSkipJump - 7;
constexpr HostAddr kNullSiteRoutine = host::kNullCallSite - 8;
constexpr HostAddr kGateSiteRoutine = host::kCallGateSite - 11;
constexpr HostAddr kCameraRoutine = 0x482400;

// Being stdcall, it pops its own argument, so a correct call leaves ESP balanced for checkEsp.
void __stdcall NullSiteOriginal(std::uint32_t argument) {
    ++recorder.nullSiteOriginalCalls;
    if (argument != kNullSiteArgument)
        ++recorder.nullSiteBadArgument;
}

void __thiscall HostSetCameraMatrix(void* camera, Matrix4* view, float arg) {
    ++recorder.cameraCalls;
    // Counts calls whose camera, view pointer or float differ from what the routine passed.
    if (AddressOf(camera) != cameraSlot || AddressOf(view) != viewSlot || arg != argSlot)
        ++recorder.cameraArgsChanged;
    if (std::memcmp(view, &expectedView, sizeof expectedView) != 0)
        ++recorder.cameraViewReplaced;
    // Only the player camera's view is kept for drawing.
    if (AddressOf(camera) == host::kPlayerCamera)
        playerViewReceived = *view;
}

void __cdecl HostLookAt(Matrix4* out, const Vector4* eye, const Vector4* target,
                        const Vector4* up) {
    ++recorder.lookAtCalls;
    *out = LookAt(*eye, *target, *up);
}

void __cdecl HostRemoveTireSkids() {
    ++recorder.removeSkidsCalls;
}

template <class F> std::uint32_t FunctionAddress(F* f) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(f));
}

void WriteFunctions() {
    // A short frame before the jump, so that a detour has real instructions to relocate.
    CodeWriter camera(host::kSetCameraMatrix);
    camera.bytes({0x55, 0x8B, 0xEC, 0x5D}); // push ebp; mov ebp, esp; pop ebp
    camera.jmpRel(FunctionAddress(&HostSetCameraMatrix));
    CodeWriter(host::kCallGateTarget).jmpRel(FunctionAddress(&StandinGateTarget));
    CodeWriter(host::kLookAt).jmpRel(FunctionAddress(&HostLookAt));
    CodeWriter(kRemoveTireSkids).jmpRel(FunctionAddress(&HostRemoveTireSkids));
}

void WriteRoutines() {
    const std::uint32_t esp = AddressOf(&espSlot);

    CodeWriter skip(kSkipRoutine);
    skip.movEaxMem(AddressOf(&skipCondition));
    skip.bytes({0x85, 0xC0}); // test eax, eax
    // The two bytes here match OriginalSkipJump.
    skip.bytes({0x74, 0x06}); // jz over the counter: at the patched place
    skip.incMem(AddressOf(&recorder.skipBodyRuns));
    skip.ret();

    // The indirect call at the null site goes through this slot, so it reaches NullSiteOriginal
    // unless the slot or site is changed.
    nullSiteTargetSlot = FunctionAddress(&NullSiteOriginal);
    CodeWriter nullSite(kNullSiteRoutine);
    nullSite.saveEsp(esp);
    nullSite.bytes({0x6A, kNullSiteArgument}); // push the argument
    nullSite.callMem(AddressOf(&nullSiteTargetSlot));
    nullSite.checkEsp(esp, AddressOf(&recorder.nullSiteImbalance));
    nullSite.ret();

    CodeWriter gate(kGateSiteRoutine);
    gate.saveEsp(esp);
    gate.movEcxImm(kGateObject);
    gate.callRel(host::kCallGateTarget);
    gate.checkEsp(esp, AddressOf(&recorder.gateSiteImbalance));
    gate.ret();

    CodeWriter cam(kCameraRoutine);
    cam.saveEsp(esp);
    // Arguments are pushed right to left, with the camera in ECX, as a thiscall takes them.
    cam.pushMem(AddressOf(&argSlot));
    cam.pushMem(AddressOf(&viewSlot));
    cam.movEcxMem(AddressOf(&cameraSlot));
    cam.callRel(host::kSetCameraMatrix);
    cam.checkEsp(esp, AddressOf(&recorder.cameraImbalance));
    cam.ret();
}

bool Protect(HostAddr at, std::size_t size, DWORD protection) {
    DWORD old = 0;
    return VirtualProtect(HostPtr(at), size, protection, &old) != 0;
}

} // namespace

Recorder& Record() {
    return recorder;
}

bool BuildHostImage(const GameOptions& options) {
    // If this first protection change fails, nothing is written.
    if (!Protect(kHostImageBegin, kHostImageEnd - kHostImageBegin, PAGE_EXECUTE_READWRITE))
        return false;
    WriteFunctions();
    WriteRoutines();
    WriteGameValues(options);
    // Rounds down to the 4 KiB page start; for example, 0x401234 becomes 0x401000.
    return Protect(host::kNullCallSite & ~0xFFFu, 0x1000, PAGE_EXECUTE_READ) &&
           Protect(host::kCallGateSite & ~0xFFFu, 0x1000, PAGE_EXECUTE_READ);
}

std::array<std::uint8_t, 2> OriginalSkipJump() {
    return {0x74, 0x06};
}

std::array<std::uint8_t, 6> OriginalNullSite() {
    const std::uint32_t slot = AddressOf(&nullSiteTargetSlot);
    // FF 15 followed by the slot's address, little-endian: an indirect call through
    // nullSiteTargetSlot.
    return {0xFF,
            0x15,
            static_cast<std::uint8_t>(slot),
            static_cast<std::uint8_t>(slot >> 8),
            static_cast<std::uint8_t>(slot >> 16),
            static_cast<std::uint8_t>(slot >> 24)};
}

std::array<std::uint8_t, 5> OriginalGateSite() {
    // rel32 is measured from the end of the 5-byte call; a site at 0x1000 and target at 0x2000
    // give 0xFFB.
    const std::uint32_t rel = host::kCallGateTarget - (host::kCallGateSite + 5);
    return {0xE8, static_cast<std::uint8_t>(rel), static_cast<std::uint8_t>(rel >> 8),
            static_cast<std::uint8_t>(rel >> 16), static_cast<std::uint8_t>(rel >> 24)};
}

void CallSetCameraMatrix(HostAddr camera, Matrix4& view, float arg) {
    cameraSlot = camera;
    // The view goes by pointer, so the callee may change the caller's matrix.
    viewSlot = AddressOf(&view);
    argSlot = arg;
    expectedView = view;
    reinterpret_cast<void (*)()>(static_cast<std::uintptr_t>(kCameraRoutine))();
}

const Matrix4& PlayerViewReceived() {
    return playerViewReceived;
}

void RunRoutines() {
    reinterpret_cast<void (*)()>(static_cast<std::uintptr_t>(kSkipRoutine))();
    reinterpret_cast<void (*)()>(static_cast<std::uintptr_t>(kNullSiteRoutine))();
    const std::uint32_t before = standinGateCalls;
    reinterpret_cast<void (*)()>(static_cast<std::uintptr_t>(kGateSiteRoutine))();
    // Checked only when the gate target ran this time; a return to site+5 shows it was reached by
    // the call at the site.
    if (standinGateCalls != before) {
        if (standinGateThis != kGateObject)
            ++recorder.gateWrongThis;
        if (standinGateReturn != host::kCallGateSite + 5)
            ++recorder.gateWrongReturn;
    }
}

void StoreWindowAndDevice(void* window, void* device) {
    HostWrite<std::uint32_t>(host::kMainWindow, AddressOf(window));
    HostWrite<std::uint32_t>(host::kDevice, AddressOf(device));
}

} // namespace vantor::standin
