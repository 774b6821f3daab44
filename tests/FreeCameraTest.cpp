/*
 * Checks the free camera's steps: reset for each mode, the keyboard, controller and mouse-look
 * steps, and SetPose. The fixture binds each hotkey action to its own key code and writes a frame
 * time of 0.5 to host memory, so movement cases expect multiples of 0.5 × MoveSpeed. Turns are
 * read from row 2 of the world matrix, the forward axis, which starts along +X with the sideways
 * row 0 along -Y. A held turn key must give the same bits as a 4-pixel mouse movement, and the
 * largest kept speeds must leave every value finite.
 */
#include "camera/FreeCamera.h"
#include "settings/SettingsFile.h"
#include "tests/support/GameCamera.h"
#include "tests/support/HostMemoryFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vantor {
namespace {

class FreeCameraTest : public test::HostMemoryTest {
protected:
    FreeCamera cam;
    ToolSettings settings;
    KeyStateTable keys;
    GamepadState pad;
    // Passed to GamepadStep; when true the step changes neither position nor field of view.
    bool inputOff = false;

    void SetUp() override {
        HostMemoryTest::SetUp();
        setFrameTime(0.5f);
        // Bind each action to its own key code, 'A' + index.
        for (int i = 0; i < kHotkeyActionCount; ++i)
            settings.hotkeys[i] = 0x41 + i;
    }
    void setFrameTime(float t) { HostWrite(host::kFrameTime, t); }
    void hold(HotkeyAction a, bool down = true) { keys.set(settings.hotkey(a), down); }
    // The mode is set before the reset because the reset pose depends on it: AttachToCar gives a
    // fixed pose, the other modes take the game camera's position.
    void resetIn(CameraMode m) {
        cam.mode = m;
        ResetCamera(cam);
    }
    // Only the current report is set; the previous one is left as it is.
    void connectPad(GamepadReport report) {
        pad.connected = true;
        pad.current.gamepad = report;
    }
};

// Views a value as an array of 32-bit words, so EXPECT_EQ compares exact bits instead of float
// equality; sizeof(T) must be a multiple of 4 for the bit_cast sizes to match.
template <class T> auto Bits(const T& v) {
    return std::bit_cast<std::array<std::uint32_t, sizeof(T) / 4>>(v);
}

void ExpectVec(Vector3 v, float x, float y, float z, float tol = 1e-5f) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

TEST_F(FreeCameraTest, ResetInAttachToCarGivesTheFixedPose) {
    resetIn(CameraMode::AttachToCar);
    // A tolerance of 0 demands the exact values.
    ExpectVec(cam.position, -7, 0, 1, 0);
    // Rows 0 to 2 are the camera's axes and row 3 its position with w = 1, here (-7, 0, 1).
    const float want[4][4] = {{0, -1, 0, 0}, {0, 0, -1, 0}, {1, 0, 0, 0}, {-7, 0, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(cam.worldMatrix.r[i].x, want[i][0], 1e-6f);
        EXPECT_NEAR(cam.worldMatrix.r[i].y, want[i][1], 1e-6f);
        EXPECT_NEAR(cam.worldMatrix.r[i].z, want[i][2], 1e-6f);
        EXPECT_NEAR(cam.worldMatrix.r[i].w, want[i][3], 1e-6f);
    }
}

TEST_F(FreeCameraTest, ResetInFreeTakesTheGameCameraPosition) {
    resetIn(CameraMode::Free);
    ExpectVec(cam.position, 0, 0, 0, 0); // the host never set its camera
    // After the host camera is placed, a reset in LookAtCar copies its position, unlike the
    // earlier reset in Free.
    test::PlaceGameCamera(cam, {10, 20, 30});
    cam.fieldOfView = 70;
    resetIn(CameraMode::LookAtCar);
    ExpectVec(cam.position, 10, 20, 30, 0);
    EXPECT_EQ(cam.fieldOfView, 70); // neither the field of view nor the mode change
    EXPECT_EQ(cam.mode, CameraMode::LookAtCar);
}

// Opposing keys: the later one in the step's order wins (or they cancel).
struct OpposingKeys {
    const char* name;
    HotkeyAction first, second;
    Vector3 move; // expected movement in units of t * MoveSpeed, from the reset pose
};

TEST_F(FreeCameraTest, OpposingMovementKeys) {
    // From the reset pose row 0 (sideways) is -Y and row 2 (forward) is +X.
    const OpposingKeys cases[] = {
        {"left+right moves right",
         HotkeyAction::MoveCameraLeft,
         HotkeyAction::MoveCameraRight,
         {0, -1, 0}},
        {"forward+backward moves backward",
         HotkeyAction::MoveCameraForward,
         HotkeyAction::MoveCameraBackward,
         {-1, 0, 0}},
        {"up+down cancel", HotkeyAction::MoveCameraUp, HotkeyAction::MoveCameraDown, {0, 0, 0}},
    };
    // Keys are cleared for each case so a key held in an earlier case cannot add movement.
    for (const OpposingKeys& c : cases) {
        SCOPED_TRACE(c.name);
        keys = KeyStateTable{};
        resetIn(CameraMode::Free);
        hold(c.first);
        hold(c.second);
        KeyboardStep(cam, settings, keys);
        // With the fixture's frame time, s is 0.5 × MoveSpeed; left and right together expect (0,
        // -s, 0), one step along -Y.
        const float s = 0.5f * settings.MoveSpeed;
        ExpectVec(cam.position, c.move.x * s, c.move.y * s, c.move.z * s);
    }
}

TEST_F(FreeCameraTest, OpposingRotationKeysGiveNoTurn) {
    resetIn(CameraMode::Free);
    const Quaternion before = cam.orientation;
    hold(HotkeyAction::RotateCameraLeft);
    hold(HotkeyAction::RotateCameraRight);
    KeyboardStep(cam, settings, keys);
    // Exact equality: the two turns cancel instead of leaving a rounding remainder.
    EXPECT_EQ(cam.orientation.x, before.x);
    EXPECT_EQ(cam.orientation.w, before.w);
}

TEST_F(FreeCameraTest, LookAtCarMovesAlongWorldAxesWhateverTheOrientation) {
    resetIn(CameraMode::LookAtCar);
    cam.orientation = QuaternionNormalize({0.3f, 0.1f, 0.8f, 0.2f});
    hold(HotkeyAction::MoveCameraForward);
    hold(HotkeyAction::MoveCameraRight);
    KeyboardStep(cam, settings, keys);
    // Forward and right move 5 each along world +X and -Y, that is 0.5 × 10, with no effect from
    // the tilted orientation.
    ExpectVec(cam.position, 5, -5, 0, 0);
}

TEST_F(FreeCameraTest, TurnKeysTurnTheWayTheySay) {
    // From the reset pose the camera looks along +X with its right side towards -Y: turning
    // right swings the forward axis towards -Y, turning up raises it. A held key turns by a
    // fixed amount per frame, whatever the frame time.
    const float angle = 4 * settings.RotationSpeed * 0.0001f;
    resetIn(CameraMode::Free);
    hold(HotkeyAction::RotateCameraRight);
    setFrameTime(3.0f);
    KeyboardStep(cam, settings, keys);
    EXPECT_NEAR(cam.worldMatrix.r[2].x, std::cos(angle), 1e-6f);
    EXPECT_NEAR(cam.worldMatrix.r[2].y, -std::sin(angle), 1e-6f);

    resetIn(CameraMode::Free);
    keys = KeyStateTable{};
    hold(HotkeyAction::RotateCameraUp);
    KeyboardStep(cam, settings, keys);
    // Turning up raises the forward axis, so its z becomes sin(angle).
    EXPECT_NEAR(cam.worldMatrix.r[2].z, std::sin(angle), 1e-6f);
}

// A held turn key turns exactly as a 4-pixel cursor movement the same way (dx > 0 is the
// cursor moved left, dy > 0 up), bit for bit.
TEST_F(FreeCameraTest, TurnKeysMatchTheEquivalentCursorMovement) {
    using A = HotkeyAction;
    const struct {
        const char* name;
        std::vector<HotkeyAction> held;
        float dx, dy;
    } cases[] = {
        {"left", {A::RotateCameraLeft}, 4, 0},
        {"right", {A::RotateCameraRight}, -4, 0},
        {"up", {A::RotateCameraUp}, 0, 4},
        {"down", {A::RotateCameraDown}, 0, -4},
        {"left and up", {A::RotateCameraLeft, A::RotateCameraUp}, 4, 4},
        {"left and right cancel, down",
         {A::RotateCameraLeft, A::RotateCameraRight, A::RotateCameraDown},
         0,
         -4},
    };
    // A speed other than the default, so the bit match is not limited to one value.
    settings.RotationSpeed = 7.3f;
    FreeCamera turned;
    turned.orientation = QuaternionNormalize({0.21f, -0.47f, 0.63f, 0.58f});
    turned.position = {3.5f, -8.25f, 1.0f};
    const struct {
        const char* name;
        bool reset;
    } starts[] = {{"from the reset pose", true}, {"from a turned pose", false}};
    for (const auto& start : starts) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << start.name << ", " << c.name);
            cam = turned;
            // Each case starts from the turned pose, reset first only in the first start.
            if (start.reset)
                resetIn(CameraMode::Free);
            // Copied after the optional reset, so both cameras start from identical bits.
            FreeCamera byMouse = cam;
            keys = KeyStateTable{};
            for (HotkeyAction a : c.held)
                hold(a);
            KeyboardStep(cam, settings, keys);
            MouseLookStep(byMouse, settings, c.dx, c.dy);
            // The orientation and the matrix must match bit for bit, not just closely.
            EXPECT_EQ(Bits(cam.orientation), Bits(byMouse.orientation));
            EXPECT_EQ(Bits(cam.worldMatrix), Bits(byMouse.worldMatrix));
        }
    }
}

