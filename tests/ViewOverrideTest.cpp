/*
 * Drives CameraMatrixHook, the detour on the host's camera-matrix setter, against fake host memory
 * and fake host functions. It checks which camera the hook replaces, and how the free camera, a
 * playing track and the three camera modes compose the view. It also checks the 16-bit
 * field-of-view conversion and the five depth-of-field values. Each test lays out host memory,
 * poses the free camera, sets the tool state and calls the hook through CallHook. Expected views
 * are literal matrices for the reset orientation, so the composition is checked against fixed
 * numbers.
 */
#include "camera/ViewOverride.h"

#include "actions/ToolActions.h"
#include "tests/support/FakeHostFunctions.h"
#include "tests/support/HostMemoryFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vantor {
namespace {

using test::FakeHostFunctions;

// The orientation whose poses the tests expect as ResetPoseWorld and ResetPoseView; the first
// toggle's reset shows the same view.
constexpr Quaternion kResetOrientation{-0.5f, 0.5f, -0.5f, 0.5f};
constexpr HostAddr kCarObject = 0x900000;
constexpr HostAddr kRaceCarMatrix = 0x910004; // deliberately not 16-byte aligned
constexpr HostAddr kOtherCamera = 0xB1D600;
constexpr Vector3 kCarPosition{100.0f, 50.0f, 2.0f};

// Row-vector layout with the translation in row 3, so a host view of Translation(-g) is a camera
// standing at g.
Matrix4 Translation(Vector3 t) {
    return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {t.x, t.y, t.z, 1}}};
}

// The world matrix of the reset pose at p, and the view of a camera there: written out, not
// computed, so the composition is checked against known numbers.
Matrix4 ResetPoseView(Vector3 p) {
    // The view is the inverse of ResetPoseWorld: the rotation transposed, and a translation row of
    // -p times that transpose, which is (p.y, p.z, -p.x); p = (10, 20, 30) gives (20, 30, -10).
    return {{{0, 0, 1, 0}, {-1, 0, 0, 0}, {0, -1, 0, 0}, {p.y, p.z, -p.x, 1}}};
}
Matrix4 ResetPoseWorld(Vector3 p) {
    return {{{0, -1, 0, 0}, {0, 0, -1, 0}, {1, 0, 0, 0}, {p.x, p.y, p.z, 1}}};
}

