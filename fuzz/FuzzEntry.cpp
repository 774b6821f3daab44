// One libFuzzer target: the check that VANTOR_FUZZ_CHECK names, where a broken property is a
// crash that libFuzzer keeps the input of.
#include "fuzz/FuzzChecks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string broken =
        vantor::fuzz::VANTOR_FUZZ_CHECK({reinterpret_cast<const char*>(data), size});
    if (!broken.empty()) {
        std::fprintf(stderr, "broken: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
