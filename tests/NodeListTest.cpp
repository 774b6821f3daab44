// A track's nodes: records that never move while references to them are reordered, aligned for
// the camera math on both builds, and used again after a node is removed.
#include "tracks/TrackModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vantor {
namespace {

TEST(NodeList, RecordsStayInPlaceWhileTheirOrderChanges) {
    NodeList nodes;
    std::vector<CameraNode*> records;
    for (int k = 0; k < 10000; ++k) { // many slabs
        CameraNode& n = nodes.append();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&n) % 16, 0u) << k;
        EXPECT_EQ(n.time, 5.0f);
        EXPECT_EQ(n.speed, 1.0f);
        n.number = k;
        records.push_back(&n);
    }
    ASSERT_EQ(nodes.size(), records.size());
    for (std::size_t k = 0; k < records.size(); ++k) {
        ASSERT_EQ(nodes[k], records[k]);
        ASSERT_EQ(nodes[k]->number, static_cast<std::int32_t>(k));
    }

    nodes.swap(0, 9999);
    EXPECT_EQ(nodes[0], records[9999]);
    EXPECT_EQ(nodes[9999], records[0]);
    EXPECT_EQ(records[0]->number, 0);

    // A removed node's record serves the next node, with a new node's values.
    nodes.erase(1);
    EXPECT_EQ(nodes.size(), 9999u);
    EXPECT_EQ(nodes[1], records[2]);
    records[1]->number = 77;
    records[1]->time = 0.5f;
    CameraNode& reused = nodes.append();
    EXPECT_EQ(&reused, records[1]);
    EXPECT_EQ(reused.number, 0);
    EXPECT_EQ(reused.time, 5.0f);
    EXPECT_EQ(nodes[nodes.size() - 1], &reused);
}

} // namespace
} // namespace vantor