Vector3 Plus(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

// Element-wise within 1e-4, naming the row and column of each miss.
void ExpectMatrixNear(const Matrix4& got, const Matrix4& want, const char* what) {
    for (int i = 0; i < 4; ++i) {
        const float g[4] = {got.r[i].x, got.r[i].y, got.r[i].z, got.r[i].w};
        const float w[4] = {want.r[i].x, want.r[i].y, want.r[i].z, want.r[i].w};
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(g[j], w[j], 1e-4f) << what << " row " << i << " column " << j;
    }
}

// Exact comparison of all four components, w included, for the arguments the hook hands to the
// host's look-at.
void ExpectVectorEq(const Vector4& got, const Vector4& want, const char* what) {
    EXPECT_EQ(got.x, want.x) << what;
    EXPECT_EQ(got.y, want.y) << what;
    EXPECT_EQ(got.z, want.z) << what;
    EXPECT_EQ(got.w, want.w) << what;
}

// The race variants cut the chain from game state to car matrix at one link; the front-end
// variants keep the matrix rows inside the car object itself.
enum class Car { None, Race, RaceNullObject, RaceNullMatrix, FrontEnd, FrontEndNullObject };

// Puts a car translated to kCarPosition into host memory the way the given game state holds it.
void PlaceCar(Car car) {
    // None stores 0 as the game state, which matches neither race nor front end. In the race
    // states the object and matrix are written even when a pointer to them is null, so only that
    // null pointer makes the car missing.
    switch (car) {
    case Car::None:
        HostWrite<std::int32_t>(host::kGameState, 0);
        break;
    case Car::Race:
    case Car::RaceNullObject:
    case Car::RaceNullMatrix:
        HostWrite<std::int32_t>(host::kGameState, host::kStateRace);
        HostWrite<std::uint32_t>(host::kRaceCar, car == Car::RaceNullObject ? 0 : kCarObject);
        HostWrite<std::uint32_t>(kCarObject + host::kRaceCarMatrixPointer,
                                 car == Car::RaceNullMatrix ? 0 : kRaceCarMatrix);
        HostWrite(kRaceCarMatrix, Translation(kCarPosition));
        break;
    case Car::FrontEnd:
    case Car::FrontEndNullObject:
        HostWrite<std::int32_t>(host::kGameState, host::kStateFrontEnd);
        HostWrite<std::uint32_t>(host::kFrontEndCar, car == Car::FrontEnd ? kCarObject : 0);
        HostWrite(kCarObject + host::kFrontEndCarRow0, Vector4{1, 0, 0, 0});
        HostWrite(kCarObject + host::kFrontEndCarRow1, Vector4{0, 1, 0, 0});
        HostWrite(kCarObject + host::kFrontEndCarRow2, Vector4{0, 0, 1, 0});
        // The host keeps something else in the fourth float; the car matrix has 1 there.
        HostWrite(kCarObject + host::kFrontEndCarRow3,
                  Vector4{kCarPosition.x, kCarPosition.y, kCarPosition.z, 7.0f});
        break;
    }
}

// Members persist across CallHook calls within a test, so a capture or toggle in one call shapes
// the next; looping tests set again each field they rely on.
class ViewOverrideTest : public test::HostMemoryTest {
protected:
    // One call from the host for camera with view, as the detour receives it.
    Matrix4 CallHook(HostAddr camera, const Matrix4& hostView, float arg = 0.25f) {
        // The hook replaces the view in place, so it works on a copy, and that copy is returned.
        Matrix4 view = hostView;
        CameraMatrixHook(cam, shown, tracks.playingPose(), dof, focusOnCar, state.cameraEnabled,
                         host.functions(), camera, &view, arg);
        // The host's setter must run exactly once per call, whether the view was replaced, passed
        // through or abandoned after a throw.
        EXPECT_EQ(host.setCameraMatrixCalls.size(), 1u);
        if (!host.setCameraMatrixCalls.empty()) {
            const auto& call = host.setCameraMatrixCalls.back();
            EXPECT_EQ(call.camera, camera);
            EXPECT_EQ(call.view, static_cast<void*>(&view)); // replaced in place, same pointer
            EXPECT_EQ(call.arg, arg);
        }
        // Cleared so that the next call counts its host call from zero.
        host.setCameraMatrixCalls.clear();
        return view;
    }

    // The player camera's field of view in host units, where 45 degrees is 8191.
    std::uint16_t FieldOfViewField() const {
        return HostRead<std::uint16_t>(host::kPlayerCamera + host::kCameraFieldOfView);
    }

    FakeHostFunctions host;
    FreeCamera cam;
    TrackManager tracks;
    DofOverride dof;
    ShownView shown;
    bool focusOnCar = false;
    ToolState state;
};

TEST_F(ViewOverrideTest, OtherCameraObjectsPassThroughUntouched) {
    // Everything that could write is switched on, so a write to the wrong camera object would
    // show.
    state.cameraEnabled = true;
    dof = {true, {1, 2, 3, 4, 5}};
    SetPose(cam, {1, 2, 3}, kResetOrientation, 90.0f);
    // Snapshot of 64 bytes from offset 180, which span the five depth-of-field floats at 192.
    const auto before = HostRead<std::array<std::uint8_t, 64>>(kOtherCamera + 180);

    const Matrix4 hostView = Translation({-1, -2, -3});
    const Matrix4 got = CallHook(kOtherCamera, hostView);

    ExpectMatrixNear(got, hostView, "view");
    EXPECT_EQ((HostRead<std::array<std::uint8_t, 64>>(kOtherCamera + 180)), before);
    // A zero matrix means nothing was captured from this camera.
    ExpectMatrixNear(HostWorldMatrix(cam), Matrix4{}, "no capture");
    EXPECT_EQ(FieldOfViewField(), 0);
}

TEST_F(ViewOverrideTest, WithTheCameraDisabledOnlyTheCaptureAndDepthOfFieldHappen) {
    HostWrite<std::uint16_t>(host::kPlayerCamera + host::kCameraFieldOfView, 0x1234);
    // A sentinel just past the five floats at 192..211, to catch a write beyond them.
    HostWrite<float>(host::kPlayerCamera + 212, 99.0f);
    const Vector3 game{10, 20, 30};
    const Matrix4 hostView = Translation({-game.x, -game.y, -game.z});

    dof.enabled = false;
    ExpectMatrixNear(CallHook(host::kPlayerCamera, hostView), hostView, "view");
    // The capture is the inverse of the host's view: Translation(-game) gives back
    // Translation(game).
    ExpectMatrixNear(HostWorldMatrix(cam), Translation(game), "captured");
    EXPECT_EQ((HostRead<std::array<float, 5>>(host::kPlayerCamera + 192)),
              (std::array<float, 5>{}));

    // With the override on, the five values are written even though the camera itself stays the
    // host's.
    dof = {true, {1.5f, 2.5f, 3.5f, 4.5f, 5.5f}};
    ExpectMatrixNear(CallHook(host::kPlayerCamera, hostView), hostView, "view");
    EXPECT_EQ((HostRead<std::array<float, 5>>(host::kPlayerCamera + 192)),
              (std::array<float, 5>{1.5f, 2.5f, 3.5f, 4.5f, 5.5f}));
    EXPECT_EQ(HostRead<float>(host::kPlayerCamera + 212), 99.0f);
    EXPECT_EQ(FieldOfViewField(), 0x1234);
    EXPECT_TRUE(host.lookAtCalls.empty());
}

// The whole road: the game camera is captured, the first toggle resets the free camera there,
// and the next call shows the free camera's view with its field of view.
TEST_F(ViewOverrideTest, FreeModeAfterTheFirstToggleShowsTheResetPoseAtTheGameCamera) {
    const Vector3 game{10, 20, 30};
    // Captures the game camera at (10, 20, 30); the toggle then resets the free camera there, so
    // the next call shows ResetPoseView(game) whatever view the host passes.
    CallHook(host::kPlayerCamera, Translation({-game.x, -game.y, -game.z}));
    ToggleCamera(state, cam);
    ASSERT_TRUE(state.cameraEnabled);

    const Matrix4 got = CallHook(host::kPlayerCamera, Translation({-5, -5, -5}));
    ExpectMatrixNear(got, ResetPoseView(game), "view");
    EXPECT_EQ(FieldOfViewField(), 8191); // 45 degrees
    // The capture is of the host's own view, not of the replacement.
    ExpectMatrixNear(HostWorldMatrix(cam), Translation({5, 5, 5}), "captured");
}

struct ModeCase {
    const char* name;
    CameraMode mode;
    Car car;
    // CameraView is the free camera's own view, AttachedView is its pose moved by the car's
    // position, and LookAt is whatever the host's look-at returned.
    enum { CameraView, AttachedView, LookAt } expect;
};

TEST_F(ViewOverrideTest, EachModeWithAndWithoutACar) {
    // Attach and look-at fall back to the plain camera view whenever the car is missing at any
    // link.
    const ModeCase cases[] = {
        {"free ignores the car", CameraMode::Free, Car::Race, ModeCase::CameraView},
        {"attached, race", CameraMode::AttachToCar, Car::Race, ModeCase::AttachedView},
        {"attached, front end", CameraMode::AttachToCar, Car::FrontEnd, ModeCase::AttachedView},
        {"attached, no car state", CameraMode::AttachToCar, Car::None, ModeCase::CameraView},
        {"attached, null race car", CameraMode::AttachToCar, Car::RaceNullObject,
         ModeCase::CameraView},
        {"attached, null race matrix", CameraMode::AttachToCar, Car::RaceNullMatrix,
         ModeCase::CameraView},
        {"attached, null front-end car", CameraMode::AttachToCar, Car::FrontEndNullObject,
         ModeCase::CameraView},
        {"look at, race", CameraMode::LookAtCar, Car::Race, ModeCase::LookAt},
        {"look at, front end", CameraMode::LookAtCar, Car::FrontEnd, ModeCase::LookAt},
        {"look at, no car state", CameraMode::LookAtCar, Car::None, ModeCase::CameraView},
        {"look at, null race matrix", CameraMode::LookAtCar, Car::RaceNullMatrix,
         ModeCase::CameraView},
    };
    const Vector3 p{3, -4, 5};
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // PlaceCar writes only its own state's fields, so without the reset a former case's
        // pointers and matrix would remain.
        ASSERT_TRUE(test::ResetHostMemory());
        host.lookAtCalls.clear();
        PlaceCar(c.car);
        state.cameraEnabled = true;
        cam.mode = c.mode;
        SetPose(cam, p, kResetOrientation, 120.0f);

        const Matrix4 got = CallHook(host::kPlayerCamera, Translation({-1, -1, -1}));

        switch (c.expect) {
        case ModeCase::CameraView:
            ExpectMatrixNear(got, ResetPoseView(p), "view");
            EXPECT_TRUE(host.lookAtCalls.empty());
            break;
        case ModeCase::AttachedView:
            // The car is a pure translation, so attaching adds its position: (3, -4, 5) becomes
            // (103, 46, 7).
            ExpectMatrixNear(got, ResetPoseView(Plus(p, kCarPosition)), "view");
            EXPECT_TRUE(host.lookAtCalls.empty());
            break;
        case ModeCase::LookAt:
            // The hook shows the look-at output exactly as the host returned it.
            ExpectMatrixNear(got, host.lookAtResult, "view");
            ASSERT_EQ(host.lookAtCalls.size(), 1u);
            // Here the eye is the free camera's position with w 0; for a playing track it is the
            // pose's row 3, with w 1.
            ExpectVectorEq(host.lookAtCalls[0].eye, {p.x, p.y, p.z, 0}, "eye");
            // The target is the car's position with z raised by 0.75, so 2 becomes 2.75.
            ExpectVectorEq(host.lookAtCalls[0].target, {100, 50, 2.75f, 1}, "target");
            ExpectVectorEq(host.lookAtCalls[0].up, {0, 0, 1, 0}, "up");
            // The output buffer already holds the camera's world matrix when the host's look-at is
            // called.
            ExpectMatrixNear(host.lookAtCalls[0].outBefore, ResetPoseWorld(p), "output before");
            break;
        }
        // The angle is written in every mode, with or without a car: 120 / 360 * 65535 = 21845.
        EXPECT_EQ(FieldOfViewField(), 21845); // 120 degrees
    }
}

