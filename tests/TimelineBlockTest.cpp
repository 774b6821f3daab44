// The Tracks tab's timeline block driven as a player drives it: the slider dragged over a track
// (the world held still and everything given back at the release, as the frame driver ends a drag
// after the overlay), following a playing track without taking input, PLAY FROM HERE, "Show path"
// written to the settings file, and the reason a track that does not play gives.
#include "overlay/TimelineBlock.h"
#include "actions/TimelineActions.h"
#include "actions/ToolActions.h"
#include "overlay/OverlayFonts.h"
#include "overlay/OverlayShell.h"
#include "overlay/TracksTab.h"
#include "settings/SettingsFile.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/HostMemoryFixture.h"
#include "tests/support/TabFrame.h"
#include "tests/support/TempFolder.h"
#include "tweaks/GameTweaks.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <optional>
#include <string>

namespace vantor {
namespace {

using test::OverlayDriver;

class TimelineBlock : public test::HostMemoryTest {
protected:
    test::TempFolder folder;
    test::FakePlatform platform;
    IniDocument settingsFile;
    ToolSettings settings;
    TrackManager tracks;
    TrackFileState files;
    bool removeTrackPopupOpen = false;
    FreeCamera camera;
    ToolState state;
    DofOverride dof;
    test::TabFrame frame;
    std::optional<OverlayDriver> driver;

    void SetUp() override {
        HostMemoryTest::SetUp();
        folder.writeText("Vantor.ini", "[GENERAL]\r\nUIScale=1.0\r\n");
        platform.library = folder.hostPath("Vantor.asi");
        settingsFile = IniDocument(folder.fileSystem(), kSettingsFileName, platform.libraryPath());
        ReadSettings(settingsFile, settings);
        frame.height = kTabPages[kTabTracks].windowHeight;
        test::StartTabDriver(driver, frame, 1.0f, [this] {
            DrawTracksTab(tracks, files, removeTrackPopupOpen, camera, state, dof,
                          folder.fileSystem(), settings, settingsFile, frame.uiScale);
        });
    }
    // The frame as the frame driver runs it: the overlay, then the end of a drag not held.
    void overlayFrame(int count = 1) {
        for (int k = 0; k < count; ++k) {
            driver->frame();
            EndTimelineFrame(tracks, camera, state);
        }
    }

    // Nodes at x = 0, 10, 20, ..., 5 s apart, recorded with the camera on, which is then off.
    CameraTrack& record(int count) {
        state.cameraEnabled = true;
        for (int k = 0; k < count; ++k) {
            camera.position = {10.0f * static_cast<float>(k), 0.0f, 0.0f};
            tracks.addNode(camera, true);
        }
        state.cameraEnabled = false;
        camera.position = {-50.0f, 0.0f, 0.0f};
        overlayFrame(2);
        return *tracks.currentTrackRef();
    }