TEST_F(FreeCameraTest, FieldOfViewIsClampedEveryStep) {
    resetIn(CameraMode::Free);
    cam.fieldOfView = 120;
    hold(HotkeyAction::IncreaseFOV);
    KeyboardStep(cam, settings, keys);
    // IncreaseFOV held at 120 stays at 120: the step clamps after adding.
    EXPECT_EQ(cam.fieldOfView, 120);

    keys = KeyStateTable{};
    SetPose(cam, cam.position, cam.orientation, 150);
    // SetPose does not clamp; the next keyboard step does, bringing 150 down to 120.
    EXPECT_EQ(cam.fieldOfView, 150); // a pose is taken as it is
    KeyboardStep(cam, settings, keys);
    EXPECT_EQ(cam.fieldOfView, 120);

    SetPose(cam, cam.position, cam.orientation, 1);
    connectPad({});
    GamepadStep(cam, settings, pad, inputOff);
    // A controller step with an empty report clamps 1 up to 5, so the lower bound is 5.
    EXPECT_EQ(cam.fieldOfView, 5);
}

// The camera was never reset here, yet the step still writes the position into row 3 with w = 1.
TEST_F(FreeCameraTest, StepWithNoKeyStillRebuildsTheWorldMatrix) {
    cam.position = {1, 2, 3};
    KeyboardStep(cam, settings, keys);
    EXPECT_EQ(cam.worldMatrix.r[3].x, 1);
    EXPECT_EQ(cam.worldMatrix.r[3].z, 3);
    EXPECT_EQ(cam.worldMatrix.r[3].w, 1);
}