// Moving the look-at camera moves the eye; the orientation plays no part.
TEST_F(ViewOverrideTest, LookAtCarEyeFollowsThePositionNotTheOrientation) {
    PlaceCar(Car::Race);
    state.cameraEnabled = true;
    cam.mode = CameraMode::LookAtCar;
    // Starting from (1, 2, 3), the move of 2 and -3 is expected to land the eye at (3, -1, 3),
    // unturned by this rotation about z.
    SetPose(cam, {1, 2, 3}, {0, 0, 0.6f, 0.8f}, 45.0f);
    TranslateLocal(cam, 2.0f, -3.0f);
    RebuildWorldMatrix(cam);
    CallHook(host::kPlayerCamera, Translation({}));
    ASSERT_EQ(host.lookAtCalls.size(), 1u);
    ExpectVectorEq(host.lookAtCalls[0].eye, {3, -1, 3, 0}, "eye");
}

TEST_F(ViewOverrideTest, FieldOfViewOverrideOffLeavesTheHostsAngleButATrackWritesItsOwn) {
    HostWrite<std::uint16_t>(host::kPlayerCamera + host::kCameraFieldOfView, 0x1234);
    state.cameraEnabled = true;
    // With the angle override off, the free camera leaves the host's 0x1234 in place.
    cam.fovOverride = false;
    SetPose(cam, {1, 2, 3}, kResetOrientation, 45.0f);

    ExpectMatrixNear(CallHook(host::kPlayerCamera, Translation({})), ResetPoseView({1, 2, 3}),
                     "free");
    EXPECT_EQ(FieldOfViewField(), 0x1234);

    // A playing track replaces the free camera's pose and writes its own 5 degrees: 5 / 360 *
    // 65535 = 910.2, truncated to 910.
    tracks.playing = true;
    tracks.playbackPose.worldMatrix = ResetPoseWorld({7, 8, 9});
    tracks.playbackPose.fieldOfView = 5.0f;
    ExpectMatrixNear(CallHook(host::kPlayerCamera, Translation({})), ResetPoseView({7, 8, 9}),
                     "track");
    EXPECT_EQ(FieldOfViewField(), 910);
}

