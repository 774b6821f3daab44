#pragma once
// Growable storage taken straight from the system's page allocator. It can grow while other
// threads are held, when one of them may own the heap's lock.
#include <cstddef>
#include <type_traits>

namespace vantor::hook {

class PageBuffer {
public:
    PageBuffer() = default;
    ~PageBuffer();
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;

    // Room for at least `bytes`, the contents kept; false when no memory can be had.
    bool reserve(std::size_t bytes);
    void* data() const { return data_; }
    std::size_t capacity() const { return capacity_; }

private:
    void* data_ = nullptr;
    std::size_t capacity_ = 0;
};

template <class T> class PageArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    bool push(const T& value) {
        const std::size_t need = (size_ + 1) * sizeof(T);
        if (need > pages_.capacity() && !pages_.reserve(2 * need))
            return false;
        static_cast<T*>(pages_.data())[size_++] = value;
        return true;
    }
    void clear() { size_ = 0; }
    std::size_t size() const { return size_; }
    T* begin() const { return static_cast<T*>(pages_.data()); }
    T* end() const { return begin() + size_; }
    T& operator[](std::size_t i) const { return begin()[i]; }

private:
    PageBuffer pages_;
    std::size_t size_ = 0;
};

} // namespace vantor::hook
