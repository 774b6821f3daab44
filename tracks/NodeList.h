#pragma once
// The nodes of one track in playback order. Each node is a record of its own whose address stays
// the same while it is in the list: reordering moves references, not records. Records come from
// slabs the list owns, so a long track costs a few allocations instead of one per node.
#include "tracks/CameraNode.h"

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace vantor {

class NodeList {
public:
    using const_iterator = std::vector<CameraNode*>::const_iterator;

    NodeList() = default;
    NodeList(NodeList&&) noexcept = default;
    NodeList& operator=(NodeList&&) noexcept = default;
    ~NodeList() = default;

    std::size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    CameraNode* operator[](std::size_t k) const { return order_[k]; }
    const_iterator begin() const { return order_.begin(); }
    const_iterator end() const { return order_.end(); }

    // A new node at the end, with a node's initial values.
    CameraNode& append() {
        CameraNode* record = spare_.empty() && lastSlabUsed_ < lastSlabSize_
                                 ? slabs_.back().get() + lastSlabUsed_++
                                 : takeRecord();
        order_.push_back(record); // should this throw, the record stays unused in its slab
        return *new (record) CameraNode();
    }
    // Room for this many nodes in the order (records are still taken slab by slab).
    void reserve(std::size_t nodes) { order_.reserve(nodes); }
    // The record goes back to the list for a later node; nodes after it move up one place.
    void erase(std::size_t k);
    void swap(std::size_t a, std::size_t b);

private:
    struct SlabDeleter {
        void operator()(CameraNode* slab) const;
    };
    using Slab = std::unique_ptr<CameraNode, SlabDeleter>;

    CameraNode* takeRecord();

    std::vector<CameraNode*> order_;
    std::vector<CameraNode*> spare_; // records of erased nodes, used again first
    std::vector<Slab> slabs_;
    std::size_t lastSlabUsed_ = 0; // records handed out from the last slab
    std::size_t lastSlabSize_ = 0;
};

} // namespace vantor