TEST_F(ViewOverrideTest, APlayingTrackIsComposedInTheCameraMode) {
    PlaceCar(Car::Race);
    state.cameraEnabled = true;
    tracks.playing = true;
    const Vector3 t{7, 8, 9};
    tracks.playbackPose.worldMatrix = ResetPoseWorld(t);
    tracks.playbackPose.fieldOfView = 120.0f;
    SetPose(cam, {-50, -50, -50}, kResetOrientation, 45.0f); // not what is shown

    // Attached, the track pose (7, 8, 9) moves by the car to (107, 58, 11).
    cam.mode = CameraMode::AttachToCar;
    ExpectMatrixNear(CallHook(host::kPlayerCamera, Translation({})),
                     ResetPoseView(Plus(t, kCarPosition)), "attached");
    EXPECT_EQ(FieldOfViewField(), 21845);

    cam.mode = CameraMode::LookAtCar;
    ExpectMatrixNear(CallHook(host::kPlayerCamera, Translation({})), host.lookAtResult, "look at");
    ASSERT_EQ(host.lookAtCalls.size(), 1u);
    ExpectVectorEq(host.lookAtCalls[0].eye, {7, 8, 9, 1}, "eye is the pose's row 3");
    ExpectVectorEq(host.lookAtCalls[0].target, {100, 50, 2.75f, 1}, "target");

    // Game state 0 leaves the car memory in place but selects no car, so look-at falls back to the
    // track's plain view.
    PlaceCar(Car::None);
    ExpectMatrixNear(CallHook(host::kPlayerCamera, Translation({})), ResetPoseView(t),
                     "look at, no car");
}