// Without a reset the orientation is all zero; rotation keys leave it zero, while the axes rows of
// the rebuilt matrix come out as the identity.
TEST_F(FreeCameraTest, BeforeTheFirstResetRotationKeepsTheZeroOrientation) {
    hold(HotkeyAction::RotateCameraLeft);
    hold(HotkeyAction::RollCameraLeft);
    KeyboardStep(cam, settings, keys);
    EXPECT_EQ(cam.orientation.x, 0);
    EXPECT_EQ(cam.orientation.w, 0);
    EXPECT_EQ(cam.worldMatrix.r[0].x, 1);
    EXPECT_EQ(cam.worldMatrix.r[1].y, 1);
    EXPECT_EQ(cam.worldMatrix.r[2].z, 1);
}

// Key codes 0 and 255 count as not held even when the table marks them down, so MoveCameraUp and
// MoveCameraDown do nothing.
TEST_F(FreeCameraTest, UnboundOrOutOfRangeKeysAreNeverHeld) {
    settings.hotkey(HotkeyAction::MoveCameraUp) = 0;
    settings.hotkey(HotkeyAction::MoveCameraDown) = 255;
    keys.set(0, true);
    keys.set(255, true);
    KeyboardStep(cam, settings, keys);
    EXPECT_EQ(cam.position.z, 0);
}

