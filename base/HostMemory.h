#pragma once
// Plain loads and stores of host memory at the host's own addresses. In the DLL these are the
// game's pages; in native tests a fixture maps the same range (tests/support).
#include "base/HostAddresses.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vantor {

inline void* HostPtr(HostAddr a) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(a));
}

template <class T> T HostRead(HostAddr a) {
    static_assert(std::is_trivially_copyable_v<T>);
    T v;
    std::memcpy(&v, HostPtr(a), sizeof v);
    return v;
}

template <class T> void HostWrite(HostAddr a, const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(HostPtr(a), &v, sizeof v);
}

// A pointer stored in host memory is a 32-bit value in both builds.
inline HostAddr HostReadPointer(HostAddr a) {
    return HostRead<std::uint32_t>(a);
}

inline float HostFrameTime() {
    return HostRead<float>(host::kFrameTime);
}

} // namespace vantor