// Poses whose view floats cannot hold: a free camera flown out to infinity, and a track's pose
// 4.2e38 from the origin (finite itself, but not the distance its view must carry back). The
// host's own view and angle stand for that call; the next finite pose is shown again.
TEST_F(ViewOverrideTest, AViewThatIsNotFiniteLeavesTheHostsViewAndAngle) {
    // True only when all sixteen floats are finite.
    const auto finite = [](const Matrix4& m) {
        for (const Vector4& r : m.r)
            for (const float f : {r.x, r.y, r.z, r.w})
                if (!std::isfinite(f))
                    return false;
        return true;
    };
    HostWrite<std::uint16_t>(host::kPlayerCamera + host::kCameraFieldOfView, 0x1234);
    state.cameraEnabled = true;
    // A 45-degree turn about z makes the view's translation row mix x and y, so 3e38 on both axes
    // gives about 0.707 * 6e38 = 4.2e38, past the float maximum near 3.4e38.
    const Quaternion turned = QuaternionRotationAxis({0, 0, 1}, 0.7853982f);
    const struct {
        const char* what;
        bool playing;
        Vector3 position;
    } cases[] = {
        {"the free camera at infinity", false, {INFINITY, 0, 0}},
        {"a track's pose too far out to invert", true, {3e38f, 3e38f, 0}},
    };
    const Matrix4 hostView = Translation({-1, -2, -3});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetPose(cam, c.position, turned, 60.0f);
        tracks.playing = c.playing;
        // The track pose copies the camera's world matrix, so both cases compose the same
        // out-of-range view.
        tracks.playbackPose.worldMatrix = cam.worldMatrix;
        tracks.playbackPose.fieldOfView = 60.0f;
        // Precondition: the composed view really is not finite, so the hook's fallback is what
        // gets tested.
        ASSERT_FALSE(finite(ComposeFreeView(cam, nullptr, host.functions())));
        const Matrix4 got = CallHook(host::kPlayerCamera, hostView);
        // Bitwise equal: the host's view is left as it came, not rebuilt from it.
        EXPECT_EQ(std::memcmp(&got, &hostView, sizeof got), 0);
        EXPECT_EQ(FieldOfViewField(), 0x1234);
    }
    // A finite pose afterwards is shown again with its own angle, so the fallback leaves no state
    // behind.
    SetPose(cam, {1, 2, 3}, kResetOrientation, 45.0f);
    tracks.playing = false;
    ExpectMatrixNear(CallHook(host::kPlayerCamera, hostView), ResetPoseView({1, 2, 3}), "free");
    EXPECT_EQ(FieldOfViewField(), 8191);
}

