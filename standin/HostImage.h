#pragma once
// The stand-in's copy of the game's memory layout: code at the host's function addresses,
// small routines around the three places the tool patches, and the host's values.
#include "camera/CameraMath.h"
#include "host/HostAddresses.h"

#include <array>
#include <cstdint>

namespace vantor::standin {

// Objects the stand-in places in otherwise unused host memory.
inline constexpr HostAddr kGateObject = 0x9A0000;
inline constexpr HostAddr kRaceCarObject = 0x9B0000;
inline constexpr HostAddr kRaceCarMatrix = 0x9B1000;
inline constexpr HostAddr kRacePaintTarget = 0x9B2000;
inline constexpr HostAddr kFrontEndCarObject = 0x9C0000;
inline constexpr HostAddr kOtherCamera = 0x9D0000;
inline constexpr HostAddr kTimeObject = 0x9E0000;
inline constexpr HostAddr kRemoveTireSkids = 0x7BF9B0;
inline constexpr HostAddr kTimeObjectPointer = 0xB77F34;
inline constexpr HostAddr kMaterialListHead = 0xB4CF84;
inline constexpr HostAddr kForceRain = 0xB74D20;

// The argument the host passes at the 6-byte call site.
inline constexpr std::uint8_t kNullSiteArgument = 42;

struct HostOptions {
    float frameTime = 1.0f / 60.0f;
    std::int32_t gameState = host::kStateRace;
};

// Makes the whole range writable, writes the code and values, then leaves the pages of the two
// call sites the tool patches through a protection bracket read-only, as code pages are.
bool BuildHostImage(const HostOptions& options);

// The original bytes at the three patched places.
std::array<std::uint8_t, 2> OriginalSkipJump();
std::array<std::uint8_t, 6> OriginalNullSite();
std::array<std::uint8_t, 5> OriginalGateSite();

// One call of the camera function at 0x4822F0 from host code, as the host makes it.
void CallSetCameraMatrix(HostAddr camera, Matrix4& view, float arg);
// The three routines around the patched places, once.
void RunRoutines();
// The host's look-at (the function at 0x71B430 uses the same).
Matrix4 LookAt(const Vector4& eye, const Vector4& target, const Vector4& up);

void StoreWindowAndDevice(void* window, void* device);

} // namespace vantor::standin
