#include "standin/scene/GameMemory.h"

#include "camera/CameraMath.h"
#include "host/HostMemory.h"

#include <cstring>
#include <iterator>

namespace vantor::standin {

namespace {

void WriteMaterial(HostAddr at, const HostMaterial& m, HostAddr next) {
    std::memset(HostPtr(at), 0, kMaterialSize);
    HostWrite<std::uint32_t>(at + kMaterialNext, next);
    HostWrite(at + kMaterialKey, m.key);
    std::strncpy(static_cast<char*>(HostPtr(at + kMaterialName)), m.name, 63);
    // Power, clamp, flakes, vinyl scale and min level of Diffuse, then the colours and levels.
    const float diffuse[5] = {1.0f, 1.0f, 0.0f, 1.0f, 0.2f};
    HostWrite(at + 84, diffuse);
    HostWrite(at + kDiffuseMinColor, m.diffuseMin);
    HostWrite(at + 116, 1.0f); // DiffuseMaxLevel
    HostWrite(at + kDiffuseMaxColor, m.diffuseMax);
    const float alphas[2] = {1.0f, 1.0f};
    HostWrite(at + 132, alphas);
    HostWrite(at + 140, 24.0f); // SpecularPower
    HostWrite(at + 184, 0.5f);  // EnvmapPower
}

void WriteMaterialList() {
    constexpr int n = static_cast<int>(std::size(kHostMaterials));
    HostWrite<std::uint32_t>(kMaterialListHead, kMaterialRecords + kMaterialNext);
    for (int i = 0; i < n; ++i) {
        const HostAddr at = kMaterialRecords + static_cast<HostAddr>(i) * kMaterialStride;
        const HostAddr next = i + 1 < n ? at + kMaterialStride + kMaterialNext : kMaterialListHead;
        WriteMaterial(at, kHostMaterials[i], next);
    }
}

// The car's own paint records are the car's copies of the body and wheel materials.
void WriteCarPaint(HostAddr target) {
    std::memcpy(HostPtr(target + host::kBodyPaintOffset), HostPtr(kMaterialRecords), kMaterialSize);
    std::memcpy(HostPtr(target + host::kWheelPaintOffset),
                HostPtr(kMaterialRecords + kMaterialStride), kMaterialSize);
}

} // namespace

void WriteGameValues(const GameOptions& o) {
    HostWrite(host::kFrameTime, o.frameTime);
    HostWrite(host::kGameState, o.gameState);

    HostWrite<std::uint32_t>(host::kRaceCar, kRaceCarObject);
    HostWrite<std::uint32_t>(kRaceCarObject + host::kRaceCarMatrixPointer, kRaceCarMatrix);
    HostWrite<std::uint32_t>(kRaceCarObject + host::kRacePaintTargetPointer, kRacePaintTarget);
    HostWrite(kRaceCarMatrix, Matrix4{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}});
    HostWrite<std::uint32_t>(host::kFrontEndCar, kFrontEndCarObject);

    HostWrite<std::uint16_t>(host::kPlayerCamera + host::kCameraFieldOfView, 8191); // 45 degrees
    const float dof[5] = {10.0f, 20.0f, 0.5f, 0.25f, 0.8f};
    HostWrite(host::kPlayerCamera + host::kCameraDepthOfField, dof);

    HostWrite(host::kGameSpeed, 1.0f);
    HostWrite<std::uint8_t>(host::kDrawHud, 1);
    HostWrite<std::uint8_t>(host::kOverlayHiddenByte, 0);
    HostWrite<std::int32_t>(host::kForcedLod1, -1);
    HostWrite<std::int32_t>(host::kForcedLod2, -1);
    HostWrite<std::uint8_t>(host::kMouseAnchorByte, 0);
    HostWrite<std::uint8_t>(kForceRain, 0);
    HostWrite<std::uint32_t>(kTimeObjectPointer, kTimeObject);
    HostWrite(kTimeObject, 1.0f);     // update rate
    HostWrite(kTimeObject + 8, 0.5f); // time of day: noon

    WriteMaterialList();
    WriteCarPaint(kRacePaintTarget);
    WriteCarPaint(kFrontEndCarObject + host::kFrontEndPaintTarget);
}

HostAddr PaintTarget() {
    switch (HostRead<std::int32_t>(host::kGameState)) {
    case host::kStateFrontEnd:
        return kFrontEndCarObject + host::kFrontEndPaintTarget;
    case host::kStateRace:
        return kRacePaintTarget;
    default:
        return 0;
    }
}

int CountHostMaterials() {
    constexpr int kBound = 1024;
    HostAddr link = HostReadPointer(kMaterialListHead);
    for (int n = 0; n < kBound; ++n) {
        if (link == kMaterialListHead)
            return n;
        if (link < kHostImageBegin || link > kHostImageEnd - 4)
            return -1;
        link = HostReadPointer(link);
    }
    return -1;
}

} // namespace vantor::standin