// Nothing the tool does may keep the host's own function from running: it gets its own view
// when the tool's part throws (here the host's look-at), and the next call is composed again.
TEST_F(ViewOverrideTest, WhenTheToolsPartThrowsTheHostStillGetsItsCallWithItsOwnView) {
    PlaceCar(Car::Race);
    HostWrite<std::uint16_t>(host::kPlayerCamera + host::kCameraFieldOfView, 0x1234);
    state.cameraEnabled = true;
    cam.mode = CameraMode::LookAtCar;
    SetPose(cam, {1, 2, 3}, kResetOrientation, 45.0f);
    const Matrix4 hostView = Translation({-1, -2, -3});

    // The fake look-at throws; CallHook still checks for the single host setter call.
    host.lookAtThrows = true;
    const Matrix4 got = CallHook(host::kPlayerCamera, hostView); // the host was called once
    EXPECT_EQ(std::memcmp(&got, &hostView, sizeof got), 0);
    EXPECT_EQ(FieldOfViewField(), 0x1234);

    // The next call composes normally, so the throw leaves nothing stuck.
    host.lookAtThrows = false;
    ExpectMatrixNear(CallHook(host::kPlayerCamera, hostView), host.lookAtResult, "look at");
    EXPECT_EQ(FieldOfViewField(), 8191);
}

