#pragma once
// Names for the temporary file a replacement is written to first. It lies in the target's folder,
// so that a rename can put it in the target's place, and its name is short whatever the length of
// the target's own name. Each call gives another name; the caller creates the file exclusively
// and asks again when the name is taken.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace vantor {

inline std::string TemporaryNameBeside(std::string_view target) {
    static std::atomic<std::uint64_t> calls{0};
    // Clock and call count, mixed (splitmix64): names differ between calls and processes.
    std::uint64_t x =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) +
        calls.fetch_add(1) * 0x9E3779B97F4A7C15u;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    x ^= x >> 31;
    char name[32];
    std::snprintf(name, sizeof name, ".vantor-%016llx.tmp", static_cast<unsigned long long>(x));
    const std::size_t separator = target.find_last_of("/\\");
    const std::size_t folderLength = separator == std::string_view::npos ? 0 : separator + 1;
    return std::string(target.substr(0, folderLength)) + name;
}

// Whether name is one TemporaryNameBeside gives: a file a replacement left behind when the
// process ended between writing it and renaming it.
inline bool IsTemporaryName(std::string_view name) {
    constexpr std::string_view prefix = ".vantor-", suffix = ".tmp";
    return name.size() == prefix.size() + 16 + suffix.size() && name.starts_with(prefix) &&
           name.ends_with(suffix);
}

// How many taken names a replacement tries before it gives up.
inline constexpr int kTemporaryNameAttempts = 16;

} // namespace vantor
