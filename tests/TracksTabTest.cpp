// The TRACKS tab and its three popups driven as a user drives them: the buttons and what disables
// them, the mode warning, the node list and its buttons, the node fields, the track chooser, and
// saving, loading and removing tracks through the popups.
#include "overlay/TracksTab.h"
#include "actions/ToolActions.h"
#include "overlay/OverlayShell.h"
#include "overlay/OverlayStyle.h"
#include "overlay/TrackPopups.h"
#include "tests/support/TabFrame.h"
#include "tests/support/TempFolder.h"
#include "tracks/TrackFileFormat.h"
#include "tracks/TrackFocus.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace vantor {
namespace {

using test::OverlayDriver;
using test::RecordedItem;

const std::string kTracksFolderPath = "scripts\\Vantor\\Tracks\\";

// A combo reports no label: it is found by its identifier.
const test::ItemRef kTrackCombo =
    test::ItemRef::Path(kMainWindowName, {"TracksTabTable", "##CameraTrack"});

// Every control of the tab that a playing track disables.
const std::initializer_list<test::ItemRef> kEditingControls = {
    "PLAY",        "ADD NODE",  "REMOVE NODE",       "ADD TRACK",  "REMOVE TRACK",   "SAVE",
    "LOAD",        "MOVE UP",   "MOVE DOWN",         "PREVIEW",    "EDIT",           "##nodeTime",
    "##nodeSpeed", kTrackCombo, "Shortest rotation", "Even speed", "Ease in and out"};

const char* const kMotionBoxes[] = {"Shortest rotation", "Even speed", "Ease in and out"};

// A list box is a child window named after its parent and its identifier.
std::string ListBoxWindow(std::string_view parent, std::string_view id) {
    // Eight hex digits plus the terminating null fit in nine chars; %08X pads the 32-bit
    // identifier with leading zeros, so the name always has the same length.
    char hex[9];
    // The child window name ends in the identifier from test::IdPath for the id under the parent,
    // printed in upper-case hex.
    std::snprintf(hex, sizeof hex, "%08X", test::IdPath(parent, {id}));
    return std::string(parent) + "/" + hex;
}

// The fixture holds every piece of state that the tab and its popups read and write, so a test can
// change it directly between frames. Members initialise in declaration order: fs is bound from
// folder, so folder must stay declared above it.
class TracksTab : public ::testing::Test {
protected:
    test::TempFolder folder;
    // A reference into the temp folder: the tab and popups write and list files through it, and
    // the tests read them back through folder.
    FileSystem& fs = folder.fileSystem();
    TrackManager tracks;
    TrackFileState files;
    // This one flag is shared by three users: the REMOVE TRACK button sets it, the remove popup
    // clears it, and frame.popupOpen reads it.
    bool removeTrackPopupOpen = false;
    FreeCamera camera;
    ToolState state;
    DofOverride dof;
    ToolSettings settings;
    IniDocument settingsFile;
    test::TabFrame frame;
    // The driver is optional so that start can build it again at another scale within one test.
    std::optional<OverlayDriver> driver;

    // The tracks folder is made before the first frame, so the save and load popups have a folder
    // to write into and to list.
    void SetUp() override {
        std::filesystem::create_directories(folder.at("scripts\\Vantor\\Tracks"));
        start(1.0f);
    }

    // The tab and the popups as the shell draws them.
    void start(float scale) {
        // Each start resets the height to the tab's own. Tests that grow the window for the focus
        // row must set it again after start.
        frame.height = kTabPages[kTabTracks].windowHeight;
        // The lambda reads the live flags on each call, so it follows what the tab's buttons and
        // the popups' answers do to them.
        frame.popupOpen = [this] {
            return files.savePopupOpen || files.loadPopupOpen || removeTrackPopupOpen;
        };
        // The scale is read from frame.uiScale at each draw rather than captured, so the tab and
        // popups always use the scale the frame holds.
        const auto u = [this] { return frame.uiScale; };
        test::StartTabDriver(
            driver, frame, scale,
            [this, u] {
                // The first callback draws the tab itself. The second draws the three popups, each
                // gated by its own open flag.
                DrawTracksTab(tracks, files, removeTrackPopupOpen, camera, state, dof, fs, settings,
                              settingsFile, u());
            },
            [this, u] {
                DrawPopupWindow(
                    kSavePopup, files.savePopupOpen,
                    [&] {
                        // The popup's text is logged before its body is drawn, so textShown can
                        // find what the popup says.
                        test::LogWindowText();
                        DrawSaveTrackPopup(tracks, files, fs, u());
                    },
                    u());
                // The load popup also takes the camera, which DrawLoadTrackPopup receives as an
                // argument.
                DrawPopupWindow(
                    kLoadPopup, files.loadPopupOpen,
                    [&] {
                        test::LogWindowText();
                        DrawLoadTrackPopup(tracks, files, fs, camera, u());
                    },
                    u());
                // The remove popup is given the same flag that gates it, so its answers can close
                // it.
                DrawPopupWindow(
                    kRemoveTrackPopup, removeTrackPopupOpen,
                    [&] {
                        test::LogWindowText();
                        DrawRemoveTrackPopup(tracks, camera, removeTrackPopupOpen, u());
                    },
                    u());
            });
    }

    // Records nodes into the current track with the camera switched on, at x = 0, 1, 2, ...
    void record(int count) {
        // The camera is switched on to match what the tab asks of a recording. Nodes go in through
        // addNode directly, not through the ADD NODE button.
        state.cameraEnabled = true;
        for (int k = 0; k < count; ++k) {
            // Node k sits at x = k, so a node's position later tells which recorded node it was.
            camera.position = {static_cast<float>(k), 0.0f, 0.0f};
            tracks.addNode(camera, true);
        }
        // One frame is drawn so the node list holds the new rows before a test looks for them.
        driver->frame();
    }
    // The returned pointer is dereferenced without a check, so call this only while a track
    // exists.
    CameraTrack& current() { return *tracks.currentTrackRef(); }