// Auto-focus: the target and focal distances written are the distance from the camera the host
// is left with to the car, whatever composed it; the other three values are the typed ones, and
// with no car all five are.
TEST_F(ViewOverrideTest, FocusOnCarWritesTheDistanceFromTheCameraShownToTheCar) {
    const Vector3 p{3, -4, 5};      // the free camera's or the track pose's position
    const Vector3 game{10, 20, 30}; // the game camera's
    const Vector3 carried = Plus(p, kCarPosition);
    const struct {
        const char* what;
        bool enabled;
        CameraMode mode;
        Car car;
        bool playing;
        Vector3 p;   // the pose's position
        Vector3 eye; // where the camera shown is
        bool typed;  // no car: the typed values stand
    } cases[] = {
        {"free", true, CameraMode::Free, Car::Race, false, p, p, false},
        {"free, front end", true, CameraMode::Free, Car::FrontEnd, false, p, p, false},
        {"attached", true, CameraMode::AttachToCar, Car::Race, false, p, carried, false},
        {"attached, front end", true, CameraMode::AttachToCar, Car::FrontEnd, false, p, carried,
         false},
        {"look at", true, CameraMode::LookAtCar, Car::Race, false, p, p, false},
        {"track, attached", true, CameraMode::AttachToCar, Car::Race, true, p, carried, false},
        {"track, look at", true, CameraMode::LookAtCar, Car::Race, true, p, p, false},
        {"the game's own camera", false, CameraMode::AttachToCar, Car::Race, false, p, game, false},
        {"a view that is not finite: the game's stands",
         true,
         CameraMode::Free,
         Car::Race,
         false,
         {INFINITY, 0, 0},
         game,
         false},
        {"free, no car", true, CameraMode::Free, Car::None, false, p, {}, true},
        {"look at, null race matrix",
         true,
         CameraMode::LookAtCar,
         Car::RaceNullMatrix,
         false,
         p,
         {},
         true},
        {"game camera, null front-end car",
         false,
         CameraMode::Free,
         Car::FrontEndNullObject,
         false,
         p,
         {},
         true},
    };
    // Typed values; whenever a car is found, slots 2..4 are expected to stay as typed.
    const DofOverride typed{true, {1.5f, 2.5f, 3.5f, 4.5f, 5.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(test::ResetHostMemory());
        PlaceCar(c.car);
        dof = typed;
        focusOnCar = true;
        state.cameraEnabled = c.enabled;
        cam.mode = c.mode;
        SetPose(cam, c.p, kResetOrientation, 45.0f);
        tracks.playing = c.playing;
        tracks.playbackPose.worldMatrix = ResetPoseWorld(c.p);
        tracks.playbackPose.fieldOfView = 45.0f;
        if (c.playing)
            SetPose(cam, {-50, -50, -50}, kResetOrientation, 45.0f); // not what is shown

        // The host's view puts the game camera at (10, 20, 30), which is the camera still shown
        // when the tool does not replace it.
        CallHook(host::kPlayerCamera, Translation({-game.x, -game.y, -game.z}));

        const auto written = HostRead<std::array<float, 5>>(host::kPlayerCamera + 192);
        // With no car found, all five typed values stand, and no distance is checked.
        if (c.typed) {
            EXPECT_EQ(written, (std::array<float, 5>{1.5f, 2.5f, 3.5f, 4.5f, 5.5f}));
            continue;
        }
        // Distance from eye to car in double. Free, (3, -4, 5) to (100, 50, 2) is sqrt(9409 + 2916
        // + 9), about 111.06. Attached, (103, 46, 7) gives sqrt(50), about 7.07.
        const double dx = double(c.eye.x) - kCarPosition.x, dy = double(c.eye.y) - kCarPosition.y,
                     dz = double(c.eye.z) - kCarPosition.z;
        const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        // A relative tolerance, since the written value is a float.
        EXPECT_NEAR(written[0], distance, distance * 1e-6) << "target distance";
        // The focal distance is the same float as the target distance, compared exactly.
        EXPECT_EQ(written[1], written[0]) << "focal distance";
        EXPECT_EQ(written[2], 3.5f);
        EXPECT_EQ(written[3], 4.5f);
        EXPECT_EQ(written[4], 5.5f);
    }

    // Auto-focus acts through the override: with it off, nothing is written.
    ASSERT_TRUE(test::ResetHostMemory());
    // focusOnCar is still true from the loop, yet with the override off all five floats stay zero.
    PlaceCar(Car::Race);
    dof.enabled = false;
    state.cameraEnabled = true;
    tracks.playing = false;
    SetPose(cam, p, kResetOrientation, 45.0f);
    CallHook(host::kPlayerCamera, Translation({}));
    EXPECT_EQ((HostRead<std::array<float, 5>>(host::kPlayerCamera + 192)),
              (std::array<float, 5>{}));
}

// A shown track's focus values replace the typed ones and the focus on the car, but only through
// the override, and only while the track is the pose shown.
TEST_F(ViewOverrideTest, AShownTrackWithFocusValuesGivesAllFive) {
    const DofValues nodes{11.0f, 12.0f, 13.0f, 14.0f, 15.0f};
    const DofValues typed{1.5f, 2.5f, 3.5f, 4.5f, 5.5f};
    const struct {
        const char* what;
        bool override;
        bool playing;
        bool hasFocus;
        bool onCar;
        bool cameraEnabled;
        std::array<float, 5> written; // without a car distance: the car is far from both
    } cases[] = {
        {"a track with focus values", true, true, true, false, true, {11, 12, 13, 14, 15}},
        {"and the focus on the car", true, true, true, true, true, {11, 12, 13, 14, 15}},
        {"a track without them", true, true, false, false, true, {1.5f, 2.5f, 3.5f, 4.5f, 5.5f}},
        {"no track shown", true, false, true, false, true, {1.5f, 2.5f, 3.5f, 4.5f, 5.5f}},
        {"the camera off", true, true, true, false, false, {1.5f, 2.5f, 3.5f, 4.5f, 5.5f}},
        {"the override off", false, true, true, false, true, {}},
    };
    // Track values need the override on, the camera enabled, a playing track and hasFocus; then
    // they win even over the focus on the car. Otherwise the typed values stand, and with the
    // override off nothing is written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(test::ResetHostMemory());
        PlaceCar(Car::Race);
        dof = {c.override, typed};
        focusOnCar = c.onCar;
        state.cameraEnabled = c.cameraEnabled;
        cam.mode = CameraMode::Free;
        tracks.playing = c.playing;
        tracks.playbackPose.worldMatrix = ResetPoseWorld({1, 2, 3});
        tracks.playbackPose.hasFocus = c.hasFocus;
        tracks.playbackPose.focus = nodes;
        CallHook(host::kPlayerCamera, Translation({}));
        EXPECT_EQ((HostRead<std::array<float, 5>>(host::kPlayerCamera + 192)), c.written);
    }
}

// Degrees / 360 * 65535, truncated toward zero, keeping the low 16 bits. 45 gives 8191.875, so
// 8191; 400 gives 72816, so 7280; -45 gives -8191, so 57345. NaN, infinity and 1e30 give the
// indefinite integer, whose low 16 bits are 0.
TEST(FieldOfViewUnits, SixtyFiveThousandFiveHundredThirtyFiveUnitsPerTurnTruncated) {
    const struct {
        float degrees;
        std::uint16_t units;
    } cases[] = {
        {45.0f, 8191},   {120.0f, 21845}, {5.0f, 910},     {0.0f, 0},
        {360.0f, 65535}, {400.0f, 7280},  {-45.0f, 57345}, // low 16 bits of -8191
        {NAN, 0},        {INFINITY, 0},   {1e30f, 0},      // the x86 indefinite integer
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldOfViewUnits(c.degrees), c.units) << c.degrees;
}

} // namespace
} // namespace vantor
