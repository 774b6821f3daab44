#pragma once
// The stand-in's copy of the game's memory layout: code at the host's function addresses,
// small routines around the three places the tool patches, and the host's values.
#include "base/HostAddresses.h"
#include "camera/CameraMath.h"
#include "standin/scene/GameMemory.h"

#include <array>
#include <cstdint>

namespace vantor::standin {

// The argument the host passes at the 6-byte call site.
inline constexpr std::uint8_t kNullSiteArgument = 42;

// Makes the whole range writable, writes the code and the game's values, then leaves the pages
// of the two call sites the tool patches through a protection bracket read-only, as code pages
// are.
bool BuildHostImage(const GameOptions& options);

// The original bytes at the three patched places.
std::array<std::uint8_t, 2> OriginalSkipJump();
std::array<std::uint8_t, 6> OriginalNullSite();
std::array<std::uint8_t, 5> OriginalGateSite();

// One call of the camera function at 0x4822F0 from host code, as the host makes it.
void CallSetCameraMatrix(HostAddr camera, Matrix4& view, float arg);
// The view the host's camera function last received for the player camera: the game's own, or
// the one the tool put in its place.
const Matrix4& PlayerViewReceived();
// The three routines around the patched places, once.
void RunRoutines();
void StoreWindowAndDevice(void* window, void* device);

} // namespace vantor::standin
