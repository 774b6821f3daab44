#include "tracks/NodeList.h"

#include <algorithm>
#include <new>
#include <type_traits>
#include <utility>

namespace vantor {

namespace {

// Slabs double from a few nodes, so a short track keeps little spare room, up to 320 KiB.
constexpr std::size_t kFirstSlabNodes = 8;
constexpr std::size_t kLargestSlabNodes = 4096;

// Records are reused and freed with their slab without running a destructor.
static_assert(std::is_trivially_destructible_v<CameraNode>);

// Asked for explicitly: the 32-bit Windows heap only promises 8-byte alignment.
constexpr std::align_val_t kNodeAlignment{alignof(CameraNode)};

} // namespace

void NodeList::SlabDeleter::operator()(CameraNode* slab) const {
    ::operator delete(slab, kNodeAlignment);
}

CameraNode* NodeList::takeRecord() {
    if (!spare_.empty()) {
        CameraNode* record = spare_.back();
        spare_.pop_back();
        return record;
    }
    ensureFreeRecord();
    return slabs_.back().get() + lastSlabUsed_++;
}

void NodeList::ensureFreeRecord() {
    if (lastSlabUsed_ < lastSlabSize_)
        return;
    const std::size_t nodes =
        slabs_.empty() ? kFirstSlabNodes : std::min(2 * lastSlabSize_, kLargestSlabNodes);
    slabs_.reserve(slabs_.size() + 1);
    slabs_.emplace_back(
        static_cast<CameraNode*>(::operator new(nodes * sizeof(CameraNode), kNodeAlignment)));
    lastSlabSize_ = nodes;
    lastSlabUsed_ = 0;
}

void NodeList::reserveMore(std::size_t more) {
    const std::size_t needed = order_.size() + more;
    if (needed > order_.capacity())
        order_.reserve(std::max(needed, 2 * order_.capacity()));
}

void NodeList::erase(std::size_t k) {
    spare_.push_back(order_[k]);
    order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(k));
}

void NodeList::swap(std::size_t a, std::size_t b) {
    std::swap(order_[a], order_[b]);
}

} // namespace vantor