struct StickCase {
    const char* name;
    GamepadReport report;
    Vector3 move; // expected movement from the reset pose
};

TEST_F(FreeCameraTest, GamepadDeadZonesAndTriggerThreshold) {
    // Report fields are buttons, left trigger, right trigger, then left stick x, y and right stick
    // x, y. A stick value past the dead zone of 7849 moves by value × 1e-5 × s: 7850 gives 0.0785
    // × s sideways and 10000 gives 0.1 × s forward. Triggers past 30 move by value × 1e-4 × t ×
    // MoveSpeed × 20, so 31 gives 0.0031 × 0.5 × 10 × 20.
    const float s = 0.5f * 10.0f; // t * MoveSpeed
    const StickCase cases[] = {
        {"left stick at the dead zone", {0, 0, 0, 7849, 0, 0, 0}, {0, 0, 0}},
        {"left stick past the dead zone", {0, 0, 0, 7850, 0, 0, 0}, {0, -0.0785f * s, 0}},
        {"left stick forward", {0, 0, 0, 0, 10000, 0, 0}, {0.1f * s, 0, 0}},
        {"trigger at the threshold", {0, 0, 30, 0, 0, 0, 0}, {0, 0, 0}},
        {"right trigger past it", {0, 0, 31, 0, 0, 0, 0}, {0, 0, 0.0031f * 0.5f * 10 * 20}},
        {"left trigger lowers", {0, 31, 0, 0, 0, 0, 0}, {0, 0, -0.0031f * 0.5f * 10 * 20}},
    };
    for (const StickCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetIn(CameraMode::Free);
        connectPad(c.report);
        GamepadStep(cam, settings, pad, inputOff);
        ExpectVec(cam.position, c.move.x, c.move.y, c.move.z);
    }
}

TEST_F(FreeCameraTest, GamepadDoesNothingWhenDisconnectedOrSwitchedOff) {
    resetIn(CameraMode::Free);
    cam.fieldOfView = 150;
    // Disconnected, the step returns before clamping, so 150 stays above the 120 limit.
    GamepadStep(cam, settings, pad, inputOff); // not connected
    EXPECT_EQ(cam.fieldOfView, 150);
    connectPad({0, 0, 255, 20000, 0, 0, 0});
    // Connected with input off, the full trigger and stick still move nothing.
    inputOff = true;
    GamepadStep(cam, settings, pad, inputOff);
    ExpectVec(cam.position, 0, 0, 0, 0);
    EXPECT_EQ(cam.fieldOfView, 150);
}

TEST_F(FreeCameraTest, GamepadInvertFlipsOnlyThePitch) {
    const GamepadReport up{0, 0, 0, 0, 0, 0, 20000};
    const GamepadReport right{0, 0, 0, 0, 0, 20000, 0};
    // Resets, applies one controller step and returns the forward axis so its z shows pitch and
    // its y shows yaw.
    const auto forwardAfter = [&](GamepadReport r, bool invert) {
        settings.GamepadInvert = invert;
        resetIn(CameraMode::Free);
        connectPad(r);
        GamepadStep(cam, settings, pad, inputOff);
        return cam.worldMatrix.r[2];
    };
    // Right stick up pitches the forward axis up; with inversion it pitches down.
    EXPECT_GT(forwardAfter(up, false).z, 0.0f);
    EXPECT_LT(forwardAfter(up, true).z, 0.0f);
    // Stick right turns from +X towards -Y with and without inversion.
    EXPECT_LT(forwardAfter(right, false).y, 0.0f);
    EXPECT_LT(forwardAfter(right, true).y, 0.0f);
}

