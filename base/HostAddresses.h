#pragma once
// The host game's fixed addresses: one build of the game, so every value and function the tool
// reaches is a constant here.
#include <cstdint>

namespace vantor {

using HostAddr = std::uint32_t;

namespace host {

// Entry point of the one supported build, checked at attach.
inline constexpr HostAddr kEntryPoint = 0x47E926;

// Values.
inline constexpr HostAddr kFrameTime = 0xA99A5C;         // float, seconds of the current frame
inline constexpr HostAddr kGameState = 0xA99BBC;         // int32: 3 front end, 6 race
inline constexpr HostAddr kFrontEndCar = 0xB77970;       // pointer to the car object in state 3
inline constexpr HostAddr kRaceCar = 0xB42E94;           // pointer to the car object in state 6
inline constexpr HostAddr kPlayerCamera = 0xB1D520;      // the player camera object
inline constexpr HostAddr kGameSpeed = 0xA712AC;         // float, 1 normal, 0 paused
inline constexpr HostAddr kDrawHud = 0xA5E20C;           // byte, 0 off, anything else on
inline constexpr HostAddr kOverlayHiddenByte = 0xA991D8; // byte: 0 overlay shown, 1 hidden
inline constexpr HostAddr kForcedLod1 = 0xA7309C;        // int32
inline constexpr HostAddr kForcedLod2 = 0xA730A0;        // int32
inline constexpr HostAddr kMainWindow = 0xAB0AD8;        // HWND
inline constexpr HostAddr kDevice = 0xAB0ABC;            // IDirect3DDevice9*, null until created
inline constexpr HostAddr kMouseAnchorByte = 0xAB0B3C;   // byte; a change re-anchors mouse look
inline constexpr HostAddr kForceRain = 0xB74D20;         // byte, 0 off, anything else on
inline constexpr HostAddr kTimeObject = 0xB77F34;        // pointer to the time object, may be null
inline constexpr HostAddr kMaterialListHead = 0xB4CF84;  // address of the first material's next

// Functions.
inline constexpr HostAddr kSetCameraMatrix = 0x4822F0; // camera member (Matrix4* view, float)
inline constexpr HostAddr kCallGateTarget = 0x585290;  // member function called from 0x5915F3
inline constexpr HostAddr kLookAt = 0x71B430;          // (Matrix4*, Vector4* eye, target, up)
inline constexpr HostAddr kRemoveTireSkids = 0x7BF9B0; // no arguments

// Offsets within the player camera object.
inline constexpr std::uint32_t kCameraFieldOfView = 228;  // uint16
inline constexpr std::uint32_t kCameraDepthOfField = 192; // five floats, 192..208

// Floats within the time object.
inline constexpr std::uint32_t kTimeUpdateRate = 0;
inline constexpr std::uint32_t kTimeOfDay = 8;

// Car objects.
inline constexpr std::uint32_t kFrontEndCarRow0 = 3104;
inline constexpr std::uint32_t kFrontEndCarRow1 = 3120;
inline constexpr std::uint32_t kFrontEndCarRow2 = 3136;
inline constexpr std::uint32_t kFrontEndCarRow3 = 3088;
inline constexpr std::uint32_t kRaceCarMatrixPointer = 48;
inline constexpr std::uint32_t kFrontEndPaintTarget = 8;       // T = car + 8 in state 3
inline constexpr std::uint32_t kRacePaintTargetPointer = 0x3C; // T = *(car + 0x3C) in state 6
inline constexpr std::uint32_t kBodyPaintOffset = 640;
inline constexpr std::uint32_t kWheelPaintOffset = 900;

// Code patched at start-up.
inline constexpr HostAddr kSkipJump = 0x730A93;     // short conditional jump made unconditional
inline constexpr HostAddr kNullCallSite = 0x711EF3; // 6-byte call of a one-argument function
inline constexpr HostAddr kCallGateSite = 0x5915F3; // call of kCallGateTarget
inline constexpr std::uint32_t kNullCallSiteSize = 6;

inline constexpr int kStateFrontEnd = 3;
inline constexpr int kStateRace = 6;

} // namespace host
} // namespace vantor
