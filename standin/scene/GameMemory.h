#pragma once
// Where the stand-in keeps the game's objects in host memory, and their values at start.
#include "base/HostAddresses.h"
#include "materials/CarMaterial.h"

#include <cstddef>
#include <cstdint>

namespace vantor::standin {

// The range the stand-in's image covers (its .gamemem section).
inline constexpr HostAddr kHostImageBegin = 0x401000;
inline constexpr HostAddr kHostImageEnd = 0xB80000;

// Objects the stand-in places in otherwise unused host memory.
inline constexpr HostAddr kGateObject = 0x9A0000;
inline constexpr HostAddr kRaceCarObject = 0x9B0000;
inline constexpr HostAddr kRaceCarMatrix = 0x9B1000;
inline constexpr HostAddr kRacePaintTarget = 0x9B2000;
inline constexpr HostAddr kFrontEndCarObject = 0x9C0000;
inline constexpr HostAddr kOtherCamera = 0x9D0000;
inline constexpr HostAddr kTimeObject = 0x9E0000;
inline constexpr HostAddr kMaterialRecords = 0x9F0000; // one record every kMaterialStride bytes
inline constexpr std::uint32_t kMaterialStride = 0x100;

// Host values and functions the tweaks and materials reach.
inline constexpr HostAddr kRemoveTireSkids = 0x7BF9B0;
inline constexpr HostAddr kTimeObjectPointer = 0xB77F34;
inline constexpr HostAddr kForceRain = 0xB74D20;

// Where the fields of a car material record lie, in the host's layout.
inline constexpr std::uint32_t kMaterialNext = offsetof(CarMaterial, next);
inline constexpr std::uint32_t kDiffuseMaxColor = offsetof(CarMaterial, DiffuseMaxColor);

// The host's materials, in list order. The car's own body and wheel paint start as copies of
// the first two.
struct HostMaterial {
    const char* name;
    std::uint32_t key;
    float diffuseMax[3];
    float diffuseMin[3];
};
inline constexpr HostMaterial kHostMaterials[] = {
    {"BODY_PAINT", 0x3A0F0001, {0.80f, 0.08f, 0.06f}, {0.30f, 0.02f, 0.02f}},
    {"WHEEL_PAINT", 0x3A0F0002, {0.22f, 0.22f, 0.25f}, {0.05f, 0.05f, 0.06f}},
    {"MAGSILVER", 0x3A0F0003, {0.78f, 0.80f, 0.84f}, {0.35f, 0.36f, 0.38f}},
    {"GLASS", 0x3A0F0004, {0.10f, 0.16f, 0.22f}, {0.02f, 0.03f, 0.05f}},
    {"CHROME", 0x3A0F0005, {0.96f, 0.96f, 0.98f}, {0.50f, 0.50f, 0.52f}},
};

struct GameOptions {
    float frameTime = 1.0f / 60.0f;
    std::int32_t gameState = host::kStateRace;
};

// The game's values as they stand when it starts: frame time, state, car objects, camera,
// tweak cells, time object and the material list with the car's own paint records.
void WriteGameValues(const GameOptions& options);

// The paint target of the car in the current game state (0 when the state has no car): the
// front-end car object + 8, or the race car's target (the pointer at race object + 0x3C
// leads there).
HostAddr PaintTarget();

// Records in the host material list (head 0xB4CF84), following it from its head; -1 when it
// does not come back to the head within a bound.
int CountHostMaterials();

} // namespace vantor::standin
