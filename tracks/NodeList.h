#pragma once
// The nodes of one track in playback order. Each node is a record of its own whose address stays
// the same while it is in the list: reordering moves references, not records. Records come from
// slabs the list owns, so a long track costs a few allocations instead of one per node.
#include "tracks/CameraNode.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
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
    // count new nodes at the end, in order: make(record, k) constructs node k (from 0) in its
    // fresh record. Records come a slab's free run at a time and their references go in with one
    // insertion per run, so a loaded track costs no work per node beyond making it.
    template <class Make> void appendMany(std::size_t count, Make make);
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

    // A record from the spare ones or the last slab, adding a slab when that is full.
    CameraNode* takeRecord();
    // Makes sure the last slab has a free record.
    void ensureFreeRecord();
    // Room in the order for this many more references, growing it geometrically.
    void reserveMore(std::size_t more);

    // The references to a run of consecutive records, as an input range for one insertion.
    class RunIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CameraNode*;
        using difference_type = std::ptrdiff_t;
        using pointer = CameraNode* const*;
        using reference = CameraNode*;
        RunIterator() = default;
        explicit RunIterator(CameraNode* at) : at_(at) {}
        CameraNode* operator*() const { return at_; }
        RunIterator& operator++() {
            ++at_;
            return *this;
        }
        RunIterator operator++(int) { return RunIterator(at_++); }
        bool operator==(const RunIterator&) const = default;

    private:
        CameraNode* at_ = nullptr;
    };

    std::vector<CameraNode*> order_;
    std::vector<CameraNode*> spare_; // records of erased nodes, used again first
    std::vector<Slab> slabs_;
    std::size_t lastSlabUsed_ = 0; // records handed out from the last slab
    std::size_t lastSlabSize_ = 0;
};

template <class Make> void NodeList::appendMany(std::size_t count, Make make) {
    reserveMore(count);
    for (std::size_t k = 0; k < count;) {
        ensureFreeRecord();
        CameraNode* const run = slabs_.back().get() + lastSlabUsed_;
        const std::size_t n = std::min(count - k, lastSlabSize_ - lastSlabUsed_);
        for (std::size_t i = 0; i < n; ++i)
            make(run + i, k + i);
        lastSlabUsed_ += n;
        // Room is reserved: this cannot throw.
        order_.insert(order_.end(), RunIterator(run), RunIterator(run + n));
        k += n;
    }
}

} // namespace vantor
