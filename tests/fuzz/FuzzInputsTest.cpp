// The committed inputs of the fuzz targets, replayed through the same checks in this build: the
// seed corpus of real files, and the inputs that once crashed a reader or broke a property.
#include "fuzz/FuzzChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vantor::fuzz {
namespace {

namespace fs = std::filesystem;

struct Target {
    const char* name; // the folder of its inputs
    std::string (*check)(std::string_view);
};

const Target kTargets[] = {
    {"settings", CheckSettingsText},
    {"track-file", CheckTrackFile},
    {"track-json", CheckTrackJson},
};

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const fs::directory_entry& e : fs::directory_iterator(folder))
            if (e.is_regular_file())
                files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzInputs : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzInputs, EveryCommittedInputKeepsEveryProperty) {
    const fs::path root = fs::path(VANTOR_SOURCE_DIR) / "fuzz";
    std::vector<fs::path> inputs = FilesIn(root / "corpus" / GetParam().name);
    ASSERT_FALSE(inputs.empty()) << "no seed inputs for " << GetParam().name;
    for (const fs::path& file : FilesIn(root / "regressions" / GetParam().name))
        inputs.push_back(file);
    for (const fs::path& file : inputs)
        EXPECT_EQ(GetParam().check(Contents(file)), "") << file;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace vantor::fuzz
