#pragma once
// A value shared between the window thread and the rendering thread. Each is a single byte or
// 32-bit word and no group of them needs to be seen as a unit, so relaxed atomic loads and
// stores (plain moves on x86) are all the ordering needed.
#include <atomic>

namespace vantor {

template <class T> class Shared {
public:
    constexpr Shared(T v = T{}) noexcept : value_(v) {}
    Shared(const Shared& o) noexcept : value_(o.load()) {}
    Shared& operator=(const Shared& o) noexcept {
        store(o.load());
        return *this;
    }
    Shared& operator=(T v) noexcept {
        store(v);
        return *this;
    }
    operator T() const noexcept { return load(); }
    T load() const noexcept { return value_.load(std::memory_order_relaxed); }
    void store(T v) noexcept { value_.store(v, std::memory_order_relaxed); }

private:
    std::atomic<T> value_;
};

} // namespace vantor
