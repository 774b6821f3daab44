#pragma once
// One message of the host window, as the portable code sees it.
#include <cstdint>

namespace vantor {

struct WindowMessage {
    void* window = nullptr;
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

} // namespace vantor
