#pragma once
// Holds every other thread of the process suspended for as long as it lives, so code can be
// rewritten under them, and lets their instruction pointers be moved meanwhile.
//
// The thread list is taken again after each round of suspending until it shows no thread that
// is not held yet: a thread started while the first list was being worked through is held too.
// When a thread cannot be opened (other than because it has ended), suspended or its context
// read, every thread is let go again and status() says so. Nothing here uses the heap once the
// first thread is stopped, since a stopped thread may own the heap's lock.
#include "hook/Hook.h"
#include "hook/win32/PageArray.h"

#include <cstdint>

namespace vantor::hook {

// Lists the ids of the process's threads other than the caller's into `ids` (cleared first).
// False when the list cannot be had.
using ListThreadsFn = bool (*)(PageArray<std::uint32_t>& ids);
bool ListOtherThreads(PageArray<std::uint32_t>& ids);

class ThreadFreezer {
public:
    explicit ThreadFreezer(ListThreadsFn list = &ListOtherThreads);
    ~ThreadFreezer();
    ThreadFreezer(const ThreadFreezer&) = delete;
    ThreadFreezer& operator=(const ThreadFreezer&) = delete;

    // Ok when every other thread is held; otherwise none is.
    HookStatus status() const { return status_; }
    std::size_t count() const { return threads_.size(); }
    std::uint32_t instructionPointer(std::size_t i) const { return threads_[i].eip; }
    bool setInstructionPointer(std::size_t i, std::uint32_t eip);

private:
    struct Held {
        std::uint32_t id;
        void* handle;
        std::uint32_t eip; // as read when the thread was stopped
    };
    HookStatus freeze(ListThreadsFn list);
    bool holds(std::uint32_t id) const;
    void thaw();

    PageArray<Held> threads_;
    HookStatus status_ = HookStatus::Ok;
};

} // namespace vantor::hook
