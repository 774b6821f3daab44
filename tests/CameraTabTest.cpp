// The CAMERA tab driven as a user drives it: the on/off button and its first reset, RESET, the
// speed and field-of-view fields with what they write to the settings file, the mode combo, and
// the option checkboxes.
#include "overlay/CameraTab.h"
#include "overlay/OverlayShell.h"
#include "overlay/OverlayStyle.h"
#include "settings/SettingsFile.h"
#include "tests/support/CountingFileSystem.h"
#include "tests/support/GameCamera.h"
#include "tests/support/TabFrame.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantor {
namespace {

using test::OverlayDriver;

// A combo reports no label: it is found by its identifier.
const test::ItemRef kModeCombo =
    test::ItemRef::Path(kMainWindowName, {"CameraTabTable", "##CameraMode"});

const std::string kSettingsText = "[CAMERA_SETTINGS]\r\nMoveSpeed=10.000000\r\n"
                                  "RotationSpeed=10.000000\r\nRollSpeed=10.000000\r\n"
                                  "FovSpeed=10.000000\r\n\r\n"
                                  "[GENERAL]\r\nUseMouseToRotate=1\r\nGamepadInvert=1\r\n";

// A settings file's text with one key's line rewritten.
std::string SettingsTextWith(const std::string& key, const std::string& value,
                             std::string text = kSettingsText) {
    const std::size_t at = text.find("\n" + key + "=") + 1;
    text.replace(at, text.find('\r', at) - at, key + "=" + value);
    return text;
}

class CameraTab : public ::testing::Test {
protected:
    test::TempFolder folder;
    test::CountingFileSystem files{folder.fileSystem()};
    IniDocument settingsFile;
    ToolSettings settings;
    ToolState state;
    FreeCamera camera;
    GamepadState gamepad;
    test::TabFrame frame;
    std::optional<OverlayDriver> driver;

    void SetUp() override {
        folder.writeText("Vantor.ini", kSettingsText);
        settingsFile =
            IniDocument(folder.fileSystem(), kSettingsFileName, folder.hostPath("Vantor.asi"));
        ReadSettings(settingsFile, settings);
        test::PlaceGameCamera(camera, {1.0f, 2.0f, 3.0f});
        start(1.0f);
    }

    void start(float scale) {
        test::StartTabDriver(driver, frame, scale, [this] {
            DrawCameraTab(camera, settings, state, gamepad, settingsFile, files, frame.uiScale);
        });
    }

    std::string settingsText() const { return folder.readText("Vantor.ini"); }
};

void ExpectPosition(const FreeCamera& camera, Vector3 p) {
    EXPECT_EQ(camera.position.x, p.x);
    EXPECT_EQ(camera.position.y, p.y);
    EXPECT_EQ(camera.position.z, p.z);
}

TEST_F(CameraTab, TheSwitchShowsTheStateAndOnlyItsFirstPressResetsTheCamera) {
    const test::RecordedItem* button = driver->find("ENABLE");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->buttonColour, kColourBlack);
    EXPECT_EQ(button->textColour, kColourWhite);

    ASSERT_TRUE(driver->click("ENABLE"));
    EXPECT_TRUE(state.cameraEnabled);
    EXPECT_FALSE(state.cameraSyncPending);
    ExpectPosition(camera, {1.0f, 2.0f, 3.0f});
    EXPECT_NE(camera.orientation.w, 0.0f); // the reset orientation, not the zero one

    driver->frame();
    EXPECT_EQ(driver->find("ENABLE"), nullptr);
    button = driver->find("DISABLE");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->buttonColour, kColourWhite);
    EXPECT_EQ(button->textColour, kColourBlack);

    // Later presses only flip the switch.
    camera.position = {9.0f, 9.0f, 9.0f};
    ASSERT_TRUE(driver->click("DISABLE"));
    EXPECT_FALSE(state.cameraEnabled);
    driver->frame();
    ASSERT_TRUE(driver->click("ENABLE"));
    EXPECT_TRUE(state.cameraEnabled);
    ExpectPosition(camera, {9.0f, 9.0f, 9.0f});
}

TEST_F(CameraTab, ResetMovesTheCameraToTheGameCameraAndLeavesTheFirstSwitchPending) {
    camera.fieldOfView = 70.0f;
    ASSERT_TRUE(driver->click("RESET"));
    ExpectPosition(camera, {1.0f, 2.0f, 3.0f});
    EXPECT_NE(camera.orientation.w, 0.0f);
    EXPECT_EQ(camera.fieldOfView, 70.0f);
    EXPECT_FALSE(state.cameraEnabled);
    EXPECT_TRUE(state.cameraSyncPending);
}

struct SpeedCase {
    const char* field;
    const char* typed;
    float ToolSettings::*setting;
    float expected;
    const char* key;   // the settings key written, or null when nothing may be written
    const char* saved; // its value text
};

