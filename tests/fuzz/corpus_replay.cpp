// Replays every fuzz corpus as a plain test, so builds without clang keep
// the seeds and every crash input found so far passing. Each target's entry
// point is compiled under its own name (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define QV_FUZZ_TARGET(name) extern "C" int qv_fuzz_##name(const std::uint8_t* data, std::size_t size);
#include "fuzz_targets.inc"
#undef QV_FUZZ_TARGET

namespace {

namespace fs = std::filesystem;

struct Target {
  const char* name;
  int (*run)(const std::uint8_t*, std::size_t);
};

const std::vector<Target>& Targets() {
#define QV_FUZZ_TARGET(name) {#name, &qv_fuzz_##name},
  static const std::vector<Target> targets = {
#include "fuzz_targets.inc"
  };
#undef QV_FUZZ_TARGET
  return targets;
}

class FuzzCorpus : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzCorpus, EveryInputRunsClean) {
  const fs::path dir = fs::path(QV_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / GetParam().name;
  ASSERT_TRUE(fs::is_directory(dir)) << "no corpus at " << dir;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << "empty corpus at " << dir;
  for (const auto& f : files) {
    SCOPED_TRACE(f.filename().string());
    std::ifstream in(f, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A finding aborts or trips a sanitizer; a normal return is 0.
    EXPECT_EQ(GetParam().run(bytes.data(), bytes.size()), 0);
  }
  // The empty input every fuzzer tries first.
  EXPECT_EQ(GetParam().run(nullptr, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(Targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// `test_fuzz_corpus <target> <file>...` runs those files through one target
// instead (a crash input, or a file too large to keep in the corpus).
int main(int argc, char** argv) {
  if (argc >= 3 && argv[1][0] != '-') {
    for (const auto& t : Targets()) {
      if (std::string(argv[1]) != t.name) continue;
      for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        t.run(bytes.data(), bytes.size());
        std::printf("%s: %s ran clean\n", t.name, argv[i]);
      }
      return 0;
    }
    std::fprintf(stderr, "no fuzz target %s\n", argv[1]);
    return 2;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
