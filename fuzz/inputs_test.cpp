// A fuzz target as an ordinary test: every file of its seed folder and of its
// regression folder goes once through LLVMFuzzerTestOneInput, as the fuzzer's first
// pass over its corpus does, so a check that the target aborts on fails the suite too.
//
//   <target>_inputs --seeds=DIR [--regressions=DIR]
// The seed folder must hold at least one file; the regression folder may be missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::string gSeeds;
std::string gRegressions;

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        if (e.is_regular_file() && e.path().filename() != "README.md") {
            files.push_back(e.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Runs every file once; the name goes out before the input so that an abort, which
// ends the process, still says which file it was.
void RunAll(const std::vector<fs::path>& files) {
    for (const fs::path& file : files) {
        std::fprintf(stderr, "-- %s\n", file.c_str());
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        // The fuzzer hands every input in a buffer of its own size, so a read past
        // the end is seen by the sanitizers here too.
        std::vector<std::uint8_t> buffer(bytes.begin(), bytes.end());
        const int result = LLVMFuzzerTestOneInput(buffer.data(), buffer.size());
        EXPECT_EQ(result, 0) << file;
    }
}

TEST(FuzzInputs, EverySeedOnce) {
    ASSERT_FALSE(gSeeds.empty()) << "no --seeds=DIR";
    ASSERT_TRUE(fs::is_directory(gSeeds)) << gSeeds;
    const std::vector<fs::path> files = FilesIn(gSeeds);
    ASSERT_FALSE(files.empty()) << "no seed in " << gSeeds;
    RunAll(files);
}

TEST(FuzzInputs, EveryRegressionOnce) {
    if (gRegressions.empty() || !fs::is_directory(gRegressions)) {
        GTEST_SKIP() << "no regression folder";
    }
    RunAll(FilesIn(gRegressions));
}

}  // namespace

int main(int argc, char** argv) {
    // No setlocale: the targets run in the C locale, as under the fuzzer (some compare
    // with strtod).
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--seeds=")) {
            gSeeds = arg.substr(8);
        } else if (arg.starts_with("--regressions=")) {
            gRegressions = arg.substr(14);
        } else {
            std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
