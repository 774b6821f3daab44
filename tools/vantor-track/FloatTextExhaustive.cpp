// Every 32-bit pattern through WriteFloat and std::to_chars(float), on all cores; prints the
// patterns whose texts differ (at most 20) and their count. Run it after changing FloatText.cpp:
//   cmake --build --preset native --target vantor_float_text_exhaustive
//   build/native/tools/vantor-track/vantor_float_text_exhaustive
#include "FloatText.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

// Each of the 2^32 float bit patterns is tested, which includes both zeros, both infinities and
// every NaN payload; the program exits with status 1 when any text differs, so a script can check
// the result.
int main() {
    constexpr std::uint64_t kPatterns = std::uint64_t{1} << 32;
    // 2^20 patterns per chunk gives 4096 chunks. kPatterns is a multiple of kChunk, so a claimed
    // chunk never runs past the last pattern.
    constexpr std::uint64_t kChunk = std::uint64_t{1} << 20;
    std::atomic<std::uint64_t> next{0}, differences{0};
    std::mutex print;
    const auto work = [&] {
        // fetch_add hands each chunk to exactly one thread. Once the counter passes kPatterns it
        // overshoots by at most one chunk per thread, far from wrapping a 64-bit value.
        for (std::uint64_t begin; (begin = next.fetch_add(kChunk)) < kPatterns;) {
            for (std::uint64_t bits = begin; bits < begin + kChunk; ++bits) {
                const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
                // 32 characters hold any shortest float text, which is at most 15. text gets the
                // full kFloatTextCapacity because WriteFloat may use all of it as scratch.
                char expected[32], text[vantor::tool::kFloatTextCapacity];
                const char* expectedEnd = std::to_chars(expected, expected + 32, value).ptr;
                const char* end = vantor::tool::WriteFloat(text, value);
                const auto size = static_cast<std::size_t>(expectedEnd - expected);
                if (static_cast<std::size_t>(end - text) == size &&
                    std::memcmp(text, expected, size) == 0)
                    continue;
                // fetch_add returns the count before this difference, so only the first 20 are
                // printed while every one is counted. The lock keeps printed lines from
                // interleaving.
                if (differences.fetch_add(1) < 20) {
                    const std::lock_guard lock(print);
                    std::printf("0x%08X: \"%.*s\" for \"%.*s\"\n", static_cast<unsigned>(bits),
                                static_cast<int>(end - text), text, static_cast<int>(size),
                                expected);
                }
            }
        }
    };
    // hardware_concurrency may report 0, so at least one thread runs.
    std::vector<std::thread> threads(std::max(1u, std::thread::hardware_concurrency()));
    for (std::thread& t : threads)
        t = std::thread(work);
    for (std::thread& t : threads)
        t.join();
    std::printf("%llu of %llu patterns differ\n",
                static_cast<unsigned long long>(differences.load()),
                static_cast<unsigned long long>(kPatterns));
    return differences.load() == 0 ? 0 : 1;
}
