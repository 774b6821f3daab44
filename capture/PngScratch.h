#pragma once
// PNG pictures of one size, encoded into memory reserved once for that size: a capture writes a
// picture every frame, and no frame may allocate. The pixels are stored, not compressed (no
// filter, deflate's stored blocks): the memory an encoding needs is then known exactly before
// it starts, so it never runs out halfway inside the game, and a picture costs a copy and two
// checksums instead of a compression.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace vantor {

class PngScratch {
public:
    // Makes room for pictures of width x height (RGB); false when memory runs out. Allocates
    // only when the size is new.
    bool reserve(int width, int height);
    // The PNG file of an RGB picture of the reserved size, rows `stride` bytes apart; valid
    // until the next encode. Empty for another size.
    std::span<const std::uint8_t> encode(const std::uint8_t* rgb, int stride, int width,
                                         int height);

    // The bytes reserve takes for a picture size (0 when beyond 32-bit sizes).
    static std::size_t BytesFor(int width, int height);

private:
    std::unique_ptr<std::uint8_t[]> memory_;
    std::size_t size_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace vantor