class CameraTabSpeeds : public CameraTab, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(CameraTabSpeeds, ATypedSpeedTakesEffectAndIsWrittenToTheSettingsFile) {
    const SpeedCase& c = GetParam();
    ASSERT_TRUE(driver->type(c.field, c.typed));
    EXPECT_EQ(settings.*c.setting, c.expected);
    if (c.key) {
        EXPECT_EQ(settingsText(), SettingsTextWith(c.key, c.saved));
        EXPECT_FALSE(files.replaced.empty());
    } else {
        EXPECT_TRUE(files.replaced.empty());
        EXPECT_EQ(settingsText(), kSettingsText);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CameraTabSpeeds,
    ::testing::Values(
        // Moving backwards means nothing: movement is held at 0.
        SpeedCase{"##CameraMovementSpeed", "-5", &ToolSettings::MoveSpeed, 0.0f, "MoveSpeed",
                  " 0.000000"},
        SpeedCase{"##CameraMovementSpeed", "2.5", &ToolSettings::MoveSpeed, 2.5f, "MoveSpeed",
                  " 2.500000"},
        // Turning speeds may reverse their controls.
        SpeedCase{"##CameraRotationSpeed", "-5", &ToolSettings::RotationSpeed, -5.0f,
                  "RotationSpeed", " -5.000000"},
        SpeedCase{"##CameraRollSpeed", "-0.5", &ToolSettings::RollSpeed, -0.5f, "RollSpeed",
                  " -0.500000"},
        SpeedCase{"##CameraFovSpeed", "30", &ToolSettings::FovSpeed, 30.0f, "FovSpeed",
                  " 30.000000"},
        // Held to the range the settings file reads back.
        SpeedCase{"##CameraRollSpeed", "-5e9", &ToolSettings::RollSpeed, -1.0e9f, "RollSpeed",
                  " -1000000000.000000"},
        SpeedCase{"##CameraMovementSpeed", "3e38", &ToolSettings::MoveSpeed, 1.0e9f, "MoveSpeed",
                  " 1000000000.000000"},
        // A value that is not finite would turn the camera into NaN in every later session.
        SpeedCase{"##CameraRotationSpeed", "1e39", &ToolSettings::RotationSpeed, 10.0f, nullptr,
                  nullptr},
        SpeedCase{"##CameraMovementSpeed", "nan", &ToolSettings::MoveSpeed, 10.0f, nullptr,
                  nullptr}));

TEST_F(CameraTab, EachStepButtonPressWritesTheSpeedOnce) {
    const test::RecordedItem* field = driver->find("##CameraRollSpeed");
    ASSERT_NE(field, nullptr);
    // The "-" and "+" buttons sit in the field's own scope.
    ASSERT_TRUE(driver->click(test::ItemRef("+", field->id)));
    ASSERT_TRUE(driver->click(test::ItemRef("+", field->id)));
    EXPECT_EQ(settings.RollSpeed, 12.0f);
    EXPECT_EQ(files.replaced.size(), 2u);
    EXPECT_EQ(settingsText(), SettingsTextWith("RollSpeed", " 12.000000"));

    // The movement speed's "-" stops at 0.
    settings.MoveSpeed = 0.5f;
    driver->frame();
    field = driver->find("##CameraMovementSpeed");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(driver->click(test::ItemRef("-", field->id)));
    EXPECT_EQ(settings.MoveSpeed, 0.0f);
    EXPECT_EQ(settingsText(), SettingsTextWith("MoveSpeed", " 0.000000",
                                               SettingsTextWith("RollSpeed", " 12.000000")));
}

TEST_F(CameraTab, TheFieldOfViewIsHeldTo5To120AndNeverSaved) {
    struct Case {
        const char* typed;
        float expected;
    };
    for (const Case c : {Case{"200", 120.0f}, Case{"1", 5.0f}, Case{"60", 60.0f},
                         Case{"1e39", 60.0f}, Case{"-inf", 60.0f}}) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(driver->type("##CameraFov", c.typed));
        EXPECT_EQ(camera.fieldOfView, c.expected);
    }
    EXPECT_TRUE(files.replaced.empty());
}

TEST_F(CameraTab, ChoosingAnotherModeResetsTheCameraAndTheSameOneDoesNot) {
    const auto choose = [&](const char* item) {
        ASSERT_TRUE(driver->click(kModeCombo));
        driver->frame(); // a popup is placed in its second frame
        ASSERT_TRUE(driver->click(item));
    };
    choose("Attach to car");
    EXPECT_EQ(camera.mode, CameraMode::AttachToCar);
    ExpectPosition(camera, {-7.0f, 0.0f, 1.0f});

    camera.position = {4.0f, 4.0f, 4.0f};
    choose("Attach to car");
    EXPECT_EQ(camera.mode, CameraMode::AttachToCar);
    ExpectPosition(camera, {4.0f, 4.0f, 4.0f});

    // Back to "Free": the game camera's place.
    choose("Free");
    EXPECT_EQ(camera.mode, CameraMode::Free);
    ExpectPosition(camera, {1.0f, 2.0f, 3.0f});
    EXPECT_TRUE(files.replaced.empty());
}

