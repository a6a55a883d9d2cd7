#include "engine/files.h"

#include "engine/log.h"
#include "temp_data_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using eng::Files;

class FilesTest : public TempDataRoot {};

TEST_F(FilesTest, RelativeNamesLandUnderTheRootAndCannotClimbOut) {
  EXPECT_EQ(Files::DataRoot(), root_);
  EXPECT_EQ(Files::Resolve("SaveData/Player.save"), root_ + "/SaveData/Player.save");
  EXPECT_EQ(Files::Resolve("a/../b.txt"), root_ + "/b.txt");
  EXPECT_EQ(Files::Resolve("./c"), root_ + "/c");
  EXPECT_EQ(Files::Resolve("."), root_);
  EXPECT_EQ(Files::Resolve("Replay/"), root_ + "/Replay");
  EXPECT_EQ(Files::Resolve("/tmp/x/../y"), "/tmp/y");

  eng::LogCapture cap;
  for (const char* bad : {"", "..", "../x", "a/../../x", "Replay/../../../etc/passwd"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Files::Resolve(bad), "");
    EXPECT_FALSE(Files::WriteText(bad, "x"));
    EXPECT_FALSE(Files::ReadText(bad).has_value());
  }
  EXPECT_FALSE(fs::exists(fs::path(root_).parent_path() / "x"));
}

TEST_F(FilesTest, WholeFileRoundTripCreatesFoldersAndReplaces) {
  std::vector<std::uint8_t> bytes = {0x00, 0xE9, 0xFF, 0x10, 0x00};
  ASSERT_TRUE(Files::WriteBytes("Replay/deep/OVQVN_01.rep", bytes));
  EXPECT_TRUE(Files::DirectoryExists("Replay/deep"));
  EXPECT_TRUE(Files::FileExists("Replay/deep/OVQVN_01.rep"));
  EXPECT_FALSE(Files::FileExists("Replay/deep"));
  EXPECT_EQ(Files::ReadBytes(Path("Replay/deep/OVQVN_01.rep")), bytes);

  ASSERT_TRUE(Files::WriteText("Replay/deep/OVQVN_01.rep", "short"));
  EXPECT_EQ(Files::ReadText("Replay/deep/OVQVN_01.rep"), "short");
  ASSERT_TRUE(Files::WriteText("empty.txt", ""));
  EXPECT_EQ(Files::ReadBytes("empty.txt"), std::vector<std::uint8_t>{});
  EXPECT_FALSE(Files::ReadBytes("missing.txt").has_value());
  EXPECT_FALSE(fs::exists(Path("Replay/deep/OVQVN_01.rep.tmp")));
}

TEST_F(FilesTest, FailedWriteKeepsTheOldCopyAndSaysWhy) {
  ASSERT_TRUE(Files::WriteText("save.bin", "old contents"));
  // A folder squatting on the temporary name makes the write fail before
  // anything touches the real file.
  fs::create_directories(Path("save.bin.tmp"));
  eng::LogCapture cap;
  std::string error;
  EXPECT_FALSE(Files::WriteText("save.bin", "new", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(cap.Count(eng::LogLevel::Error), 1);
  EXPECT_EQ(Files::ReadText("save.bin"), "old contents");
}

TEST_F(FilesTest, LeftoverTempFromACrashIsHarmless) {
  ASSERT_TRUE(Files::WriteText("Player.save", "whole old copy"));
  { std::ofstream(Path("Player.save.tmp")) << "half a new co"; }
  EXPECT_EQ(Files::ReadText("Player.save"), "whole old copy");
  EXPECT_EQ(Files::List(".", "*.save"), std::vector<std::string>{"Player.save"});
  ASSERT_TRUE(Files::WriteText("Player.save", "new copy"));
  EXPECT_EQ(Files::ReadText("Player.save"), "new copy");
  EXPECT_FALSE(fs::exists(Path("Player.save.tmp")));
}

TEST_F(FilesTest, ListingMatchesWildcardsSortedFilesOnly) {
  for (const char* n : {"OVQVN_10.rep", "OVQVN_02.rep", "OVQVN_1.rep", "notes.txt", "b.rep.tmp"})
    ASSERT_TRUE(Files::WriteText(std::string("Replay/") + n, "x"));
  fs::create_directories(Path("Replay/folder.rep"));
  EXPECT_EQ(Files::List("Replay", "*.rep"),
            (std::vector<std::string>{"OVQVN_02.rep", "OVQVN_1.rep", "OVQVN_10.rep"}));
  EXPECT_EQ(Files::List(Path("Replay"), "OVQVN_??.rep"),
            (std::vector<std::string>{"OVQVN_02.rep", "OVQVN_10.rep"}));
  EXPECT_EQ(Files::List("Replay").size(), 5u);
  EXPECT_TRUE(Files::List("NoSuchFolder", "*").empty());
}

TEST(FilesWildcard, Table) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"a.rep", "*.rep", true},      {"a.rep.tmp", "*.rep", false}, {".rep", "*.rep", true},
      {"abc", "a?c", true},          {"ac", "a?c", false},          {"abc", "*", true},
      {"", "*", true},               {"", "?", false},              {"aXbXc", "a*b*c", true},
      {"aXbX", "a*b*c", false},      {"abab.rep", "*ab.rep", true}, {"A.REP", "*.rep", false},
      {"x", "", false},              {"", "", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Files::MatchWildcard(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

}  // namespace
