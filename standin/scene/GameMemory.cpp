#include "standin/scene/GameMemory.h"

#include "base/HostMemory.h"
#include "camera/CameraMath.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace vantor::standin {

namespace {

// Builds the record in a zeroed local and writes it whole, so any field not set here is zero;
// strncpy copies at most one byte less than the name field, so the name always ends in a zero.
void WriteMaterial(HostAddr at, const HostMaterial& m, HostAddr next) {
    CarMaterial r{};
    r.next = next;
    r.key = m.key;
    std::strncpy(r.name, m.name, sizeof r.name - 1);
    r.DiffusePower = 1.0f;
    r.DiffuseClamp = 1.0f;
    r.DiffuseVinylScale = 1.0f;
    r.DiffuseMinLevel = 0.2f;
    std::copy(m.diffuseMin, m.diffuseMin + 3, r.DiffuseMinColor);
    r.DiffuseMaxLevel = 1.0f;
    std::copy(m.diffuseMax, m.diffuseMax + 3, r.DiffuseMaxColor);
    r.DiffuseMinAlpha = 1.0f;
    r.DiffuseMaxAlpha = 1.0f;
    r.SpecularPower = 24.0f;
    r.EnvmapPower = 0.5f;
    HostWrite(at, r);
}

void WriteMaterialList() {
    constexpr int n = static_cast<int>(std::size(kHostMaterials));
    // Links point at a record's next field, not at its start: the head holds the first record's
    // next-field address, and each record's next holds the following record's.
    HostWrite<std::uint32_t>(host::kMaterialListHead, kMaterialRecords + kMaterialNext);
    for (int i = 0; i < n; ++i) {
        const HostAddr at = kMaterialRecords + static_cast<HostAddr>(i) * kMaterialStride;
        // The last record links back to the head, closing the ring that CountHostMaterials
        // expects.
        const HostAddr next =
            i + 1 < n ? at + kMaterialStride + kMaterialNext : host::kMaterialListHead;
        WriteMaterial(at, kHostMaterials[i], next);
    }
}

// The car's own paint records are the car's copies of the body and wheel materials.
void WriteCarPaint(HostAddr target) {
    std::memcpy(HostPtr(target + host::kBodyPaintOffset), HostPtr(kMaterialRecords),
                kCarMaterialSize);
    std::memcpy(HostPtr(target + host::kWheelPaintOffset),
                HostPtr(kMaterialRecords + kMaterialStride), kCarMaterialSize);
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
    // StepGame finds the time object through this pointer; while it is zero the time of day does
    // not move.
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
    HostAddr link = HostReadPointer(host::kMaterialListHead);
    for (int n = 0; n < kBound; ++n) {
        if (link == host::kMaterialListHead)
            return n;
        // A link outside the image, or too close to its end for a 4-byte read, means the list is
        // broken. With the five records written at start the walk returns 5: it visits each
        // record's next field in turn and then comes back to the head.
        if (link < kHostImageBegin || link > kHostImageEnd - 4)
            return -1;
        link = HostReadPointer(link);
    }
    return -1;
}

} // namespace vantor::standin