TEST_F(CameraTab, CheckboxesEditTheirFlagAndOnlyTheSavedOptionsWriteTheFile) {
    gamepad.connected = true;
    struct Case {
        const char* label;
        std::function<bool()> value;
        bool before;
        const char* key; // written to GENERAL as " 0", or null
    };
    const Case cases[] = {
        {"Use mouse to rotate", [&] { return bool(settings.UseMouseToRotate); }, true,
         "UseMouseToRotate"},
        {"FOV Override", [&] { return camera.fovOverride; }, true, nullptr},
        {"Invert Gamepad", [&] { return settings.GamepadInvert; }, true, "GamepadInvert"},
        // Ticked means the controller is ignored; it starts in use.
        {"Gamepad Input", [&] { return bool(state.gamepadInputOff); }, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        folder.writeText("Vantor.ini", kSettingsText);
        files.replaced.clear();
        driver->frame();
        const test::RecordedItem* box = driver->find(c.label);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->checked(), c.before);
        ASSERT_TRUE(driver->click(c.label));
        EXPECT_EQ(c.value(), !c.before);
        if (c.key) {
            EXPECT_EQ(files.replaced, std::vector<std::string>{folder.hostPath("Vantor.ini")});
            EXPECT_EQ(settingsText(), SettingsTextWith(c.key, " 0"));
        } else {
            EXPECT_TRUE(files.replaced.empty());
        }
    }
}

TEST_F(CameraTab, TheGamepadRowsComeAndGoWithTheController) {
    for (const bool connected : {false, true, false}) {
        gamepad.connected = connected;
        driver->frame();
        EXPECT_EQ(driver->find("Invert Gamepad") != nullptr, connected);
        EXPECT_EQ(driver->find("Gamepad Input") != nullptr, connected);
        EXPECT_NE(driver->find("##CameraRollSpeed"), nullptr);
        EXPECT_NE(driver->find("##CameraFovSpeed"), nullptr);
    }
}

class CameraTabLayout : public CameraTab, public ::testing::WithParamInterface<float> {};

TEST_P(CameraTabLayout, ButtonsAndFieldsScaleAndTheModeComboDoesNot) {
    const float u = GetParam();
    start(u);
    const ImVec2 window = *driver->windowPos(kMainWindowName);
    const test::RecordedItem* enable = driver->find("ENABLE");
    const test::RecordedItem* reset = driver->find("RESET");
    const test::RecordedItem* mode = driver->find(kModeCombo);
    ASSERT_TRUE(enable && reset && mode);
    EXPECT_EQ(enable->rect.GetSize(), ImVec2(120 * u, 30 * u));
    EXPECT_EQ(reset->rect.GetSize(), ImVec2(120 * u, 30 * u));
    // The two buttons stand about the window's middle.
    EXPECT_FLOAT_EQ(enable->rect.Min.x, window.x + 350 * u - 120 * u);
    EXPECT_FLOAT_EQ(reset->rect.Min.y, enable->rect.Min.y);
    EXPECT_GT(reset->rect.Min.x, enable->rect.Max.x);
    EXPECT_FLOAT_EQ(mode->rect.GetWidth(), 180.0f);
    // The "+" of a speed field ends 200 x scale from the field's start.
    const test::RecordedItem* speed = driver->find("##CameraMovementSpeed");
    ASSERT_NE(speed, nullptr);
    const test::RecordedItem* plus = driver->find(test::ItemRef("+", speed->id));
    ASSERT_NE(plus, nullptr);
    EXPECT_NEAR(plus->rect.Max.x - speed->rect.Min.x, 200 * u, 0.5f);
}

// The framed widgets of a row stand on one line, each under a caption line that starts at the
// top of its cell: a cell after the first is not lowered to the text line of the fields before
// it.
TEST_P(CameraTabLayout, TheWidgetsOfARowStandOnOneLine) {
    start(GetParam());
    const std::vector<std::vector<test::ItemRef>> rows = {
        {"##CameraMovementSpeed", kModeCombo, "Use mouse to rotate"},
        {"##CameraRotationSpeed", "##CameraFov", "FOV Override"}};
    for (const auto& row : rows) {
        const test::RecordedItem* first = driver->find(row[0]);
        ASSERT_NE(first, nullptr);
        for (const test::ItemRef& ref : row) {
            const test::RecordedItem* widget = driver->find(ref);
            ASSERT_NE(widget, nullptr) << ref.describe();
            EXPECT_FLOAT_EQ(widget->rect.Min.y, first->rect.Min.y) << ref.describe();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, CameraTabLayout, ::testing::Values(1.0f, 2.0f));

} // namespace
} // namespace vantor