    // The items stand in one row, left to right from `left`, under `above` and at least 4 pixels
    // (scaled) above `bottom`.
    template <std::size_t N>
    void expectRow(const char* const (&items)[N], const RecordedItem& above, float left,
                   float bottom, float u) const {
        // The first item gives the top edge that every item of the row must share.
        const RecordedItem* first = driver->find(items[0]);
        ASSERT_NE(first, nullptr) << items[0];
        // The right edge starts at the left bound. Each item must start strictly right of the
        // previous one's end, which checks both the order and that no two items overlap.
        float right = left;
        for (const char* name : items) {
            const RecordedItem* item = driver->find(name);
            ASSERT_NE(item, nullptr) << name;
            EXPECT_GT(item->rect.Min.y, above.rect.Max.y) << name;
            // The margin scales with u: at u = 2 an item must end at least 8 pixels above the
            // bottom.
            EXPECT_LE(item->rect.Max.y, bottom - 4 * u) << name;
            EXPECT_EQ(item->rect.Min.y, first->rect.Min.y) << name;
            EXPECT_GT(item->rect.Min.x, right) << name;
            right = item->rect.Max.x;
        }
    }
    // A missing item fails the test and also reads as not disabled, so an expectation of true
    // fails twice rather than passing.
    bool disabled(const test::ItemRef& ref) const {
        const RecordedItem* item = driver->find(ref);
        EXPECT_NE(item, nullptr) << ref.describe();
        return item && item->disabled();
    }
    void expectDisabled(std::initializer_list<test::ItemRef> refs, bool expected) const {
        for (const test::ItemRef& ref : refs)
            EXPECT_EQ(disabled(ref), expected) << ref.describe();
    }
    // The rows of a window (a list box, an open combo), in order: its labelled items (a scrollbar
    // has no label).
    std::vector<const RecordedItem*> rowsOf(const std::string& window) const {
        // Rows are collected in recording order, which is the order they were drawn from top to
        // bottom.
        std::vector<const RecordedItem*> rows;
        for (const RecordedItem& item : driver->items())
            if (!item.isWindow && item.window == window && !item.label.empty())
                rows.push_back(&item);
        return rows;
    }
    std::vector<const RecordedItem*> nodeRows() const {
        // The node list box is a child of the main window, named as ListBoxWindow builds it.
        return rowsOf(ListBoxWindow(kMainWindowName, "##NodesListBox"));
    }
    std::vector<const RecordedItem*> loadRows() const {
        return rowsOf(ListBoxWindow("Load", "##LoadTracksListBox"));
    }
    // "##Combo_00" is the window of an open combo. When the chooser is closed, no rows are
    // recorded there.
    std::vector<const RecordedItem*> comboRows() const { return rowsOf("##Combo_00"); }
    void clickNodeRow(std::size_t index) {
        const auto rows = nodeRows();
        ASSERT_LT(index, rows.size());
        // The click lands on the row's centre, so it hits that row even where rows read alike.
        driver->clickAt(rows[index]->centre());
    }
    bool textShown(std::string_view text) const {
        // This is a substring search over all the logged text, so a short text such as
        // "unreadable" also matches a longer message.
        return frame.text.find(text) != std::string::npos;
    }
    // The click gives the field focus. Ctrl is held for one whole frame before A is pressed, so A
    // acts as select-all. Ctrl is then released for a frame, and Backspace deletes the selection.
    void clearField(const char* field) {
        ASSERT_TRUE(driver->click(field));
        ImGui::GetIO().AddKeyEvent(ImGuiMod_Ctrl, true);
        driver->frame();
        driver->pressKey(ImGuiKey_A);
        ImGui::GetIO().AddKeyEvent(ImGuiMod_Ctrl, false);
        driver->frame();
        driver->pressKey(ImGuiKey_Backspace);
    }
};

// After SetUp there is one empty track and the camera is off. Only the track-level controls are
// offered, and ADD NODE waits for the camera.
TEST_F(TracksTab, RightAfterLoadOnlyTrackLevelButtonsAndRecordingWithTheCameraOnAreOffered) {
    ASSERT_EQ(tracks.tracks.size(), 1u);
    expectDisabled({"PLAY", "STOP", "REMOVE NODE", "MOVE UP", "MOVE DOWN", "PREVIEW", "EDIT",
                    "##nodeTime", "##nodeSpeed", "ADD NODE"},
                   true);
    expectDisabled({"ADD TRACK", "REMOVE TRACK", "SAVE", "LOAD", kTrackCombo}, false);
    EXPECT_TRUE(nodeRows().empty());
    EXPECT_FALSE(textShown("Camera mode"));

    // Switching the camera on is enough on its own to enable ADD NODE.
    state.cameraEnabled = true;
    driver->frame();
    EXPECT_FALSE(disabled("ADD NODE"));
}

// start(u) rebuilds the tab at each scale, and every button scales linearly: at u = 2 each is 240
// by 60.
TEST_F(TracksTab, EveryButtonIs120By30TimesTheScaleAndTheNodeButtonsStandBesideTheList) {
    for (const float u : {1.0f, 2.0f}) {
        SCOPED_TRACE(u);
        start(u);
        const ImVec2 window = *driver->windowPos(kMainWindowName);
        for (const char* label :
             {"PLAY", "STOP", "ADD NODE", "REMOVE NODE", "ADD TRACK", "REMOVE TRACK", "SAVE",
              "LOAD", "MOVE UP", "MOVE DOWN", "PREVIEW", "EDIT"}) {
            const RecordedItem* button = driver->find(label);
            ASSERT_NE(button, nullptr) << label;
            EXPECT_EQ(button->rect.GetSize(), ImVec2(120 * u, 30 * u)) << label;
        }
        // These are offsets from the window origin in unscaled pixels. At u = 2, MOVE UP sits at
        // window + (440, 360).
        const float rows[] = {180, 220, 260, 300};
        const char* labels[] = {"MOVE UP", "MOVE DOWN", "PREVIEW", "EDIT"};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(driver->find(labels[k])->rect.Min, window + ImVec2(220 * u, rows[k] * u))
                << labels[k];
        // The node fields are below the list.
        const RecordedItem* time = driver->find("##nodeTime");
        ASSERT_NE(time, nullptr);
        // The time field starts more than 380 scaled pixels below the window top, under the list.
        EXPECT_GT(time->rect.Min.y, window.y + 380 * u);
        const RecordedItem* combo = driver->find(kTrackCombo);
        ASSERT_NE(combo, nullptr);
        EXPECT_FLOAT_EQ(combo->rect.GetWidth(), 120 * u);
    }
}

// Each button's label leaves at least the frame padding free at both sides (REMOVE TRACK, too
// wide in the body font, takes the small one), and the two node fields stand on one line.
TEST_F(TracksTab, ButtonLabelsKeepClearOfTheEdgesAndTheNodeFieldsStandOnOneLine) {
    for (const float u : {1.0f, 2.0f}) {
        SCOPED_TRACE(u);
        start(u);
        // The padding is read after start(u), from whatever style the driver then holds.
        const float padding = ImGui::GetStyle().FramePadding.x;
        for (const char* label : {"PLAY", "STOP", "ADD NODE", "REMOVE NODE", "ADD TRACK",
                                  "REMOVE TRACK", "SAVE", "LOAD"}) {
            const RecordedItem* button = driver->find(label);
            ASSERT_NE(button, nullptr) << label;
            // The bounds start inverted. If no vertex in the label's colour falls inside the
            // button, left stays above right and the assertion reports that no label was drawn.
            float left = INFINITY, right = -INFINITY;
            // The label's colour, whatever the alpha of a disabled button.
            const ImU32 rgb = button->textColour & ~IM_COL32_A_MASK;
            // Every vertex of the main window's draw list is scanned. Those in the label's colour
            // inside the button rectangle bound the label as it was drawn.
            for (const ImDrawVert& v :
                 ImGui::FindWindowByName(kMainWindowName)->DrawList->VtxBuffer)
                if ((v.col & ~IM_COL32_A_MASK) == rgb && button->rect.Contains(v.pos)) {
                    left = std::min(left, v.pos.x);
                    right = std::max(right, v.pos.x);
                }
            ASSERT_LT(left, right) << label << ": no label drawn";
            EXPECT_GE(left, button->rect.Min.x + padding) << label;
            EXPECT_LE(right, button->rect.Max.x - padding) << label;
        }
        // Equal top edges put the speed field on the same line as the time field.
        EXPECT_FLOAT_EQ(driver->find("##nodeSpeed")->rect.Min.y,
                        driver->find("##nodeTime")->rect.Min.y);
    }
}

TEST_F(TracksTab, ATrackRecordedInAnotherModeIsNamedInRedAndTakesNoNewNodes) {
    struct Case {
        std::int32_t mode;
        const char* warning; // the text after the warning, or null for an empty line
    };
    // Modes -1 and 0 show an empty warning line. 1 and 2 are named. Any other value shows "Unknown
    // (n)" with n printed in full, down to INT_MIN.
    const Case cases[] = {
        {-1, nullptr},
        {0, nullptr}, // the camera's own mode
        {1, "Attach to car"},
        {2, "Look at car"},
        // Only a loaded file can hold these; they have no name.
        {7, "Unknown (7)"},
        {-5, "Unknown (-5)"},
        {INT_MIN, "Unknown (-2147483648)"},
    };
    // Two nodes are recorded with the camera on, so only the mode can disable ADD NODE, PREVIEW
    // and EDIT.
    record(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        current().mode = c.mode;
        // The selection is set again each pass so PREVIEW and EDIT have a node. Their state then
        // depends only on the mode.
        tracks.selectedNode = 0;
        driver->frame();
        // Without a warning, even the bare prefix must be absent; with one, the prefix must be
        // followed by the expected name.
        EXPECT_EQ(textShown(std::string("Camera mode does not match! Intended mode: ") +
                            (c.warning ? c.warning : "")),
                  c.warning != nullptr)
            << frame.text;
        EXPECT_EQ(test::DrewInColour(*driver, kMainWindowName, kColourRed), c.warning != nullptr);
        // Playing switches the camera to the track's mode, so PLAY stays offered.
        EXPECT_FALSE(disabled("PLAY"));
        // The node-editing buttons follow the warning, unlike PLAY.
        expectDisabled({"ADD NODE", "PREVIEW", "EDIT"}, c.warning != nullptr);
    }
}

// Removing the only track leaves none at all.
TEST_F(TracksTab, WithNoTrackLeftNothingActsOnATrack) {
    state.cameraEnabled = true;
    tracks.removeCurrentTrack(camera);
    driver->frame();
    expectDisabled({"REMOVE TRACK", "SAVE", "ADD NODE", "PLAY"}, true);
    expectDisabled({"ADD TRACK", "LOAD"}, false);
    EXPECT_TRUE(nodeRows().empty());
    EXPECT_FALSE(textShown("Camera mode"));

    // The chooser opens empty.
    ASSERT_TRUE(driver->click(kTrackCombo));
    // A window named for the open combo exists while the chooser is open, even with no rows in it.
    EXPECT_TRUE(driver->windowSize("##Combo_00"));
    EXPECT_TRUE(comboRows().empty());
    ASSERT_TRUE(driver->click(kTrackCombo)); // closes it
    EXPECT_FALSE(driver->windowSize("##Combo_00"));

    // The new track is named "Track 1", not "Track 0", even though the first track is gone.
    ASSERT_TRUE(driver->click("ADD TRACK"));
    ASSERT_EQ(tracks.tracks.size(), 1u);
    EXPECT_EQ(current().name, "Track 1");
}

// Two clicks of ADD NODE record the camera at x = 1 and x = 2.
TEST_F(TracksTab, AddNodeRecordsTheCameraAndPlayAndStopRunTheTrack) {
    state.cameraEnabled = true;
    driver->frame();
    for (const float x : {1.0f, 2.0f}) {
        camera.position = {x, 0.0f, 0.0f};
        ASSERT_TRUE(driver->click("ADD NODE"));
    }
    ASSERT_EQ(current().nodes.size(), 2u);
    EXPECT_EQ(current().nodes[1]->position.x, 2.0f);
    // A frame is drawn so the node list shows both rows.
    driver->frame();
    ASSERT_EQ(nodeRows().size(), 2u);
    // New nodes take time 5 and speed 1, shown with two decimals after the node's number.
    EXPECT_EQ(nodeRows()[0]->label, "1) Time=5.00, Speed=1.00");
    EXPECT_EQ(nodeRows()[1]->label, "2) Time=5.00, Speed=1.00");

    // Node 1 is selected first, to show that PLAY clears the selection.
    clickNodeRow(1);
    ASSERT_EQ(tracks.selectedNode, 1);
    // The camera is switched off first, to show that PLAY switches it back on.
    state.cameraEnabled = false; // playing switches it on
    ASSERT_TRUE(driver->click("PLAY"));
    EXPECT_TRUE(tracks.playing);
    EXPECT_TRUE(state.cameraEnabled);
    EXPECT_TRUE(state.gameSpeedOverride);
    EXPECT_EQ(tracks.selectedNode, -1);

    // While it plays only STOP and the node list take input.
    driver->frame();
    // Every control in kEditingControls is disabled together while the track plays.
    expectDisabled(kEditingControls, true);
    expectDisabled({"STOP"}, false);
    // The list still takes clicks and the selection changes, but the buttons and fields for the
    // selected node stay disabled.
    clickNodeRow(0);
    EXPECT_EQ(tracks.selectedNode, 0);
    expectDisabled({"MOVE DOWN", "##nodeTime"}, true);

    // After STOP, the same selection enables MOVE DOWN and the time field again.
    ASSERT_TRUE(driver->click("STOP"));
    EXPECT_FALSE(tracks.playing);
    driver->frame();
    expectDisabled({"STOP"}, true);
    expectDisabled({"PLAY", "MOVE DOWN", "##nodeTime"}, false);
}

// With one node, PLAY is offered and clears the selection, but playing does not start.
TEST_F(TracksTab, PlayOnAOneNodeTrackPlaysNothingButClearsTheSelection) {
    record(1);
    clickNodeRow(0);
    ASSERT_EQ(tracks.selectedNode, 0);
    ASSERT_FALSE(disabled("PLAY"));
    ASSERT_TRUE(driver->click("PLAY"));
    EXPECT_FALSE(tracks.playing);
    EXPECT_EQ(tracks.selectedNode, -1);
}

TEST_F(TracksTab, MoveButtonsStopAtTheEndsAndTheSelectionFollowsTheNode) {
    // Four nodes at x = 0, 1, 2, 3.
    record(4);
    struct Case {
        std::size_t row;
        bool upDisabled, downDisabled;
    };
    // Row 0 disables only MOVE UP, row 3 only MOVE DOWN, and row 1 neither.
    for (const Case c : {Case{0, true, false}, Case{3, false, true}, Case{1, false, false}}) {
        clickNodeRow(c.row);
        driver->frame();
        EXPECT_EQ(disabled("MOVE UP"), c.upDisabled) << c.row;
        EXPECT_EQ(disabled("MOVE DOWN"), c.downDisabled) << c.row;
    }

    // Index 2 up: the order 0, 2, 1, 3 (by former position), index 1 selected.
    clickNodeRow(2);
    // MOVE UP swaps index 2 with index 1, and the selection moves with the node to index 1.
    ASSERT_TRUE(driver->click("MOVE UP"));
    EXPECT_EQ(tracks.selectedNode, 1);
    // Positions were set from the recording index, so the list of x values reads back the former
    // order.
    const auto order = [&] {
        std::vector<float> xs;
        for (const auto& node : current().nodes)
            xs.push_back(node->position.x);
        return xs;
    };
    EXPECT_EQ(order(), (std::vector<float>{0, 2, 1, 3}));
    // MOVE DOWN swaps it back, and the selection follows to index 2.
    ASSERT_TRUE(driver->click("MOVE DOWN"));
    EXPECT_EQ(tracks.selectedNode, 2);
    EXPECT_EQ(order(), (std::vector<float>{0, 1, 2, 3}));

    // REMOVE NODE clears the selection; the node fields go back to a disabled zero.
    ASSERT_TRUE(driver->click("REMOVE NODE"));
    // The selected node, the one at x = 2, is the one removed.
    EXPECT_EQ(order(), (std::vector<float>{0, 1, 3}));
    EXPECT_EQ(tracks.selectedNode, -1);
    driver->frame();
    expectDisabled({"##nodeTime", "##nodeSpeed", "REMOVE NODE", "MOVE UP", "MOVE DOWN"}, true);
}

// PREVIEW moves the camera from x = 50 to node 0 at x = 0.
TEST_F(TracksTab, PreviewPutsTheCameraAtTheNodeAndEditRecordsItAgain) {
    record(2);
    clickNodeRow(0);
    camera.position = {50.0f, 0.0f, 0.0f};
    ASSERT_TRUE(driver->click("PREVIEW"));
    EXPECT_EQ(camera.position.x, 0.0f);

    camera.position = {60.0f, 0.0f, 0.0f};
    // The time is changed before EDIT, to show that EDIT takes the camera's position but keeps the
    // node's time.
    current().nodes[0]->time = 2.0f;
    ASSERT_TRUE(driver->click("EDIT"));
    EXPECT_EQ(current().nodes[0]->position.x, 60.0f);
    EXPECT_EQ(current().nodes[0]->time, 2.0f);

    // Both need the camera on.
    state.cameraEnabled = false;
    // With the camera off, a frame is drawn so both buttons show as disabled.
    driver->frame();
    expectDisabled({"PREVIEW", "EDIT"}, true);
}

// Three nodes are recorded, then all given number 1, so every row reads the same.
TEST_F(TracksTab, RowsThatReadAlikeAreEachTheirOwnRow) {
    record(3);
    // As after a load: numbers repeat.
    for (const auto& node : current().nodes)
        node->number = 1;
    driver->frame();
    const auto rows = nodeRows();
    ASSERT_EQ(rows.size(), 3u);
    // The three rows have the same label text but different identifiers.
    EXPECT_EQ(driver->findAll("1) Time=5.00, Speed=1.00").size(), 3u);
    EXPECT_NE(rows[0]->id, rows[1]->id);
    EXPECT_NE(rows[1]->id, rows[2]->id);
    // Rows are clicked out of order, so each selection must come from the row clicked, not from
    // the one before.
    for (const std::size_t row : {2u, 0u, 1u}) {
        clickNodeRow(row);
        EXPECT_EQ(tracks.selectedNode, static_cast<std::int32_t>(row));
    }
}

TEST_F(TracksTab, ALongTrackListsTheRowsInViewAndAClickSelectsThatRowsNode) {
    // Text logging is switched off here; this test checks rows, not text.
    frame.logText = false;
    record(60);
    driver->frame();
    const auto rows = nodeRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_LT(rows.size(), 60u); // the list box is 200 high
    EXPECT_EQ(rows.front()->label, "1) Time=5.00, Speed=1.00");

    // Scrolled to the end, the last node is in view and a click selects it.
    driver->moveMouse(rows.front()->centre());
    for (int k = 0; k < 10; ++k) {
        // Ten wheel steps of -10, one frame each, scroll the list down to its end.
        ImGui::GetIO().AddMouseWheelEvent(0.0f, -10.0f);
        driver->frame();
    }
    driver->frame();
    const RecordedItem* last = driver->find("60) Time=5.00, Speed=1.00");
    ASSERT_NE(last, nullptr);
    // Once scrolled out of view, the first row is no longer recorded at all.
    EXPECT_EQ(driver->find("1) Time=5.00, Speed=1.00"), nullptr);
    driver->clickAt(last->centre());
    // Row "60)" is the sixtieth node, at index 59.
    EXPECT_EQ(tracks.selectedNode, 59);
    driver->frame();
    // The last node is selected, so MOVE DOWN has nowhere to go.
    EXPECT_TRUE(disabled("MOVE DOWN"));
}

// A row's text is cut short at 31 characters when the numbers are very large.
TEST_F(TracksTab, NodeLabelsAreCutShortAt31Characters) {
    struct Case {
        std::int32_t number;
        float time, speed;
        const char* label;
    };
    // "2147483647) Time=10000000150474" is 31 characters: 11 for the number, 6 for " Time=" and 14
    // digits. The rest of the text is cut. The 30-character second case fits whole.
    const Case cases[] = {
        {3, 5.0f, 1.0f, "3) Time=5.00, Speed=1.00"},
        {12, 123456.789f, 0.5f, "12) Time=123456.79, Speed=0.50"},
        {INT_MAX, 1e30f, 1.0f, "2147483647) Time=10000000150474"},
        {INT_MIN, -3.4e38f, -3.4e38f, "-2147483648) Time=-339999995214"},
    };
    // One recorded node is reused: each case overwrites its number, time and speed and draws a
    // frame.
    record(1);
    CameraNode& node = *current().nodes[0];
    for (const Case& c : cases) {
        node.number = c.number;
        node.time = c.time;
        node.speed = c.speed;
        driver->frame();
        ASSERT_EQ(nodeRows().size(), 1u);
        EXPECT_EQ(nodeRows()[0]->label, c.label);
    }
}

TEST_F(TracksTab, TheNodeFieldsEditTheSelectedNodeAndKeepOnlyFiniteValues) {
    record(2);
    clickNodeRow(1);
    // Typing into the fields edits node 1, the selected node.
    ASSERT_TRUE(driver->type("##nodeTime", "2.5"));
    ASSERT_TRUE(driver->type("##nodeSpeed", "-0.25"));
    EXPECT_EQ(current().nodes[1]->time, 2.5f);
    EXPECT_EQ(current().nodes[1]->speed, -0.25f); // no range: the game may run backwards
    // 1e39 is beyond the float range, so it is refused and the time stays 2.5.
    ASSERT_TRUE(driver->type("##nodeTime", "1e39"));
    EXPECT_EQ(current().nodes[1]->time, 2.5f);
    driver->frame();
    EXPECT_EQ(nodeRows()[1]->label, "2) Time=2.50, Speed=-0.25");
    // Node 0, not selected, keeps its default time.
    EXPECT_EQ(current().nodes[0]->time, 5.0f);

    // The step buttons: 0.5 for the time, 0.1 for the speed.
    const RecordedItem* time = driver->find("##nodeTime");
    ASSERT_NE(time, nullptr);
    // The "+" step button is found by the time field's identifier.
    ASSERT_TRUE(driver->click(test::ItemRef("+", time->id)));
    // One step adds 0.5: 2.5 becomes 3.0.
    EXPECT_EQ(current().nodes[1]->time, 3.0f);

    // A selection the track does not have: the fields edit a scratch zero.
    tracks.selectedNode = 5;
    driver->frame();
    EXPECT_FALSE(disabled("##nodeTime"));
    ASSERT_TRUE(driver->type("##nodeTime", "9"));
    EXPECT_EQ(current().nodes[0]->time, 5.0f);
    EXPECT_EQ(current().nodes[1]->time, 3.0f);
}

TEST_F(TracksTab, TheChooserListsEveryTrackByItsWholeNameAndMakesTheChosenCurrent) {
    // addTrack makes the new track current, so current() renames the second track.
    tracks.addTrack();
    current().name = "a##b %s%n"; // a file's name: text, neither an identifier nor a format
    tracks.addTrack();
    tracks.currentTrack = 0;
    driver->frame();
    ASSERT_TRUE(driver->click(kTrackCombo));
    driver->frame(); // a popup is placed in its second frame
    const auto rows = comboRows();
    // The chooser lists all three tracks, in index order.
    ASSERT_EQ(rows.size(), 3u);
    for (const char* name : {"Track 0", "a##b %s%n", "Track 2"})
        EXPECT_TRUE(textShown(name)) << name << " in " << frame.text;
    // Clicking row 1 makes track 1 current.
    driver->clickAt(rows[1]->centre());
    EXPECT_EQ(tracks.currentTrack, 1);
    driver->frame();
    EXPECT_TRUE(comboRows().empty()); // the choice closed it
}

TEST_F(TracksTab, RemoveTrackAsksAndOnlyYesRemovesMakingTheLastTrackCurrent) {
    struct Case {
        const char* answer;
        std::vector<std::string> left;
        std::int32_t current;
    };
    // Cancel keeps all three tracks and track 0. Yes removes Track 0 and leaves index 1 current,
    // the last of the two that remain.
    const Case cases[] = {{"Cancel", {"Track 0", "Track 1", "Track 2"}, 0},
                          {"Yes", {"Track 1", "Track 2"}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Three tracks are made before each case, whatever the case before left.
        while (tracks.tracks.size() < 3)
            tracks.addTrack();
        tracks.currentTrack = 0;
        driver->frame();
        // REMOVE TRACK only opens the popup; nothing is removed until it is answered.
        ASSERT_TRUE(driver->click("REMOVE TRACK"));
        ASSERT_TRUE(removeTrackPopupOpen);
        driver->frame();
        // At scale 1 the popup is 365 by 170.
        EXPECT_EQ(*driver->windowSize("Remove track"), ImVec2(365, 170));
        EXPECT_TRUE(textShown("Are you sure you want to remove the current track?"));
        // Either answer closes the popup.
        ASSERT_TRUE(driver->click(c.answer));
        EXPECT_FALSE(removeTrackPopupOpen);
        std::vector<std::string> names;
        for (const auto& track : tracks.tracks)
            names.push_back(track->name);
        EXPECT_EQ(names, c.left);
        EXPECT_EQ(tracks.currentTrack, c.current);
    }
}

TEST_F(TracksTab, SaveAndLoadRoundTripThroughThePopups) {
    // Mode 1 is recorded with the camera in the matching mode before saving.
    record(2);
    current().mode = 1;
    camera.mode = CameraMode::AttachToCar;
    ASSERT_TRUE(driver->click("SAVE"));
    ASSERT_TRUE(files.savePopupOpen);
    driver->frame();
    EXPECT_EQ(*driver->windowSize("Save"), ImVec2(480, 150));
    // The file name starts as the current track's name.
    EXPECT_STREQ(files.saveFileName, "Track 0");

    // An empty name is refused in red.
    clearField("##FileName");
    ASSERT_TRUE(driver->click("Save"));
    EXPECT_EQ(files.fileStatusMessage, kMessageEnterFileName);
    EXPECT_TRUE(files.savePopupOpen);
    EXPECT_TRUE(textShown(kMessageEnterFileName));
    EXPECT_TRUE(test::DrewInColour(*driver, "Save", kColourRed));
    EXPECT_TRUE(fs.listDirectory("scripts\\Vantor\\Tracks").empty());

    // Once a name is typed, Save closes the popup and renames the track. The file then holds
    // exactly EncodeTrack of the track.
    ASSERT_TRUE(driver->type("##FileName", "demo"));
    ASSERT_TRUE(driver->click("Save"));
    EXPECT_FALSE(files.savePopupOpen);
    EXPECT_EQ(current().name, "demo");
    EXPECT_EQ(folder.readBytes(kTracksFolderPath + "demo.bin"), EncodeTrack(current()));

    ASSERT_TRUE(driver->click("LOAD"));
    ASSERT_TRUE(files.loadPopupOpen);
    driver->frame();
    // At scale 1 the load popup is 480 by 310, and it lists the saved file.
    EXPECT_EQ(*driver->windowSize("Load"), ImVec2(480, 310));
    EXPECT_TRUE(textShown("demo.bin"));
    // No file chosen; the message of the last press shows until this one.
    ASSERT_TRUE(driver->click("Load"));
    EXPECT_EQ(files.fileStatusMessage, kMessageChooseFile);
    EXPECT_TRUE(files.loadPopupOpen);
    EXPECT_TRUE(test::DrewInColour(*driver, "Load", kColourRed));

    // The folder holds only demo.bin, so the list has a single row.
    const auto rows = loadRows();
    ASSERT_EQ(rows.size(), 1u);
    driver->clickAt(rows[0]->centre());
    EXPECT_EQ(files.selectedFile, 0);
    // With a file chosen, Load closes the popup and clears the message.
    ASSERT_TRUE(driver->click("Load"));
    EXPECT_FALSE(files.loadPopupOpen);
    EXPECT_EQ(files.fileStatusMessage, nullptr);
    // Loading adds a second track and makes it current. It is named after the file, extension
    // included, and keeps the saved mode and nodes.
    ASSERT_EQ(tracks.tracks.size(), 2u);
    EXPECT_EQ(current().name, "demo.bin");
    EXPECT_EQ(current().mode, 1);
    ASSERT_EQ(current().nodes.size(), 2u);
    // Node 1 was recorded at x = 1.
    EXPECT_EQ(current().nodes[1]->position.x, 1.0f);
}

TEST_F(TracksTab, TheMotionOptionsAreTheCurrentTracksInOneRowBelowTheNodeFields) {
    record(2);
    // Changing an option must change the revision.
    const std::uint32_t revision = current().revision;
    ASSERT_TRUE(driver->click("Even speed"));
    EXPECT_EQ(current().motion, MotionOptions{.evenSpeed = true});
    EXPECT_NE(current().revision, revision); // what the timeline and the path derive is stale
    // The new track is current and starts with no options.
    tracks.addTrack();                       // another track has options of its own
    driver->frame();
    EXPECT_FALSE(driver->find("Even speed")->checked());
    ASSERT_TRUE(driver->click("Shortest rotation"));
    ASSERT_TRUE(driver->click("Ease in and out"));
    EXPECT_EQ(current().motion, (MotionOptions{.shortestRotation = true, .easeInOut = true}));
    // Back on track 0, its Even speed option remains and the boxes show it.
    tracks.currentTrack = 0;
    driver->frame();
    EXPECT_EQ(tracks.tracks[0]->motion, MotionOptions{.evenSpeed = true});
    EXPECT_TRUE(driver->find("Even speed")->checked());
    EXPECT_FALSE(driver->find("Ease in and out")->checked());

    for (const float u : {1.0f, 2.0f}) {
        SCOPED_TRACE(u);
        start(u);
        const ImVec2 window = *driver->windowPos(kMainWindowName);
        // The bottom is the window's top plus the tab's height, scaled by u.
        const float bottom = window.y + kTabPages[kTabTracks].windowHeight * u;
        const RecordedItem* time = driver->find("##nodeTime");
        ASSERT_NE(time, nullptr);
        expectRow(kMotionBoxes, *time, window.x, bottom, u);
    }

    // Nothing to set without a track.
    tracks.removeCurrentTrack(camera);
    tracks.removeCurrentTrack(camera);
    driver->frame();
    for (const char* box : kMotionBoxes)
        EXPECT_TRUE(disabled(box)) << box;
}

// "On the nodes" switches the current track's focus values on (each node takes the Visuals tab's
// values) and off; while on, a row of five fields under the motion options edits the selected
// node's, inside the window the tab then asks for.
TEST_F(TracksTab, OnTheNodesGivesTheTrackFocusValuesAndTheirRowEditsTheSelectedNodes) {
    // The five fields are listed in the left-to-right order expectRow checks.
    const char* const fields[] = {"##nodeTargetDistance", "##nodeFocalDistance",
                                  "##nodeDepthOfField", "##nodeDofFalloff",
                                  "##nodeDofMaxIntensity"};
    record(2);
    EXPECT_EQ(driver->find(fields[0]), nullptr);
    // While the switch is off, neither the fields nor the extra height exist.
    EXPECT_EQ(TracksTabExtraHeight(tracks), 0.0f);
    // The five values {1, 2, 3, 4, 5} are what each node takes when the switch is turned on.
    dof = {false, {1, 2, 3, 4, 5}};
    ASSERT_TRUE(driver->click("On the nodes"));
    driver->frame();
    ASSERT_TRUE(CarriesFocus(current()));
    // Node 1 holds the same five values as dof.
    EXPECT_EQ(current().focus[1], dof.values);
    EXPECT_GT(TracksTabExtraHeight(tracks), 0.0f);
    // The window grows by what the tab asks for, as the shell makes it.
    frame.height = kTabPages[kTabTracks].windowHeight + TracksTabExtraHeight(tracks);
    for (const char* field : fields)
        EXPECT_TRUE(disabled(field)) << field; // no node selected

    clickNodeRow(1);
    driver->frame();
    EXPECT_FALSE(disabled("##nodeFocalDistance"));
    // The field is emptied and 42 typed; Enter commits the value.
    clearField("##nodeFocalDistance");
    driver->typeText("42");
    driver->pressKey(ImGuiKey_Enter);
    driver->frame();
    EXPECT_EQ(current().focus[1].focalDistance, 42.0f);
    // Node 0 keeps the 2 it took from dof.
    EXPECT_EQ(current().focus[0].focalDistance, 2.0f);

    for (const float u : {1.0f, 2.0f}) {
        SCOPED_TRACE(u);
        start(u);
        // start resets frame.height, so the extra height is added again before drawing.
        frame.height = kTabPages[kTabTracks].windowHeight + TracksTabExtraHeight(tracks);
        driver->frame();
        const ImVec2 window = *driver->windowPos(kMainWindowName);
        const float bottom = window.y + frame.height * u;
        const RecordedItem* motion = driver->find(kMotionBoxes[0]);
        ASSERT_NE(motion, nullptr);
        expectRow(fields, *motion, window.x, bottom, u);
        // The last field must end within 700 scaled pixels of the window's left edge.
        if (const RecordedItem* last = driver->find(fields[4])) {
            EXPECT_LE(last->rect.Max.x, window.x + 700 * u);
        }
    }

    // Playing disables the switch and the row; off again, the values are gone.
    PlayTrack(tracks, camera, state);
    driver->frame();
    EXPECT_TRUE(disabled("On the nodes"));
    EXPECT_TRUE(disabled("##nodeFocalDistance"));
    // Once stopped, the switch is offered again; turning it off clears every node's values and
    // removes the row.
    StopTrack(tracks, camera);
    driver->frame();
    ASSERT_TRUE(driver->click("On the nodes"));
    driver->frame();
    EXPECT_FALSE(current().focusOn);
    EXPECT_TRUE(current().focus.empty());
    EXPECT_EQ(driver->find(fields[0]), nullptr);
}

TEST_F(TracksTab, OptionsALoadedFileHeldUnreadableAreSaidInRedUntilTheTrackIsSaved) {
    // The encoding is made from a track with Ease in and out set, then its last byte is replaced.
    record(2);
    current().motion.easeInOut = true;
    std::vector<std::uint8_t> bytes = EncodeTrack(current());
    bytes.back() = 0x80; // an option not known here
    folder.writeBytes(kTracksFolderPath + "odd.bin", bytes);
    ASSERT_TRUE(driver->click("LOAD"));
    driver->frame();
    driver->clickAt(loadRows().at(0)->centre());
    ASSERT_TRUE(driver->click("Load"));
    driver->frame();
    ASSERT_EQ(current().name, "odd.bin");
    // The loaded track shows none of the options as set, and says so in red.
    EXPECT_FALSE(current().motion.any());
    EXPECT_TRUE(textShown("File's options unreadable"));
    EXPECT_TRUE(test::DrewInColour(*driver, kMainWindowName, kColourRed));

    // Save keeps the default name, which is now "odd.bin", so the file written is odd.bin.bin.
    // Saving clears the message.
    ASSERT_TRUE(driver->click("SAVE"));
    ASSERT_TRUE(driver->click("Save"));
    driver->frame();
    EXPECT_FALSE(textShown("unreadable"));
    EXPECT_EQ(folder.readBytes(kTracksFolderPath + "odd.bin.bin"), EncodeTrack(current()));
}

TEST_F(TracksTab, FailedSavesAndLoadsSayWhyInRedAndKeepThePopupOpen) {
    // A listed entry that cannot be loaded, and a name the folder cannot take.
    std::filesystem::create_directories(folder.at(kTracksFolderPath + "sub"));
    ASSERT_TRUE(driver->click("LOAD"));
    driver->frame();
    driver->clickAt(loadRows().at(0)->centre());
    ASSERT_TRUE(driver->click("Load"));
    EXPECT_EQ(files.fileStatusMessage, kMessageUnableToLoad);
    EXPECT_TRUE(files.loadPopupOpen);
    // A failed load adds no track.
    EXPECT_EQ(tracks.tracks.size(), 1u);
    // The popup's "X" closes it.
    ASSERT_TRUE(driver->click(test::ItemRef::Path("Load", {"X"})));

    ASSERT_TRUE(driver->click("SAVE"));
    driver->frame();
    // The message both popups share stays until a button of either is pressed.
    EXPECT_TRUE(textShown(kMessageUnableToLoad));
    ASSERT_TRUE(driver->type("##FileName", "..\\up"));
    ASSERT_TRUE(driver->click("Save"));
    EXPECT_EQ(files.fileStatusMessage, kMessageUnableToSave);
    EXPECT_TRUE(files.savePopupOpen);
    EXPECT_TRUE(textShown(kMessageUnableToSave));
    EXPECT_EQ(current().name, "Track 0");
}

TEST_F(TracksTab, SavingOverAnExistingFileAsksOnceForEachName) {
    // Three files hold the same three bytes, so an overwrite shows up as a change of content.
    const std::vector<std::uint8_t> older = {1, 2, 3};
    for (const char* name : {"Track 0.bin", "a.bin", "b.bin"})
        folder.writeBytes(kTracksFolderPath + name, older);
    record(1);
    const std::vector<std::uint8_t> ours = EncodeTrack(current());

    // Every session starts at "Track 0": the first press only asks.
    ASSERT_TRUE(driver->click("SAVE"));
    driver->frame();
    // The first press only warns, in red, and leaves the file as it was.
    ASSERT_TRUE(driver->click("Save"));
    EXPECT_EQ(files.fileStatusMessage, kMessageFileExists);
    EXPECT_TRUE(textShown(kMessageFileExists));
    EXPECT_TRUE(test::DrewInColour(*driver, "Save", kColourRed));
    EXPECT_TRUE(files.savePopupOpen);
    EXPECT_EQ(folder.readBytes(kTracksFolderPath + "Track 0.bin"), older);
    // A second press with the same name writes the file and closes the popup.
    ASSERT_TRUE(driver->click("Save"));
    EXPECT_FALSE(files.savePopupOpen);
    EXPECT_EQ(folder.readBytes(kTracksFolderPath + "Track 0.bin"), ours);

    // A changed name asks again; so does the next opening of the popup.
    ASSERT_TRUE(driver->click("SAVE"));
    driver->frame();
    // Typing "a" warns. Changing to "b" warns again, since each new name is asked about once.
    ASSERT_TRUE(driver->type("##FileName", "a"));
    ASSERT_TRUE(driver->click("Save"));
    EXPECT_EQ(files.fileStatusMessage, kMessageFileExists);
    ASSERT_TRUE(driver->type("##FileName", "b"));
    ASSERT_TRUE(driver->click("Save"));
    EXPECT_EQ(files.fileStatusMessage, kMessageFileExists);
    // b.bin is still untouched after its first warning.
    EXPECT_EQ(folder.readBytes(kTracksFolderPath + "b.bin"), older);
    // Closing the popup with "X" and opening it again makes "b" ask once more; the second press
    // then writes it.
    ASSERT_TRUE(driver->click(test::ItemRef::Path("Save", {"X"})));
    ASSERT_TRUE(driver->click("SAVE"));
    driver->frame();
    ASSERT_TRUE(driver->type("##FileName", "b"));
    ASSERT_TRUE(driver->click("Save"));
    EXPECT_EQ(files.fileStatusMessage, kMessageFileExists);
    ASSERT_TRUE(driver->click("Save"));
    EXPECT_FALSE(files.savePopupOpen);
    EXPECT_EQ(folder.readBytes(kTracksFolderPath + "b.bin"), ours);
    // a.bin was warned about but never confirmed, so it keeps its old bytes.
    EXPECT_EQ(folder.readBytes(kTracksFolderPath + "a.bin"), older);
    EXPECT_EQ(current().name, "b");
}

TEST_F(TracksTab, FileNamesInTheLoadListAreShownWholeAndChosenByRow) {
    // The names hold "##" and "%" sequences; each must still be shown and chosen by its row.
    for (const char* name : {"x##y.bin", "%s%n.bin", "###z.bin"})
        folder.writeBytes(kTracksFolderPath + name, EncodeTrack(current()));
    ASSERT_TRUE(driver->click("LOAD"));
    driver->frame();
    const auto rows = loadRows();
    ASSERT_EQ(rows.size(), 3u);
    // Every listed name appears in the popup's logged text exactly as written.
    for (const std::string& name : files.trackFileNames)
        EXPECT_TRUE(textShown(name)) << name;
    for (std::size_t k = 0; k < 3; ++k) {
        driver->clickAt(rows[k]->centre());
        EXPECT_EQ(files.selectedFile, static_cast<std::int32_t>(k));
    }
    ASSERT_TRUE(driver->click("Load"));
    // The last row clicked chooses the file, and the loaded track takes its name.
    EXPECT_EQ(current().name, files.trackFileNames[2]);
}

} // namespace
} // namespace vantor
