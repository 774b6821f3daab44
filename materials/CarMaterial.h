#pragma once
// The game's car material record, in the game's own layout. The tool never makes one for the
// game: it copies the game's records in and out at their addresses (base/HostMemory.h).
#include "base/HostAddresses.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vantor {

struct CarMaterial {
    std::uint32_t reserved0;
    std::uint32_t next; // address of the next record's next, or the list head after the last
    std::uint32_t reserved8;
    std::uint32_t key; // the game's identifier of the material
    std::uint32_t reserved16;
    char name[64]; // meant to end in a NUL, which the game's memory does not promise
    float DiffusePower;
    float DiffuseClamp;
    float DiffuseFlakes;
    float DiffuseVinylScale;
    float DiffuseMinLevel;
    float DiffuseMinColor[3];
    float DiffuseMaxLevel;
    float DiffuseMaxColor[3];
    float DiffuseMinAlpha;
    float DiffuseMaxAlpha;
    float SpecularPower;
    float SpecularFlakes;
    float SpecularVinylScale;
    float SpecularMinLevel;
    float SpecularMinColor[3];
    float SpecularMaxLevel;
    float SpecularMaxColor[3];
    float EnvmapPower;
    float EnvmapClamp;
    float EnvmapVinylScale;
    float EnvmapMinLevel;
    float EnvmapMinColor[3];
    float EnvmapMaxLevel;
    float EnvmapMaxColor[3];
    float VinylLuminanceMinLevel;
    float VinylLuminanceMaxLevel;
    std::uint32_t reservedTail[2];
};

inline constexpr std::uint32_t kCarMaterialSize = 244;

// The parameters the editor changes: 38 floats, one block from DiffusePower on.
inline constexpr std::uint32_t kMaterialParameterOffset = 84;
inline constexpr std::uint32_t kMaterialParameterCount = 38;
inline constexpr std::uint32_t kMaterialParameterEnd =
    kMaterialParameterOffset + 4 * kMaterialParameterCount;

static_assert(sizeof(CarMaterial) == kCarMaterialSize);
static_assert(alignof(CarMaterial) == 4);
static_assert(offsetof(CarMaterial, reserved0) == 0);
static_assert(offsetof(CarMaterial, next) == 4);
static_assert(offsetof(CarMaterial, reserved8) == 8);
static_assert(offsetof(CarMaterial, key) == 12);
static_assert(offsetof(CarMaterial, reserved16) == 16);
static_assert(offsetof(CarMaterial, name) == 20);
static_assert(offsetof(CarMaterial, DiffusePower) == kMaterialParameterOffset);
static_assert(offsetof(CarMaterial, DiffuseClamp) == 88);
static_assert(offsetof(CarMaterial, DiffuseFlakes) == 92);
static_assert(offsetof(CarMaterial, DiffuseVinylScale) == 96);
static_assert(offsetof(CarMaterial, DiffuseMinLevel) == 100);
static_assert(offsetof(CarMaterial, DiffuseMinColor) == 104);
static_assert(offsetof(CarMaterial, DiffuseMaxLevel) == 116);
static_assert(offsetof(CarMaterial, DiffuseMaxColor) == 120);
static_assert(offsetof(CarMaterial, DiffuseMinAlpha) == 132);
static_assert(offsetof(CarMaterial, DiffuseMaxAlpha) == 136);
static_assert(offsetof(CarMaterial, SpecularPower) == 140);
static_assert(offsetof(CarMaterial, SpecularFlakes) == 144);
static_assert(offsetof(CarMaterial, SpecularVinylScale) == 148);
static_assert(offsetof(CarMaterial, SpecularMinLevel) == 152);
static_assert(offsetof(CarMaterial, SpecularMinColor) == 156);
static_assert(offsetof(CarMaterial, SpecularMaxLevel) == 168);
static_assert(offsetof(CarMaterial, SpecularMaxColor) == 172);
static_assert(offsetof(CarMaterial, EnvmapPower) == 184);
static_assert(offsetof(CarMaterial, EnvmapClamp) == 188);
static_assert(offsetof(CarMaterial, EnvmapVinylScale) == 192);
static_assert(offsetof(CarMaterial, EnvmapMinLevel) == 196);
static_assert(offsetof(CarMaterial, EnvmapMinColor) == 200);
static_assert(offsetof(CarMaterial, EnvmapMaxLevel) == 212);
static_assert(offsetof(CarMaterial, EnvmapMaxColor) == 216);
static_assert(offsetof(CarMaterial, VinylLuminanceMinLevel) == 228);
static_assert(offsetof(CarMaterial, VinylLuminanceMaxLevel) == kMaterialParameterEnd - 4);
static_assert(offsetof(CarMaterial, reservedTail) == kMaterialParameterEnd);

// The name up to its NUL or the field's 64 bytes.
std::string_view MaterialName(const CarMaterial& material);

// The name of the game's record at that address, up to its NUL or the field's 64 bytes. It
// points into the game's memory: use it before the frame ends.
std::string_view HostMaterialName(HostAddr record);

// The key of the game's record at that address.
std::uint32_t HostMaterialKey(HostAddr record);

} // namespace vantor
