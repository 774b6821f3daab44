#include "capture/PngScratch.h"

#include <cstring>
#include <new>

namespace vantor {

namespace {

// The encoder's allocations come, one after another, out of the reserved memory; nothing is
// given back until the next picture starts again at the beginning.
struct Arena {
    std::uint8_t* base = nullptr;
    std::size_t size = 0, used = 0;
};
thread_local Arena* current = nullptr;

constexpr std::size_t kAlign = 16;

void* ArenaAllocate(std::size_t bytes) {
    Arena* a = current;
    if (!a)
        return nullptr;
    const std::size_t at = (a->used + kAlign - 1) / kAlign * kAlign;
    if (at > a->size || bytes > a->size - at)
        return nullptr;
    a->used = at + bytes;
    return a->base + at;
}

constexpr std::size_t kStoredBlock = 65535;

// The stored bytes' zlib stream: header, stored blocks of at most 65535 bytes, Adler-32.
std::size_t ZlibStoredSize(std::size_t length) {
    const std::size_t blocks = length == 0 ? 1 : (length + kStoredBlock - 1) / kStoredBlock;
    return 2 + blocks * 5 + length + 4;
}

unsigned char* ZlibStored(const unsigned char* data, int length, int* outLength, int) {
    const std::size_t n = static_cast<std::size_t>(length);
    auto* out = static_cast<unsigned char*>(ArenaAllocate(ZlibStoredSize(n)));
    if (!out)
        return nullptr;
    unsigned char* at = out;
    *at++ = 0x78; // deflate, 32 KiB window
    *at++ = 0x01; // no preset dictionary, fastest; (0x78 * 256 + 0x01) % 31 == 0
    std::size_t done = 0;
    do {
        const std::size_t part = n - done < kStoredBlock ? n - done : kStoredBlock;
        *at++ = done + part == n ? 1 : 0; // the last block's flag, stored
        *at++ = static_cast<unsigned char>(part & 0xFF);
        *at++ = static_cast<unsigned char>(part >> 8);
        *at++ = static_cast<unsigned char>(~part & 0xFF);
        *at++ = static_cast<unsigned char>((~part >> 8) & 0xFF);
        std::memcpy(at, data + done, part);
        at += part;
        done += part;
    } while (done < n);
    std::uint32_t a = 1, b = 0;
    for (std::size_t k = 0; k < n;) {
        // 5552 bytes is the most that keeps the sums below 2^32 between reductions.
        const std::size_t end = n - k < 5552 ? n : k + 5552;
        for (; k < end; ++k) {
            a += data[k];
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    for (const std::uint32_t v : {b >> 8, b, a >> 8, a})
        *at++ = static_cast<unsigned char>(v & 0xFF);
    *outLength = static_cast<int>(at - out);
    return out;
}

} // namespace

} // namespace vantor

#define STBIW_MALLOC(size) ::vantor::ArenaAllocate(size)
// Only stb's own compressor grows a buffer, and ZlibStored takes its place.
#define STBIW_REALLOC_SIZED(p, oldSize, newSize) nullptr
#define STBIW_FREE(p) ((void)(p))
#define STBIW_ZLIB_COMPRESS ::vantor::ZlibStored
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace vantor {

std::size_t PngScratch::BytesFor(int width, int height) {
    // Within 1 GiB of pictures, so no size below overflows a 32-bit size_t.
    if (width <= 0 || height <= 0 ||
        (3 * static_cast<std::uint64_t>(width) + 1) * static_cast<std::uint64_t>(height) >
            (std::uint64_t{1} << 30))
        return 0;
    const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    const std::size_t filtered = (3 * w + 1) * h;
    // The filtered rows, one row's buffer, the zlib stream and the file around it, each aligned.
    return filtered + 3 * w + ZlibStoredSize(filtered) + (8 + 12 + 13 + 12 + 12) +
           ZlibStoredSize(filtered) + 4 * kAlign;
}

bool PngScratch::reserve(int width, int height) {
    if (memory_ && width == width_ && height == height_)
        return true;
    const std::size_t bytes = BytesFor(width, height);
    memory_.reset();
    width_ = height_ = 0;
    if (bytes == 0)
        return false;
    memory_.reset(new (std::nothrow) std::uint8_t[bytes]);
    if (!memory_)
        return false;
    size_ = bytes;
    width_ = width;
    height_ = height;
    return true;
}

std::span<const std::uint8_t> PngScratch::encode(const std::uint8_t* rgb, int stride, int width,
                                                 int height) {
    if (!memory_ || width != width_ || height != height_)
        return {};
    Arena arena{memory_.get(), size_, 0};
    current = &arena;
    stbi_write_force_png_filter = 0; // stored bytes gain nothing from a filter
    int length = 0;
    unsigned char* png = stbi_write_png_to_mem(rgb, stride, width, height, 3, &length);
    current = nullptr;
    if (!png)
        return {};
    return {png, static_cast<std::size_t>(length)};
}

} // namespace vantor
