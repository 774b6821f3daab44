#pragma once
// A fixed ring that hands plain values from one thread to another without either waiting: one
// producer (the window thread) pushes, one consumer (the rendering thread) pops. Nothing is
// allocated; a push that finds it full fails, and the caller decides what that means.
#include <array>
#include <atomic>
#include <cstdint>

namespace vantor {

template <class T, std::uint32_t Capacity> class HandOffRing {
    static_assert(Capacity > 0 && (Capacity & (Capacity - 1)) == 0, "a power of two");

public:
    static constexpr std::uint32_t kCapacity = Capacity;

    // Producer.
    bool push(const T& value) {
        const std::uint32_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) == Capacity)
            return false;
        slots_[head % Capacity] = value;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    // Consumer.
    bool pop(T& value) {
        const std::uint32_t tail = tail_.load(std::memory_order_relaxed);
        if (head_.load(std::memory_order_acquire) == tail)
            return false;
        value = slots_[tail % Capacity];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Exact on either side for what that side has done; the other may have moved on since.
    std::uint32_t size() const {
        return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire);
    }

private:
    std::array<T, Capacity> slots_{};
    std::atomic<std::uint32_t> head_{0}; // written by the producer only
    std::atomic<std::uint32_t> tail_{0}; // written by the consumer only
};

} // namespace vantor