TEST_F(FreeCameraTest, ShouldersRollAndButtonsChangeFieldOfView) {
    resetIn(CameraMode::Free);
    connectPad({GamepadButtons::LeftShoulder | GamepadButtons::DpadDown});
    // From a field of view of 45, one step with DpadDown adds 0.5 × 10 × 10 = 50.
    GamepadStep(cam, settings, pad, inputOff);
    EXPECT_FLOAT_EQ(cam.fieldOfView, 45 + 0.5f * 10 * 10);
    // Roll left tips the sideways axis: it gains a world Z component.
    EXPECT_GT(std::fabs(cam.worldMatrix.r[0].z), 0.1f);

    // The field of view change from DpadUp and RightThumb sums to zero.
    connectPad({GamepadButtons::DpadUp | GamepadButtons::RightThumb}); // up and down cancel
    const float before = cam.fieldOfView;
    GamepadStep(cam, settings, pad, inputOff);
    EXPECT_FLOAT_EQ(cam.fieldOfView, before);
}

TEST_F(FreeCameraTest, MouseLookTurnsByPixelsWithoutFrameTime) {
    resetIn(CameraMode::Free);
    // dx of -100 is the cursor moved 100 pixels right; the angle is 100 × RotationSpeed × 0.0001
    // with no frame time.
    MouseLookStep(cam, settings, -100, 0); // cursor moved right
    const float angle = 100 * settings.RotationSpeed * 0.0001f;
    EXPECT_NEAR(cam.worldMatrix.r[2].y, -std::sin(angle), 1e-6f);
    // The turned orientation keeps unit length.
    EXPECT_NEAR(
        std::sqrt(cam.orientation.x * cam.orientation.x + cam.orientation.y * cam.orientation.y +
                  cam.orientation.z * cam.orientation.z + cam.orientation.w * cam.orientation.w),
        1.0f, 1e-6f);
}

TEST_F(FreeCameraTest, NaNOrientationStaysUntilAPoseReplacesIt) {
    resetIn(CameraMode::Free);
    cam.orientation.x = NAN;
    // Mouse look does not repair a NaN orientation.
    MouseLookStep(cam, settings, 5, 5);
    EXPECT_TRUE(std::isnan(cam.orientation.x));
    // SetPose replaces the orientation and field of view whole, and the matrix is rebuilt from
    // them.
    SetPose(cam, {1, 1, 1}, {0, 0, 0, 1}, 60);
    EXPECT_EQ(cam.worldMatrix.r[0].x, 1);
    EXPECT_EQ(cam.fieldOfView, 60);
}

// The largest speeds the settings file keeps, either way, leave the camera finite through long
// frames with every key held, the controller pushed all the way and the mouse flung.
TEST_F(FreeCameraTest, TheLargestSpeedsKeptLeaveTheCameraFinite) {
    setFrameTime(1.0f);
    // Every button held, the left trigger full and each stick at an extreme, with frame time 1.0
    // for 600 frames.
    connectPad({0xFFFF, 255, 0, 32767, -32768, -32768, 32767});
    for (const float speed : {kMaxSpeedMagnitude, -kMaxSpeedMagnitude}) {
        SCOPED_TRACE(speed);
        // All four speeds take the same value, positive and then negative.
        settings.MoveSpeed = settings.RotationSpeed = settings.RollSpeed = settings.FovSpeed =
            speed;
        resetIn(CameraMode::Free);
        // Even-numbered actions are held and odd-numbered ones released, set again on each pass.
        for (int a = 0; a < kHotkeyActionCount; ++a)
            hold(static_cast<HotkeyAction>(a), a % 2 == 0);
        for (int frame = 0; frame < 600; ++frame) {
            KeyboardStep(cam, settings, keys);
            GamepadStep(cam, settings, pad, inputOff);
            // Mouse movements alternate between large values each frame, on top of the keyboard
            // and controller steps.
            MouseLookStep(cam, settings, frame % 2 ? 20000.0f : -7000.0f, 9000.0f);
        }
        const Quaternion& q = cam.orientation;
        for (const float v :
             {cam.position.x, cam.position.y, cam.position.z, q.x, q.y, q.z, q.w, cam.fieldOfView})
            EXPECT_TRUE(std::isfinite(v)) << v;
    }
}

} // namespace
} // namespace vantor
