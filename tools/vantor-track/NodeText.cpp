#include "NodeText.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace vantor::tool {

void WriteSlicesInOrder(std::size_t slices, std::size_t sliceRoom, TextOutput& out,
                        const std::function<char*(char*, std::size_t)>& formatSlice) {
    struct Slot {
        std::unique_ptr<char[]> text;
        std::size_t size = 0;
        std::size_t slice = SIZE_MAX; // the slice whose text it holds
    };
    // Two slices in flight per core, up to four cores: more brings little and costs memory.
    const std::size_t cores = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    const std::size_t workerCount = std::min(cores, slices);
    std::vector<Slot> slots(std::max<std::size_t>(2 * workerCount, 1));
    for (Slot& slot : slots)
        slot.text.reset(new char[sliceRoom]);

    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0;    // the next slice a worker takes
    std::size_t written = 0; // slices appended to out; slice k's slot is free once k is written
    const auto work = [&] {
        for (;;) {
            std::unique_lock lock(mutex);
            if (next == slices)
                return;
            const std::size_t slice = next++;
            changed.wait(lock, [&] { return slice < written + slots.size(); });
            lock.unlock();
            Slot& slot = slots[slice % slots.size()];
            const std::size_t size =
                static_cast<std::size_t>(formatSlice(slot.text.get(), slice) - slot.text.get());
            lock.lock();
            slot.size = size;
            slot.slice = slice;
            changed.notify_all();
        }
    };
    std::vector<std::thread> workers;
    if (workerCount > 1) {
        try {
            for (std::size_t k = 0; k < workerCount; ++k)
                workers.emplace_back(work);
        } catch (const std::system_error&) { // fewer share the slices; with none, this one formats
        }
    }
    for (std::size_t slice = 0; slice < slices; ++slice) {
        Slot& slot = slots[slice % slots.size()];
        if (workers.empty()) {
            slot.size =
                static_cast<std::size_t>(formatSlice(slot.text.get(), slice) - slot.text.get());
        } else {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return slot.slice == slice; });
        }
        out.append(std::string_view(slot.text.get(), slot.size));
        const std::lock_guard lock(mutex);
        ++written;
        changed.notify_all();
    }
    for (std::thread& worker : workers)
        worker.join();
}

} // namespace vantor::tool