    const test::RecordedItem& item(const test::ItemRef& ref) {
        const test::RecordedItem* found = driver->find(ref);
        EXPECT_NE(found, nullptr) << ref.describe();
        static const test::RecordedItem none;
        return found ? *found : none;
    }
    // Where the slider's grab stands at `fraction` of the track (Dear ImGui's slider: 2 pixels of
    // padding, the grab GrabMinSize wide).
    ImVec2 sliderAt(float fraction) {
        const ImRect r = item("##timeline").rect;
        const float grab = ImGui::GetStyle().GrabMinSize;
        return ImVec2(r.Min.x + 2 + grab / 2 + (r.GetWidth() - 4 - grab) * fraction,
                      r.GetCenter().y);
    }
};

TEST_F(TimelineBlock, DraggingShowsThePoseAtTheSlidersTimeWithTheWorldStillUntilReleased) {
    CameraTrack& track = record(3); // 10 s
    SetGameSpeed(0.75f);
    camera.mode = CameraMode::LookAtCar;

    driver->moveMouse(sliderAt(0.25f));
    ImGui::GetIO().AddMouseButtonEvent(ImGuiMouseButton_Left, true);
    overlayFrame();
    ASSERT_TRUE(tracks.timeline.held);
    EXPECT_NEAR(tracks.timeline.time, 2.5f, 0.03f); // a pixel's worth
    EXPECT_EQ(tracks.timeline.time, std::round(tracks.timeline.time * 100) / 100); // as shown
    EXPECT_EQ(GameSpeed(), 0.0f);
    EXPECT_TRUE(state.cameraEnabled);
    EXPECT_EQ(camera.mode, CameraMode::Free); // the track's
    ASSERT_EQ(tracks.playingPose(), &tracks.playbackPose);
    EXPECT_EQ(tracks.playbackPose.position.x,
              EvaluateTrack(track, tracks.timeline.time, 0).frame.position.x);
    EXPECT_NE(frame.text.find("2.50 s"), std::string::npos) << frame.text;

    driver->moveMouse(sliderAt(0.75f));
    overlayFrame();
    EXPECT_NEAR(tracks.timeline.time, 7.5f, 0.03f);
    EXPECT_EQ(tracks.playbackPose.position.x,
              EvaluateTrack(track, tracks.timeline.time, 0).frame.position.x);
    EXPECT_GT(tracks.playbackPose.position.x, 15.0f);
    EXPECT_EQ(GameSpeed(), 0.0f);

    ImGui::GetIO().AddMouseButtonEvent(ImGuiMouseButton_Left, false);
    overlayFrame();
    EXPECT_FALSE(tracks.timeline.held);
    EXPECT_EQ(tracks.playingPose(), nullptr);
    EXPECT_EQ(GameSpeed(), 0.75f);
    EXPECT_FALSE(state.cameraEnabled);
    EXPECT_EQ(camera.mode, CameraMode::LookAtCar);
    EXPECT_EQ(camera.position.x, -50.0f);
    EXPECT_FALSE(tracks.playing);
    EXPECT_EQ(track.elapsed, 0.0f);
    EXPECT_NEAR(tracks.timeline.time, 7.5f, 0.03f); // it stays where it was let go
}

// The overlay hidden mid-drag (its hotkey): the slider is no longer drawn, and the frame ends the
// drag as a release would.
TEST_F(TimelineBlock, ADragEndsWhenTheSliderIsNoLongerDrawn) {
    record(2);
    SetGameSpeed(1.0f);
    driver->moveMouse(sliderAt(0.5f));
    ImGui::GetIO().AddMouseButtonEvent(ImGuiMouseButton_Left, true);
    overlayFrame();
    ASSERT_TRUE(tracks.timeline.held);
    EndTimelineFrame(tracks, camera, state); // a frame without the overlay
    EXPECT_FALSE(tracks.timeline.held);
    EXPECT_EQ(GameSpeed(), 1.0f);
    EXPECT_FALSE(state.cameraEnabled);
}

TEST_F(TimelineBlock, WhileATrackPlaysTheSliderFollowsItsClockAndTakesNoInput) {
    CameraTrack& track = record(3);
    ASSERT_TRUE(driver->click("PLAY"));
    ASSERT_TRUE(tracks.playing);
    for (int k = 0; k < 5; ++k) {
        tracks.advancePlayback(0.85f, camera, PlaybackFlagsOf(state));
        overlayFrame();
        EXPECT_TRUE(item("##timeline").disabled());
        EXPECT_TRUE(item("PLAY FROM HERE").disabled());
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.2f s", static_cast<double>(track.elapsed));
        EXPECT_NE(frame.text.find(shown), std::string::npos) << shown << " in " << frame.text;
    }
    // Pressed anyway: the clock goes on as it was.
    const float clock = track.elapsed;
    ASSERT_TRUE(driver->hold("##timeline", 3));
    EXPECT_FALSE(tracks.timeline.held);
    EXPECT_EQ(track.elapsed, clock);
    // Not playing any more, the slider stays at the end and can be dragged again.
    while (tracks.playing)
        tracks.advancePlayback(1.0f, camera, PlaybackFlagsOf(state));
    overlayFrame();
    EXPECT_FALSE(item("##timeline").disabled());
    EXPECT_NE(frame.text.find("10.00 s"), std::string::npos) << frame.text;
}

TEST_F(TimelineBlock, PlayFromHereStartsThePlaybackAtTheSlidersTime) {
    CameraTrack& track = record(3);
    tracks.selectedNode = 1;
    driver->moveMouse(sliderAt(0.6f));
    ImGui::GetIO().AddMouseButtonEvent(ImGuiMouseButton_Left, true);
    overlayFrame();
    ImGui::GetIO().AddMouseButtonEvent(ImGuiMouseButton_Left, false);
    overlayFrame();
    const float time = tracks.timeline.time;
    ASSERT_NEAR(time, 6.0f, 0.03f);
    ASSERT_TRUE(driver->click("PLAY FROM HERE"));
    EXPECT_TRUE(tracks.playing);
    EXPECT_EQ(track.elapsed, time);
    EXPECT_EQ(track.segment, 1);
    EXPECT_EQ(tracks.selectedNode, -1); // as PLAY does
    EXPECT_TRUE(state.cameraEnabled);
}

TEST_F(TimelineBlock, ATrackThatDoesNotPlaySaysWhyOnTheDisabledControls) {
    struct Case {
        const char* what;
        int nodes;
        bool notFinite;
        const char* why;
    };
    const Case cases[] = {
        {"one node", 1, false, "A track needs two nodes to play"},
        {"a node at NaN", 3, true,
         "The node in row 2 holds, or is reached at, a value that is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tracks.addTrack();
        CameraTrack& track = record(c.nodes);
        if (c.notFinite) {
            track.nodes[1]->fieldOfView = std::nanf("");
            MarkEdited(track);
            overlayFrame();
        }
        for (const char* control : {"##timeline", "PLAY FROM HERE"}) {
            SCOPED_TRACE(control);
            EXPECT_TRUE(item(control).disabled());
            driver->moveMouse(item(control).centre());
            overlayFrame();
            const auto tooltip = driver->windowSize("##Tooltip_00");
            ASSERT_TRUE(tooltip.has_value());
            const ImFont* font = OverlayFont(kFontBody);
            const float width = font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, c.why).x;
            EXPECT_FLOAT_EQ(tooltip->x,
                            std::floor(width + 0.99999f) + 2 * ImGui::GetStyle().WindowPadding.x);
        }
        driver->moveMouse(ImVec2(5, 5));
        overlayFrame();
        char why[128];
        TimelineRefusalText(TimeTrack(track).refusal, why, sizeof why);
        EXPECT_STREQ(why, c.why);
    }
    // A track that plays has nothing to say, and no tooltip.
    tracks.addTrack();
    record(2);
    driver->moveMouse(item("##timeline").centre());
    overlayFrame();
    EXPECT_FALSE(item("##timeline").disabled());
    EXPECT_FALSE(driver->windowSize("##Tooltip_00").has_value());
}

TEST_F(TimelineBlock, ShowPathIsWrittenToTheSettingsFile) {
    EXPECT_FALSE(settings.ShowPath);
    ASSERT_TRUE(driver->click("Show path"));
    EXPECT_TRUE(settings.ShowPath);
    EXPECT_NE(folder.readText("Vantor.ini").find("ShowPath= 1"), std::string::npos)
        << folder.readText("Vantor.ini");
    ToolSettings again;
    ReadSettings(IniDocument(folder.fileSystem(), kSettingsFileName, platform.libraryPath()),
                 again);
    EXPECT_TRUE(again.ShowPath);
    ASSERT_TRUE(driver->click("Show path"));
    EXPECT_FALSE(settings.ShowPath);
    EXPECT_NE(folder.readText("Vantor.ini").find("ShowPath= 0"), std::string::npos);
}

// The block sits in the room the tab leaves: right of the node buttons, and under them down to
// the node list's end, inside the window.
TEST_F(TimelineBlock, ItsControlsFitBesideTheNodeButtonsWithinTheWindow) {
    record(2);
    const ImRect edit = item("EDIT").rect, moveUp = item("MOVE UP").rect;
    const ImRect addTrack = item("ADD TRACK").rect;
    const auto window = driver->windowPos(kMainWindowName);
    const auto size = driver->windowSize(kMainWindowName);
    ASSERT_TRUE(window && size);
    const float listEnd = window->y + 380.0f; // the node list: 200 high from 180
    for (const char* control : {"PLAY FROM HERE", "Show path", "##timeline"}) {
        SCOPED_TRACE(control);
        const ImRect r = item(control).rect;
        EXPECT_GE(r.Min.x, moveUp.Min.x);
        EXPECT_LE(r.Max.x, window->x + size->x - ImGui::GetStyle().WindowPadding.x);
        EXPECT_LE(r.Max.y, listEnd);
        EXPECT_FALSE(r.Overlaps(edit));
        EXPECT_FALSE(r.Overlaps(addTrack));
    }
    EXPECT_GT(item("##timeline").rect.Min.y, edit.Max.y);
    EXPECT_GT(item("PLAY FROM HERE").rect.Min.x, moveUp.Max.x);
}

} // namespace
} // namespace vantor
