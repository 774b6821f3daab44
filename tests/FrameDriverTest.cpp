#include "host/FrameDriver.h"
#include "materials/PaintOverrides.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/HostMaterials.h"
#include "tests/support/HostMemoryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace vantor {
namespace {

class FrameDriverTest : public test::HostMemoryTest {
protected:
    ToolContext ctx;
    test::FakePlatform platform;

    void SetUp() override {
        HostMemoryTest::SetUp();
        ctx.platform = &platform;
        HostWrite(host::kFrameTime, 0.1f);
        ctx.state.windowWidth = 800;
        ctx.state.windowHeight = 600;
        platform.cursor = {400, 300};
        for (int i = 0; i < kHotkeyActionCount; ++i)
            ctx.settings.hotkeys[i] = 0x41 + i;
    }
    void enableCamera() {
        ctx.state.cameraEnabled = true;
        ResetCamera(ctx.camera);
    }
    void hold(HotkeyAction a) { ctx.keys.set(ctx.settings.hotkey(a), true); }
};

TEST_F(FrameDriverTest, IdleFrameReadsNoCursorAndPollsTheController) {
    platform.cursor = {123, 45};
    hold(HotkeyAction::MoveCameraUp);
    RunFrame(ctx);
    EXPECT_EQ(platform.cursorReads, 0);
    EXPECT_EQ(platform.gamepadPolls, 1);
    EXPECT_FALSE(ctx.gamepad.connected);
    EXPECT_EQ(ctx.camera.position.z, 0.0f); // camera disabled: no step
    EXPECT_TRUE(platform.cursorMoves.empty());
}

TEST_F(FrameDriverTest, OverlayShownBlocksKeyboardAndMouseButNotTheController) {
    enableCamera();
    ctx.state.overlayVisible = true;
    hold(HotkeyAction::MoveCameraUp);
    platform.gamepadConnected = true;
    platform.gamepadState.gamepad.rightTrigger = 255;
    RunFrame(ctx); // polls the trigger; the camera step saw the previous (empty) poll
    const float z1 = ctx.camera.position.z;
    EXPECT_EQ(z1, 0.0f);
    platform.cursor = {10, 10};
    RunFrame(ctx);
    EXPECT_GT(ctx.camera.position.z, z1); // the trigger raised it, the key did not
    EXPECT_NEAR(ctx.camera.position.z, 0.0255f * 0.1f * 10 * 20, 1e-5f);
    EXPECT_EQ(platform.cursorReads, 0); // no mouse look, and the overlay's place is kept at hiding
}

TEST_F(FrameDriverTest, MouseLookMeasuresFromTheAnchorAndRecentres) {
    enableCamera();
    ctx.state.mouseAnchor.set({400, 300});
    HostWrite<std::uint8_t>(host::kMouseAnchorByte, 1); // prevHostByteZero starts false
    platform.cursor = {390, 300};                       // moved left by 10
    const Quaternion before = ctx.camera.orientation;
    RunFrame(ctx);
    EXPECT_NE(ctx.camera.orientation.x, before.x);
    EXPECT_EQ(ctx.state.mouseAnchor.get().x, 390);
    EXPECT_TRUE(platform.cursorMoves.empty());

    struct Edge {
        Point cursor;
    } edges[] = {{{0, 300}}, {{799, 300}}, {{900, 300}}, {{400, 0}}, {{400, 599}}};
    for (const Edge& e : edges) {
        platform.cursorMoves.clear();
        platform.cursor = e.cursor;
        RunFrame(ctx);
        ASSERT_EQ(platform.cursorMoves.size(), 1u) << e.cursor.x << "," << e.cursor.y;
        EXPECT_EQ(platform.cursorMoves[0].x, 400);
        EXPECT_EQ(platform.cursorMoves[0].y, 300);
        EXPECT_EQ(ctx.state.mouseAnchor.get().x, 400);
    }
}

TEST_F(FrameDriverTest, HostByteChangeReanchorsWithoutTurning) {
    enableCamera();
    HostWrite<std::uint8_t>(host::kMouseAnchorByte, 1);
    RunFrame(ctx);                // anchor at the cursor
    platform.cursor = {200, 100}; // travel while the host byte changes
    HostWrite<std::uint8_t>(host::kMouseAnchorByte, 0);
    const Quaternion before = ctx.camera.orientation;
    RunFrame(ctx);
    EXPECT_EQ(ctx.camera.orientation.x, before.x);
    EXPECT_EQ(ctx.camera.orientation.y, before.y);
    EXPECT_TRUE(ctx.state.prevHostByteZero);
}

// Mouse look stops while the camera is off, the overlay shown or mouse rotation off, and reads no
// cursor then; the first frame it runs again anchors where the cursor is, so it starts without a
// turn, and the next movement turns.
TEST_F(FrameDriverTest, MouseLookResumesFromWhereTheCursorIsThen) {
    const struct {
        const char* name;
        void (*stop)(ToolContext&, bool);
    } pauses[] = {
        {"camera off", [](ToolContext& c, bool off) { c.state.cameraEnabled = !off; }},
        {"overlay shown", [](ToolContext& c, bool off) { c.state.overlayVisible = off; }},
        {"rotation off", [](ToolContext& c, bool off) { c.settings.UseMouseToRotate = !off; }},
    };
    for (const auto& pause : pauses) {
        SCOPED_TRACE(pause.name);
        enableCamera();
        platform.cursor = {400, 300};
        RunFrame(ctx); // mouse look running, anchored at the cursor
        pause.stop(ctx, true);
        platform.cursorReads = 0;
        platform.cursor = {700, 100};
        RunFrame(ctx);
        EXPECT_EQ(platform.cursorReads, 0);

        platform.cursor = {500, 200}; // moved while mouse look did not run
        pause.stop(ctx, false);
        const Quaternion before = ctx.camera.orientation;
        RunFrame(ctx);
        EXPECT_EQ(platform.cursorReads, 1);
        EXPECT_EQ(ctx.camera.orientation.x, before.x);
        EXPECT_EQ(ctx.camera.orientation.z, before.z);
        EXPECT_EQ(ctx.state.mouseAnchor.get().x, 500);
        EXPECT_EQ(ctx.state.mouseAnchor.get().y, 200);

        platform.cursor = {490, 200};
        RunFrame(ctx);
        EXPECT_NE(ctx.camera.orientation.z, before.z);
        EXPECT_EQ(ctx.state.mouseAnchor.get().x, 490);
    }
}

TEST_F(FrameDriverTest, FailedPollZeroesTheStateAndAsksAgainAFewTimesASecond) {
    platform.tickCount = 1000;
    platform.gamepadConnected = true;
    platform.gamepadState.packetNumber = 7;
    platform.gamepadState.gamepad.buttons = GamepadButtons::A;
    RunFrame(ctx);
    RunFrame(ctx); // a connected controller is asked every frame, however little time passed
    EXPECT_EQ(platform.gamepadPolls, 2);
    EXPECT_TRUE(ctx.gamepad.connected);
    EXPECT_EQ(ctx.gamepad.current.packetNumber, 7u);

    platform.gamepadConnected = false;
    RunFrame(ctx);
    EXPECT_EQ(platform.gamepadPolls, 3);
    EXPECT_FALSE(ctx.gamepad.connected);
    EXPECT_EQ(ctx.gamepad.current.gamepad.buttons, 0);
    EXPECT_EQ(ctx.gamepad.previous.gamepad.buttons, GamepadButtons::A);

    // Absent: asked again once kAbsentControllerPollMs have passed, not before; meanwhile the
    // state stays zero. Switched off, it is still asked.
    ctx.state.gamepadInputOff = true;
    platform.gamepadConnected = true; // plugged in: noticed at the next poll
    platform.tickCount += kAbsentControllerPollMs - 1;
    RunFrame(ctx);
    EXPECT_EQ(platform.gamepadPolls, 3);
    EXPECT_FALSE(ctx.gamepad.connected);
    EXPECT_EQ(ctx.gamepad.current.gamepad.buttons, 0);
    EXPECT_EQ(ctx.gamepad.previous.gamepad.buttons, 0);
    platform.tickCount += 1;
    RunFrame(ctx);
    EXPECT_EQ(platform.gamepadPolls, 4);
    EXPECT_TRUE(ctx.gamepad.connected);
}

// The tick count wraps after 2^32 ms; the time since the last poll is taken across the wrap.
TEST_F(FrameDriverTest, AbsentControllerPollsFollowTheTickCountAcrossItsWrap) {
    platform.tickCount = 0xFFFFFF00u;
    RunFrame(ctx);
    EXPECT_EQ(platform.gamepadPolls, 1);
    platform.tickCount = 0x10u; // 0x110 = 272 ms later
    RunFrame(ctx);
    EXPECT_EQ(platform.gamepadPolls, 2);
    platform.tickCount = 0x20u;
    RunFrame(ctx);
    EXPECT_EQ(platform.gamepadPolls, 2);
}

// A small host car, the paint target, and two game materials picked as its paints.
class PaintOverrideTest : public FrameDriverTest {
protected:
    static constexpr HostAddr kCar = 0x600000;
    static constexpr HostAddr kTarget = 0x610000;
    HostAddr body = 0, wheel = 0;

