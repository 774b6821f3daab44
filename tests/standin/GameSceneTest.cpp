#include "base/HostMemory.h"
#include "camera/FreeCamera.h"
#include "standin/scene/GameMemory.h"
#include "standin/scene/GameWorld.h"
#include "standin/scene/HostCamera.h"
#include "standin/scene/SceneBuilder.h"
#include "tests/support/GameCamera.h"
#include "tests/support/HostMemoryFixture.h"
#include "tracks/FixedStep.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantor::standin {
namespace {

void ExpectNear(const Matrix4& a, const Matrix4& b, float tolerance) {
    for (int r = 0; r < 4; ++r) {
        const float* x = &a.r[r].x;
        const float* y = &b.r[r].x;
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(x[c], y[c], tolerance) << "row " << r << " column " << c;
    }
}

// The game's look-at and the free camera must agree on which way is right and which is down,
// or the picture would flip when the tool takes over the camera.
TEST(HostCamera, LookAtMatchesTheFreeCameraConvention) {
    const Vector4 eye{12, -30, 4, 1};
    FreeCamera cam;
    test::PlaceGameCamera(cam, {eye.x, eye.y, eye.z});
    ResetCamera(cam); // faces +X from the game camera's position
    ExpectNear(LookAt(eye, {eye.x + 50, eye.y, eye.z, 1}, {0, 0, 1, 0}),
               MatrixInverse(cam.worldMatrix), 1e-5f);
}

// A wrong sign shows in the picture: seen from the origin facing +X at eye height, what lies
// towards +Y is on the left, towards -Y on the right, above the eye at the top.
TEST(HostCamera, ProjectionPutsTheWorldWhereTheCameraLooks) {
    const Matrix4 view = LookAt({0, 0, 2, 1}, {100, 0, 2, 1}, {0, 0, 1, 0});
    const Matrix4 projection = HostProjection(90, 4.0 / 3.0, 0.5f, 4000);
    struct Case {
        const char* what;
        Vector4 world;
        bool visible;
        float x, y;
    } cases[] = {
        {"straight ahead", {50, 0, 2, 1}, true, 512, 384},
        {"towards +Y, left", {40, 20, 2, 1}, true, 512 * (1 - 0.375f), 384},
        {"towards -Y, right", {40, -20, 2, 1}, true, 512 * (1 + 0.375f), 384},
        {"top edge of a 90 degree view", {10, 0, 12, 1}, true, 512, 0},
        {"ground ahead, below the middle", {10, 0, 0, 1}, true, 512, 384 + 0.2f * 384},
        {"behind", {-10, 0, 2, 1}, false, 0, 0},
    };
    for (const Case& c : cases) {
        float x = -1, y = -1;
        EXPECT_EQ(ProjectToScreen(c.world, view, projection, 1024, 768, x, y), c.visible) << c.what;
        if (c.visible) {
            EXPECT_NEAR(x, c.x, 0.05f) << c.what;
            EXPECT_NEAR(y, c.y, 0.05f) << c.what;
        }
    }
}

TEST(HostCamera, FieldOfViewUnits) {
    EXPECT_NEAR(FovDegrees(8191), 45.0, 0.01);
    EXPECT_NEAR(FovDegrees(21845), 120.0, 0.01);
    // Degenerate angles are kept inside a usable projection.
    const Matrix4 wide = HostProjection(360, 1, 0.5f, 100);
    EXPECT_TRUE(std::isfinite(wide.r[0].x) && wide.r[0].x > 0);
    const Matrix4 none = HostProjection(0, 1, 0.5f, 100);
    EXPECT_TRUE(std::isfinite(none.r[0].x));
}

class GameWorldTest : public test::HostMemoryTest {
protected:
    void SetUp() override {
        test::HostMemoryTest::SetUp();
        WriteGameValues(GameOptions{});
    }
    Matrix4 raceCar() const { return HostRead<Matrix4>(kRaceCarMatrix); }
    static float Distance(const Vector4& a, const Vector4& b) {
        return std::hypot(a.x - b.x, a.y - b.y);
    }
};

TEST_F(GameWorldTest, TheCarDrivesAtAPaceScaledByTheGameSpeed) {
    struct Case {
        float speed;
        bool started, held;
        float metres; // after 30 frames of 1/60 s
    } cases[] = {{1.0f, true, false, 12.5f}, {0.5f, true, false, 6.25f},
                 {0.0f, true, false, 0.0f},  {std::nanf(""), true, false, 0.0f},
                 {1.0f, false, false, 0.0f}, // still loading
                 {1.0f, true, true, 0.0f}};  // held by a scenario
    for (const Case& c : cases) {
        GameWorld world;
        world.started = c.started;
        world.held = c.held;
        StepGame(world);
        const Vector4 start = raceCar().r[3];
        EXPECT_NEAR(start.y, -40, c.started ? 0.5f : 1e-4f); // placed at the start line
        HostWrite(host::kGameSpeed, c.speed);
        for (int i = 0; i < 30; ++i)
            StepGame(world);
        // Along a gentle curve the chord is within a few centimetres of the distance driven.
        EXPECT_NEAR(Distance(start, raceCar().r[3]), c.metres, 0.05f) << c.speed;
    }
}

// A take's game speed (tracks/FixedStep.h) makes each frame advance the world by the track's speed
// over the take's frame rate, whatever the game's frame time: after the same pictures the clock
// and the car agree across frame times, to far less than the car drives between two pictures.
// Not to the bit: the speed is a float, so frame time times speed misses speed / fps by an ulp
// or two, differently for each frame time.
TEST_F(GameWorldTest, ATakesStepsPutTheCarInTheSamePlaceAtAnyFrameTime) {
    const float frameTimes[] = {1.0f / 20, 1.0f / 60, 1.0f / 144};
    const auto trackSpeed = [](int k) { return 0.5f + static_cast<float>(k % 7) / 13.0f; };
    double takeTime = 0;
    for (int k = 1; k <= 90; ++k)
        takeTime += trackSpeed(k) / 30.0;
    double clocks[3] = {};
    Vector4 places[3] = {};
    for (int i = 0; i < 3; ++i) {
        GameWorld world;
        HostWrite(host::kFrameTime, frameTimes[i]);
        for (int k = 1; k <= 90; ++k) {
            HostWrite(host::kGameSpeed, FixedStepGameSpeed(trackSpeed(k), 30, frameTimes[i]));
            StepGame(world);
        }
        clocks[i] = world.gameTime;
        places[i] = raceCar().r[3];
    }
    EXPECT_NEAR(clocks[0], takeTime, 1e-6);
    for (int i = 1; i < 3; ++i) {
        EXPECT_NEAR(clocks[i], clocks[0], 1e-6) << frameTimes[i];
        EXPECT_NEAR(places[i].x, places[0].x, 1e-4f) << frameTimes[i];
        EXPECT_NEAR(places[i].y, places[0].y, 1e-4f) << frameTimes[i];
    }
}

TEST_F(GameWorldTest, TheCarStartsHeadingEastAndTurnsLeft) {
    GameWorld world;
    StepGame(world);
    const Matrix4 car = raceCar();
    EXPECT_NEAR(car.r[0].x, 1, 1e-3f); // forward +X
    EXPECT_NEAR(car.r[1].y, 1, 1e-3f); // left +Y
    EXPECT_NEAR(car.r[3].y, -40, 1e-2f);
    for (int i = 0; i < 60; ++i)
        StepGame(world);
    EXPECT_GT(raceCar().r[0].y, 0.1f); // anticlockwise seen from above
}

TEST_F(GameWorldTest, TheFrontEndCarTurnsOnItsStandAndKeepsTheHostsFourthFloat) {
    HostWrite<std::int32_t>(host::kGameState, host::kStateFrontEnd);
    GameWorld world;
    StepGame(world);
    const float heading =
        std::atan2(HostRead<float>(kFrontEndCarObject + host::kFrontEndCarRow0 + 4),
                   HostRead<float>(kFrontEndCarObject + host::kFrontEndCarRow0));
    StepGame(world);
    const float next = std::atan2(HostRead<float>(kFrontEndCarObject + host::kFrontEndCarRow0 + 4),
                                  HostRead<float>(kFrontEndCarObject + host::kFrontEndCarRow0));
    EXPECT_NEAR(next - heading, kTurntableRate / 60, 1e-5);
    EXPECT_EQ(HostRead<float>(kFrontEndCarObject + host::kFrontEndCarRow3 + 12), 7.0f);
    Matrix4 car;
    ASSERT_TRUE(CurrentCar(car));
    EXPECT_EQ(car.r[3].w, 1.0f);

    HostWrite<std::int32_t>(host::kGameState, 0);
    EXPECT_FALSE(CurrentCar(car));
}

TEST_F(GameWorldTest, TheTimeOfDayAdvancesByItsRateAndWraps) {
    HostWrite(kTimeObject, 2.0f);         // update rate
    HostWrite(kTimeObject + 8, 0.99999f); // just before midnight
    GameWorld world;
    StepGame(world);
    const double expected = 0.99999 + 2.0 * (1.0 / 60) / kDayLength - 1.0;
    EXPECT_NEAR(HostRead<float>(kTimeObject + 8), expected, 1e-6);
}

TEST_F(GameWorldTest, TheCarIsPaintedFromThePaintRecordOfItsState) {
    // The race car's body record is red at start; a colour written into it shows on the box.
    CarLook look;
    const Matrix4 view = GameCameraView();
    ASSERT_TRUE(ReadCarLook(view, look));
    EXPECT_EQ(look.body, 0xFFCC140Fu);
    HostWrite(kRacePaintTarget + host::kBodyPaintOffset + kDiffuseMaxColor,
              Vector3{0.0f, 1.0f, 0.0f});
    HostWrite(kRacePaintTarget + host::kWheelPaintOffset + kDiffuseMaxColor,
              Vector3{0.0f, 0.0f, 2.0f}); // beyond full intensity: clamped
    ASSERT_TRUE(ReadCarLook(view, look));
    EXPECT_EQ(look.body, 0xFF00FF00u);
    EXPECT_EQ(look.wheels, 0xFF0000FFu);

    // In the front end the paint lies 8 bytes into the front-end car object.
    HostWrite<std::int32_t>(host::kGameState, host::kStateFrontEnd);
    HostWrite(kFrontEndCarObject + 8 + host::kBodyPaintOffset + kDiffuseMaxColor,
              Vector3{1.0f, 1.0f, 1.0f});
    ASSERT_TRUE(ReadCarLook(view, look));
    EXPECT_EQ(look.body, 0xFFFFFFFFu);

    HostWrite<std::int32_t>(host::kGameState, 4);
    EXPECT_FALSE(ReadCarLook(view, look));
}

TEST_F(GameWorldTest, LevelOfDetailCellsChooseTheCarsDetail) {
    GameWorld world;
    StepGame(world);
    const Matrix4 near = GameCameraView(); // the chase camera, under 12 m away
    const Matrix4 far = LookAt({0, -400, 50, 1}, {0, -40, 0, 1}, {0, 0, 1, 0});
    struct Case {
        std::int32_t bodyCell, wheelCell;
        bool farAway;
        int body, wheels;
    } cases[] = {
        {-1, -1, false, 0, 0}, {-1, -1, true, 3, 3}, {4, 0, false, 4, 0},
        {2, -1, true, 2, 3},   {9, 7, false, 4, 4},
    };
    for (const Case& c : cases) {
        HostWrite(host::kForcedLod1, c.bodyCell);
        HostWrite(host::kForcedLod2, c.wheelCell);
        CarLook look;
        ASSERT_TRUE(ReadCarLook(c.farAway ? far : near, look));
        EXPECT_EQ(look.bodyDetail, c.body) << c.bodyCell << (c.farAway ? " far" : " near");
        EXPECT_EQ(look.wheelDetail, c.wheels) << c.wheelCell << (c.farAway ? " far" : " near");
        EXPECT_EQ(look.wireframe(), c.body == kLeastDetail);
    }
}

TEST_F(GameWorldTest, TheMaterialListIsCircularThroughItsHead) {
    EXPECT_EQ(CountHostMaterials(), 5);
    // The name and key of the second record, reached through the first one's link.
    const HostAddr second =
        HostReadPointer(HostReadPointer(host::kMaterialListHead)) - kMaterialNext;
    EXPECT_EQ(HostMaterialName(second), "WHEEL_PAINT");
    EXPECT_EQ(HostMaterialKey(second), kHostMaterials[1].key);

    HostWrite<std::uint32_t>(second + kMaterialNext, 0x20); // a broken link
    EXPECT_EQ(CountHostMaterials(), -1);
    HostWrite<std::uint32_t>(host::kMaterialListHead, host::kMaterialListHead);
    EXPECT_EQ(CountHostMaterials(), 0);
}

TEST(Sky, TheTimeOfDayAndTheRainTintTheSky) {
    const auto brightness = [](std::uint32_t c) {
        return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
    };
    const Sky noon = SkyAt(0.5f, false), midnight = SkyAt(0.0f, false), dusk = SkyAt(0.75f, false);
    EXPECT_GT(brightness(noon.clear), 3 * brightness(midnight.clear));
    EXPECT_GT(noon.clear & 0xFF, (noon.clear >> 16) & 0xFF); // blue by day
    EXPECT_GT((dusk.clear >> 16) & 0xFF, dusk.clear & 0xFF); // red at dusk
    EXPECT_GT(brightness(noon.light), brightness(midnight.light));
    EXPECT_NE(SkyAt(0.5f, true).clear, noon.clear);
    EXPECT_EQ(SkyAt(1.5f, false).clear, noon.clear); // days repeat
}

} // namespace
} // namespace vantor::standin
