/*
 * Tests the walk over the game's material list in host memory and the editor that works on its
 * records. The list is built by writing links: the word at the list head, and the word at byte 4
 * of each record, each hold the address of the next record's link word. The walk tests check which
 * records are visited and where the walk stops. The editor tests select records, change their
 * bytes as an edit would, and check the reset, the car and wheel paint overrides, and the dropping
 * of held records the list no longer reaches.
 */
#include "materials/MaterialEditor.h"
#include "materials/MaterialList.h"
#include "tests/support/HostMaterials.h"
#include "tests/support/HostMemoryFixture.h"
#include "tests/support/HostMemoryMap.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace vantor {
namespace {

using Record = std::array<std::uint8_t, kCarMaterialSize>;

// Copies the whole record out of host memory so a test can compare every byte before and after a
// change.
Record BytesAt(HostAddr at) {
    Record r;
    std::memcpy(r.data(), HostPtr(at), r.size());
    return r;
}

// The offset comes from offsetof on CarMaterial, so this reads one named float field of the record
// in place.
float ParameterAt(HostAddr record, std::size_t offset) {
    return HostRead<float>(record + static_cast<HostAddr>(offset));
}

class HostMaterialWalk : public test::HostMemoryTest {};

TEST_F(HostMaterialWalk, VisitsInListOrderAndEndsAtTheHeadANullLinkOrTheBound) {
    // Markers for the closing link. kHead writes the head's own address, kNull writes 0, and a
    // value of 0 or above names the record whose link word is written.
    constexpr int kHead = -1, kNull = -2;
    const struct Case {
        const char* what;
        std::vector<int> chain; // records in link order from the head
        int closedBy;           // what the last link holds: the head, null or a record
        // Only this prefix of the visit order is checked; visits is the exact count. For the
        // cycle, five visits are checked, while the count must reach kMaxHostMaterials.
        std::vector<int> firstVisits;
        std::size_t visits;
    } cases[] = {
        {"empty", {}, kHead, {}, 0},
        {"null head", {}, kNull, {}, 0},
        {"one", {0}, kHead, {0}, 1},
        {"many", {2, 0, 1}, kHead, {2, 0, 1}, 3},
        {"null link", {0, 1}, kNull, {0, 1}, 2},
        {"cycle that misses the head", {0, 1, 2}, 1, {0, 1, 2, 1, 2}, kMaxHostMaterials},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(test::ResetHostMemory());
        const std::vector<HostAddr> records = test::LayOutHostMaterials(3);
        // Each write points the current link at the next record's link word, record + 4, not at
        // the record's start. link then moves to that word, so the chain is built in order from
        // the head.
        HostAddr link = host::kMaterialListHead;
        for (const int i : c.chain) {
            HostWrite<std::uint32_t>(link, records[i] + 4);
            link = records[i] + 4;
        }
        // In the cycle case, record 2's link points back at record 1. The walk then goes 0, 1, 2,
        // 1, 2, … and only the bound ends it.
        HostWrite<std::uint32_t>(link, c.closedBy == kHead   ? host::kMaterialListHead
                                       : c.closedBy == kNull ? 0u
                                                             : records[c.closedBy] + 4);
        std::vector<HostAddr> visited;
        // This visitor returns nothing, so only the list itself decides where the walk ends.
        ForEachHostMaterial([&](HostAddr r) { visited.push_back(r); });
        ASSERT_EQ(visited.size(), c.visits);
        for (std::size_t k = 0; k < c.firstVisits.size(); ++k)
            EXPECT_EQ(visited[k], records[c.firstVisits[k]]) << k;
    }
}

// A link the game left pointing at memory that cannot be read, or at no record it could have
// made, ends the walk as a null link does, before anything there is read.
TEST_F(HostMaterialWalk, ALinkToMemoryThatCannotBeReadEndsTheWalk) {
    constexpr HostAddr kUnreadable = 0x720000; // one page, past the records laid out
    const struct Case {
        const char* what;
        HostAddr link; // what the second record's link holds
    } cases[] = {
        {"a record in a page that cannot be read", kUnreadable + 0x100 + 4},
        {"a record whose tail lies in one", kUnreadable - 100 + 4},
        {"a link that is not 4-byte aligned", test::kMaterialsBase + 4 + 2},
        {"a link into the first page of memory", 0x104},
        {"a link past the end of the address space", 0xFFFFFFFC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(test::ResetHostMemory());
        const std::vector<HostAddr> records = test::LayOutHostMaterials(2);
        HostWrite<std::uint32_t>(records[1] + 4, c.link);
        // The page lies past both laid-out records, so they stay readable. made() keeps a case
        // from passing only because the page was never made unreadable.
        const test::UnreadableHostPages gone(kUnreadable, kUnreadable + kHostPageSize);
        ASSERT_TRUE(gone.made());
        std::vector<HostAddr> visited;
        ForEachHostMaterial([&](HostAddr r) { visited.push_back(r); });
        // Both records are still reported: the bad link ends the list after the second record, as
        // a null link would.
        EXPECT_EQ(visited, records);
    }
}

TEST_F(HostMaterialWalk, AVisitorThatAnswersFalseEndsTheWalk) {
    const std::vector<HostAddr> records = test::LayOutHostMaterials(5);
    std::vector<HostAddr> visited;
    ForEachHostMaterial([&](HostAddr r) {
        visited.push_back(r);
        // Answers false on the second record, so that record is visited and records 2 to 4 are
        // not.
        return r != records[1];
    });
    EXPECT_EQ(visited, (std::vector<HostAddr>{records[0], records[1]}));
}

TEST_F(HostMaterialWalk, NamesEndAtTheirNulOrTheField) {
    const std::string full(64, 'N');
    const struct {
        std::string stored, shown;
    } cases[] = {{"MAGSILVER", "MAGSILVER"}, {"", ""}, {full, full}};
    for (const auto& c : cases) {
        // The cases share one record without a reset. "" after "MAGSILVER" checks that the read
        // stops at the first NUL. The 64-character name fills the field with no NUL, so the read
        // must stop at the field's end and not run into the float stored after it.
        test::PutHostMaterial(test::kMaterialsBase, 1, c.stored, 7.0f); // DiffusePower follows
        EXPECT_EQ(HostMaterialName(test::kMaterialsBase), c.shown);
        // MaterialName works on a copy read out by value and must give the same text as the
        // in-place read.
        EXPECT_EQ(MaterialName(HostRead<CarMaterial>(test::kMaterialsBase)), c.shown);
    }
}

// Three game materials A, B and C in the list; the editor and the tool's two overrides.
class MaterialEditing : public test::HostMemoryTest {
protected:
    MaterialEditorState editor;
    // An override of 0 means none is set; the tests compare against 0u for a cleared override.
    Shared<HostAddr> carPaint = 0, wheelPaint = 0;
    std::vector<HostAddr> records;
    HostAddr a = 0, b = 0, c = 0;

    void SetUp() override {
        HostMemoryTest::SetUp();
        records = test::LayOutHostMaterials(3);
        a = records[0];
        b = records[1];
        c = records[2];
    }
    void edit(HostAddr record, float value) {
        HostWrite(record + offsetof(CarMaterial, DiffuseMinLevel), value);
        HostWrite(record + offsetof(CarMaterial, DiffuseMinAlpha), value);
        // Writing one value to three parameter spots makes the record differ from any snapshot
        // taken before the edit.
        HostWrite(record + offsetof(CarMaterial, EnvmapMaxColor) + 8, value);
    }
};

TEST_F(MaterialEditing, ResetGoesBackToTheFirstPickNotTheLatest) {
    const Record original = BytesAt(a);
    editor.selectMaterial(a);
    edit(a, 50.0f);
    editor.selectMaterial(b);
    // Selecting B took a second snapshot; reselecting A adds none, so two are held.
    editor.selectMaterial(a); // the edited contents are not taken again
    edit(a, 60.0f);
    EXPECT_EQ(editor.snapshots.size(), 2u);

    editor.requestReset();
    ASSERT_TRUE(editor.resetRequested);
    // Cancelling only clears the flag, which is why the 60 written after reselection is still
    // there.
    editor.cancelReset();
    EXPECT_FALSE(editor.resetRequested);
    EXPECT_EQ(ParameterAt(a, offsetof(CarMaterial, DiffuseMinLevel)), 60.0f);

    editor.requestReset();
    // Confirming writes back the bytes copied at the first selection, so neither the 50 nor the 60
    // survives.
    editor.confirmReset();
    EXPECT_FALSE(editor.resetRequested);
    EXPECT_EQ(BytesAt(a), original);
}

TEST_F(MaterialEditing, ResetRestoresEveryParameterByteAndLeavesTheRestAsTheGameHasIt) {
    const Record original = BytesAt(a);
    editor.selectMaterial(a);
    // The game changes everything but the key the snapshot is found by.
    Record changed;
    changed.fill(0x5A);
    // Bytes 12 to 15 keep their original value, so the editor still finds this record's snapshot
    // after the rest is overwritten.
    std::memcpy(changed.data() + 12, original.data() + 12, 4);
    std::memcpy(HostPtr(a), changed.data(), changed.size());

    // Called without requestReset, confirmReset still restores the record.
    editor.confirmReset();
    const Record now = BytesAt(a);
    for (std::size_t i = 0; i < now.size(); ++i) {
        // Only bytes in [kMaterialParameterOffset, kMaterialParameterEnd) come from the snapshot.
        // Every byte outside that range keeps the 0x5A (or key) the game wrote.
        const bool parameter = i >= kMaterialParameterOffset && i < kMaterialParameterEnd;
        EXPECT_EQ(now[i], parameter ? original[i] : changed[i]) << "byte " << i;
    }
}

TEST_F(MaterialEditing, PaintTogglesFollowTheSelection) {
    editor.selectMaterial(a);
    editor.toggleCarPaint(carPaint);
    EXPECT_EQ(carPaint, a);
    EXPECT_TRUE(editor.isCarPaint(carPaint));
    EXPECT_FALSE(editor.isWheelPaint(wheelPaint));

    editor.selectMaterial(b);
    // isCarPaint compares the override with the current selection, so selecting another record
    // turns it false without touching carPaint.
    EXPECT_FALSE(editor.isCarPaint(carPaint));
    editor.toggleCarPaint(carPaint); // replaces A
    EXPECT_EQ(carPaint, b);
    editor.selectMaterial(a);
    EXPECT_FALSE(editor.isCarPaint(carPaint));

    editor.selectMaterial(b);
    editor.toggleCarPaint(carPaint); // already the override: cleared
    EXPECT_EQ(carPaint, 0u);
    EXPECT_FALSE(editor.isCarPaint(carPaint));
}

TEST_F(MaterialEditing, OneMaterialCanBeBothPaints) {
    editor.selectMaterial(c);
    editor.toggleCarPaint(carPaint);
    editor.toggleWheelPaint(wheelPaint);
    EXPECT_EQ(carPaint, c);
    EXPECT_EQ(wheelPaint, c);
    EXPECT_TRUE(editor.isCarPaint(carPaint));
    EXPECT_TRUE(editor.isWheelPaint(wheelPaint));
    // Clearing the wheel override leaves the car override on the same record in place.
    editor.toggleWheelPaint(wheelPaint);
    EXPECT_EQ(carPaint, c);
    EXPECT_EQ(wheelPaint, 0u);
}

TEST_F(MaterialEditing, NothingSelectedOffersNothing) {
    // With no selection, both toggles leave the overrides at 0, and requestReset does not raise
    // the question.
    editor.toggleCarPaint(carPaint);
    editor.toggleWheelPaint(wheelPaint);
    editor.requestReset();
    EXPECT_EQ(carPaint, 0u);
    EXPECT_EQ(wheelPaint, 0u);
    EXPECT_FALSE(editor.resetRequested);
    EXPECT_FALSE(editor.isCarPaint(carPaint)); // a null override is not "the selected one"
}

// A selected, B the car paint, C the wheel paint; then the game changes its list.
TEST_F(MaterialEditing, HeldMaterialsTheGameNoLongerListsAreDropped) {
    const struct Case {
        const char* what;
        void (*change)(const std::vector<HostAddr>& r);
        bool keepSelected, keepCar, keepWheel;
    } cases[] = {
        {"unchanged", [](const auto&) {}, true, true, true},
        {"relinked in another order",
         [](const auto& r) {
             test::LinkHostMaterials(std::vector<HostAddr>{r[2], r[0], r[1]});
         },
         true, true, true},
        {"A unlinked",
         [](const auto& r) {
             test::LinkHostMaterials(std::vector<HostAddr>{r[1], r[2]});
         },
         false, true, true},
        {"B freed and its place given to another material",
         [](const auto& r) { test::PutHostMaterial(r[1], 77, "OTHER", 0.0f); }, true, false, true},
        {"list emptied", [](const auto&) { test::LinkHostMaterials({}); }, false, false, false},
        {"null head", [](const auto&) { HostWrite<std::uint32_t>(host::kMaterialListHead, 0); },
         false, false, false},
        {"cycle without C that never reaches the head",
         [](const auto& r) { HostWrite<std::uint32_t>(r[1] + 4, r[0] + 4); }, true, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(test::ResetHostMemory());
        records = test::LayOutHostMaterials(3);
        // A fresh editor and zeroed overrides keep one case's selections and snapshots from
        // leaking into the next.
        editor = MaterialEditorState{};
        carPaint = 0;
        wheelPaint = 0;
        editor.selectMaterial(b);
        editor.toggleCarPaint(carPaint);
        editor.selectMaterial(c);
        editor.toggleWheelPaint(wheelPaint);
        // A ends up selected with a reset question pending, B is the car paint and C the wheel
        // paint. Selecting each record once gives three snapshots.
        editor.selectMaterial(a);
        editor.requestReset();

        k.change(records);
        // The list is walked again after the change. The selection and each override are kept only
        // if their record is still reached and still holds the same material. In the freed-B case,
        // B's address is still linked but holds another material, so the car override is cleared.
        // In the cycle case, the bounded walk reaches A and B but never C.
        DropVanishedMaterials(editor, {carPaint, wheelPaint});
        EXPECT_EQ(editor.selected, k.keepSelected ? a : 0u);
        EXPECT_EQ(editor.resetRequested, k.keepSelected); // the question was about A
        EXPECT_EQ(carPaint, k.keepCar ? b : 0u);
        EXPECT_EQ(wheelPaint, k.keepWheel ? c : 0u);
        EXPECT_EQ(editor.snapshots.size(), 3u); // first-seen copies stay
    }
}

} // namespace
} // namespace vantor