    void SetUp() override {
        FrameDriverTest::SetUp();
        const std::vector<HostAddr> records = test::LayOutHostMaterials(2);
        body = records[0];
        wheel = records[1];
        pickAsPaint(body, &MaterialEditorState::toggleCarPaint, ctx.state.carPaintOverride);
        pickAsPaint(wheel, &MaterialEditorState::toggleWheelPaint, ctx.state.wheelPaintOverride);
    }
    void pickAsPaint(HostAddr record, void (MaterialEditorState::*toggle)(Shared<HostAddr>&),
                     Shared<HostAddr>& override) {
        ctx.materials.selectMaterial(record);
        (ctx.materials.*toggle)(override);
    }
    void putRaceCar() {
        HostWrite<std::int32_t>(host::kGameState, 6);
        HostWrite<std::uint32_t>(host::kRaceCar, kCar);
        HostWrite<std::uint32_t>(kCar + 0x3C, kTarget);
    }
    // The whole record from source, and not a byte more.
    static bool copied(HostAddr at, HostAddr source) {
        return std::memcmp(HostPtr(at), HostPtr(source), kCarMaterialSize) == 0 &&
               HostRead<std::uint8_t>(at + kCarMaterialSize) == 0;
    }
    static bool untouched(HostAddr at) {
        const auto* p = static_cast<const std::uint8_t*>(HostPtr(at));
        return std::all_of(p, p + kCarMaterialSize, [](std::uint8_t b) { return b == 0; });
    }
};

TEST_F(PaintOverrideTest, RaceCarGetsBothRecordsEveryFrame) {
    putRaceCar();
    RunFrame(ctx);
    EXPECT_TRUE(copied(kTarget + 640, body));
    EXPECT_TRUE(copied(kTarget + 900, wheel));
    HostWrite<std::uint8_t>(kTarget + 640, 1); // the host writes its own paint
    RunFrame(ctx);
    EXPECT_TRUE(copied(kTarget + 640, body));
}

TEST_F(PaintOverrideTest, FrontEndCarTargetIsEightBytesIn) {
    HostWrite<std::int32_t>(host::kGameState, 3);
    HostWrite<std::uint32_t>(host::kFrontEndCar, kCar);
    pickAsPaint(wheel, &MaterialEditorState::toggleWheelPaint, ctx.state.wheelPaintOverride);
    ASSERT_EQ(ctx.state.wheelPaintOverride, 0u);
    RunFrame(ctx);
    EXPECT_TRUE(copied(kCar + 8 + 640, body));
    EXPECT_TRUE(untouched(kCar + 8 + 900));
}

TEST_F(PaintOverrideTest, OneMaterialPaintsBodyAndWheels) {
    HostWrite<std::int32_t>(host::kGameState, 3);
    HostWrite<std::uint32_t>(host::kFrontEndCar, kCar);
    pickAsPaint(body, &MaterialEditorState::toggleWheelPaint, ctx.state.wheelPaintOverride);
    RunFrame(ctx);
    EXPECT_TRUE(copied(kCar + 8 + 640, body));
    EXPECT_TRUE(copied(kCar + 8 + 900, body));
}

TEST_F(PaintOverrideTest, NoCarNoWrites) {
    struct Case {
        std::int32_t state;
        HostAddr car, target;
    } cases[] = {{0, kCar, kTarget}, {5, kCar, kTarget}, {6, 0, kTarget}, {6, kCar, 0}, {3, 0, 0}};
    for (const Case& c : cases) {
        HostWrite(host::kGameState, c.state);
        HostWrite<std::uint32_t>(host::kRaceCar, c.car);
        HostWrite<std::uint32_t>(host::kFrontEndCar, c.car);
        HostWrite<std::uint32_t>(kCar + 0x3C, c.target);
        RunFrame(ctx);
        EXPECT_TRUE(untouched(kTarget + 640)) << c.state;
        EXPECT_TRUE(untouched(kCar + 8 + 640)) << c.state;
    }
}

// The game freed a picked record meanwhile: it is neither copied nor held, overlay hidden or not.
TEST_F(PaintOverrideTest, ARecordTheGameUnlinkedIsDroppedBeforeTheCopy) {
    putRaceCar();
    const HostAddr onlyWheel[] = {wheel};
    test::LinkHostMaterials(onlyWheel);
    ASSERT_FALSE(ctx.state.overlayVisible);
    RunFrame(ctx);
    EXPECT_TRUE(untouched(kTarget + 640));
    EXPECT_TRUE(copied(kTarget + 900, wheel));
    EXPECT_EQ(ctx.state.carPaintOverride, 0u);
    EXPECT_EQ(ctx.state.wheelPaintOverride, wheel);
    EXPECT_EQ(ctx.materials.selected, wheel); // the last pick is still listed
}

} // namespace
} // namespace vantor
