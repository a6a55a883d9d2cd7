/*
 * Drives eng::Files against a temporary data root and checks how it resolves names, writes, reads,
 * lists and claims the folder. Tests write through Files, then look at the outcome both through
 * Files and straight on the disk, so a stray temporary or a file outside the root shows up.
 * Several of them rest on how temporaries are named: the final name followed by .tmp, or by two
 * numbers and .tmp. ClaimDataRoot takes the lock file and clears such leftovers. The wildcard
 * table at the end calls the matcher alone and needs no folder.
 */
#include "engine/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "temp_data_root.h"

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
  // An absolute path is tidied but not placed under the root, so the climbing rule below concerns
  // relative names.
  EXPECT_EQ(Files::Resolve("/tmp/x/../y"), "/tmp/y");

  eng::LogCapture cap;
  // What counts is where the path ends up: a/../b.txt stays inside, while a/../../x enters a,
  // returns to the root and then steps above it, which gives the empty string.
  for (const char* bad : {"", "..", "../x", "a/../../x", "Replay/../../../etc/passwd"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Files::Resolve(bad), "");
    EXPECT_FALSE(Files::WriteText(bad, "x"));
    EXPECT_FALSE(Files::ReadText(bad).has_value());
  }
  // Both ../x and a/../../x would have landed here, beside the root, so the disk is checked as
  // well as the return values.
  EXPECT_FALSE(fs::exists(fs::path(root_).parent_path() / "x"));
}

TEST_F(FilesTest, WholeFileRoundTripCreatesFoldersAndReplaces) {
  // Zero bytes at both ends and values above 0x7F would expose any handling of the data as a
  // terminated string.
  std::vector<std::uint8_t> bytes = {0x00, 0xE9, 0xFF, 0x10, 0x00};
  ASSERT_TRUE(Files::WriteBytes("Replay/deep/OVQVN_01.rep", bytes));
  EXPECT_TRUE(Files::DirectoryExists("Replay/deep"));
  EXPECT_TRUE(Files::FileExists("Replay/deep/OVQVN_01.rep"));
  EXPECT_FALSE(Files::FileExists("Replay/deep"));
  // Path gives the absolute form, which has to reach the same file as the relative name.
  EXPECT_EQ(Files::ReadBytes(Path("Replay/deep/OVQVN_01.rep")), bytes);

  ASSERT_TRUE(Files::WriteText("Replay/deep/OVQVN_01.rep", "short"));
  EXPECT_EQ(Files::ReadText("Replay/deep/OVQVN_01.rep"), "short");
  ASSERT_TRUE(Files::WriteText("empty.txt", ""));
  // An empty file gives a present but empty vector, a missing one gives no value, so callers can
  // tell the two apart.
  EXPECT_EQ(Files::ReadBytes("empty.txt"), std::vector<std::uint8_t>{});
  EXPECT_FALSE(Files::ReadBytes("missing.txt").has_value());
  EXPECT_FALSE(fs::exists(Path("Replay/deep/OVQVN_01.rep.tmp")));
}

TEST_F(FilesTest, FailedWriteKeepsTheOldCopyAndSaysWhy) {
  ASSERT_TRUE(Files::WriteText("save.bin", "old contents"));
  eng::LogCapture cap;
  std::string error;
  {
    // The inner scope limits the forced failure to this one write.
    WritesFail full;
    EXPECT_FALSE(Files::WriteText("save.bin", "new", &error));
  }
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(cap.Count(eng::LogLevel::Error), 1);
  EXPECT_EQ(Files::ReadText("save.bin"), "old contents");
  // The half-written temporary went with the failure.
  EXPECT_EQ(Files::List("."), std::vector<std::string>{"save.bin"});
}

TEST_F(FilesTest, LeftoverTempFromACrashIsHarmlessAndGoesAtTheNextClaim) {
  ASSERT_TRUE(Files::WriteText("Player.save", "whole old copy"));
  { std::ofstream(Path("Player.save.tmp")) << "half a new co"; }
  { std::ofstream(Path("Player.save.4242-7.tmp")) << "half another"; }
  EXPECT_EQ(Files::ReadText("Player.save"), "whole old copy");
  // The pattern has to match up to the end of the name, so both .tmp leftovers fall outside
  // *.save.
  EXPECT_EQ(Files::List(".", "*.save"), std::vector<std::string>{"Player.save"});
  ASSERT_TRUE(Files::WriteText("Player.save", "new copy"));
  EXPECT_EQ(Files::ReadText("Player.save"), "new copy");
  ASSERT_TRUE(Files::ClaimDataRoot());
  // The claim leaves its own lock file in the folder, and the sorted list puts it first.
  EXPECT_EQ(Files::List("."), (std::vector<std::string>{std::string(Files::kLockFileName), "Player.save"}));
}

TEST_F(FilesTest, TwoWritersOfOneFileNeverPublishAMix) {
  // Each writer's copy is one byte repeated; a reader must only ever see one
  // writer's whole copy.
  constexpr std::size_t kSize = 256 * 1024;
  constexpr int kWrites = 40;
  // The file must exist before the reader starts, or an early read would find nothing and be
  // counted as a mix.
  ASSERT_TRUE(Files::WriteBytes("SaveData/Player.save", std::vector<std::uint8_t>(kSize, 'A')));
  std::atomic<bool> done{false};
  std::atomic<int> failures{0}, mixes{0};
  auto writer = [&](std::uint8_t fill) {
    const std::vector<std::uint8_t> bytes(kSize, fill);
    for (int i = 0; i < kWrites; ++i)
      if (!Files::WriteBytes("SaveData/Player.save", bytes)) ++failures;
  };
  std::thread reader([&] {
    while (!done) {
      auto got = Files::ReadBytes("SaveData/Player.save");
      // The size test comes before front(), which must not be called on an empty vector.
      if (!got || got->size() != kSize || std::count(got->begin(), got->end(), got->front()) != std::ptrdiff_t(kSize))
        ++mixes;
    }
  });
  std::thread a(writer, 'A'), b(writer, 'B');
  a.join();
  b.join();
  // Set only after both writers have finished, so reads overlap all their writes; without it the
  // reader's join would never return.
  done = true;
  reader.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(mixes.load(), 0);
  EXPECT_EQ(Files::List("SaveData"), std::vector<std::string>{"Player.save"});
}

TEST_F(FilesTest, ClaimRemovesOnlyOurTemporariesInTheRootAndItsFolders) {
  const std::vector<std::string> ours = {"PlayerPrefs.json.tmp", "PlayerPrefs.json.31-2.tmp",
                                         "SaveData/Player.save.tmp", "SaveData/Player.save.9000-15.tmp",
                                         "Replay/OVQVN_03.rep.77-1.tmp"};
  // Near misses: without .tmp, notes.tmp and Replay/x.tmp leave a name with no extension, and the
  // file in Replay/old has the right form but lies one folder too deep.
  const std::vector<std::string> kept = {
      "PlayerPrefs.json",         "notes.tmp",           ".tmp",         "SaveData/Player.save",
      "SaveData/Player.save.bad", "Replay/OVQVN_03.rep", "Replay/x.tmp", "Replay/old/OVQVN_01.rep.1-1.tmp"};
  for (const auto& name : ours) ASSERT_TRUE(Files::WriteText(name, "x"));
  for (const auto& name : kept) ASSERT_TRUE(Files::WriteText(name, "x"));
  ASSERT_TRUE(Files::ClaimDataRoot());
  for (const auto& name : ours) EXPECT_FALSE(fs::exists(Path(name))) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(Path(name))) << name;
}

TEST_F(FilesTest, ASecondOwnerOfTheDataRootIsRefusedAndTouchesNothing) {
  // A name that a successful claim would delete, so its survival shows that a refused claim
  // removes nothing.
  ASSERT_TRUE(Files::WriteText("Player.save.5-5.tmp", "the first copy's write in flight"));
  // Another copy of the program holds the folder.
  eng::FileLock other = eng::FileLock::TryLock(Path(std::string(Files::kLockFileName)));
  ASSERT_TRUE(other.Held());
  std::string why;
  EXPECT_FALSE(Files::ClaimDataRoot(&why));
  EXPECT_NE(why.find("held by another process"), std::string::npos) << why;
  EXPECT_TRUE(fs::exists(Path("Player.save.5-5.tmp")));
  EXPECT_FALSE(eng::FileLock::TryLock(Path(std::string(Files::kLockFileName))).Held());

  // Once it is gone the folder can be taken, and a claim holds it in turn.
  other = eng::FileLock();
  ASSERT_TRUE(Files::ClaimDataRoot());
  // Claiming again while already holding the folder succeeds, yet a separate TryLock on the same
  // file is still refused.
  EXPECT_TRUE(Files::ClaimDataRoot());
  EXPECT_FALSE(eng::FileLock::TryLock(Path(std::string(Files::kLockFileName))).Held());
  EXPECT_FALSE(fs::exists(Path("Player.save.5-5.tmp")));
}

TEST_F(FilesTest, CappedReadRefusesALargerFileBeforeReadingIt) {
  ASSERT_TRUE(Files::WriteText("p.json", std::string(100, 'x')));
  std::string why;
  // The cap is inclusive: 100 bytes pass at 100 and fail at 99. A refusal here would show as size
  // 0.
  EXPECT_EQ(Files::ReadBytesCapped("p.json", 100, &why).value_or(std::vector<std::uint8_t>{}).size(), 100u);
  EXPECT_FALSE(Files::ReadBytesCapped("p.json", 99, &why).has_value());
  EXPECT_NE(why.find("more than the 99 allowed"), std::string::npos) << why;
  EXPECT_FALSE(Files::ReadBytesCapped("missing.json", 99, &why).has_value());
}

TEST_F(FilesTest, ListingMatchesWildcardsSortedFilesOnly) {
  for (const char* n : {"OVQVN_10.rep", "OVQVN_02.rep", "OVQVN_1.rep", "notes.txt", "b.rep.tmp"})
    ASSERT_TRUE(Files::WriteText(std::string("Replay/") + n, "x"));
  fs::create_directories(Path("Replay/folder.rep"));
  // Plain character order, not numeric: after OVQVN_1 the dot sorts before the digit 0, so 1
  // precedes 10. The directory folder.rep matches the pattern but is left out.
  EXPECT_EQ(Files::List("Replay", "*.rep"), (std::vector<std::string>{"OVQVN_02.rep", "OVQVN_1.rep", "OVQVN_10.rep"}));
  // Each question mark takes exactly one character, so OVQVN_1.rep does not fit.
  EXPECT_EQ(Files::List(Path("Replay"), "OVQVN_??.rep"), (std::vector<std::string>{"OVQVN_02.rep", "OVQVN_10.rep"}));
  EXPECT_EQ(Files::List("Replay").size(), 5u);
  EXPECT_TRUE(Files::List("NoSuchFolder", "*").empty());
}

// Matching covers the whole name and respects case. The abab.rep row needs backtracking: taking
// the first ab for the pattern's ab leaves ab.rep against .rep, so the star has to grow to cover
// that first ab.
TEST(FilesWildcard, Table) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"a.rep", "*.rep", true},
      {"a.rep.tmp", "*.rep", false},
      {".rep", "*.rep", true},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"abc", "*", true},
      {"", "*", true},
      {"", "?", false},
      {"aXbXc", "a*b*c", true},
      {"aXbX", "a*b*c", false},
      {"abab.rep", "*ab.rep", true},
      {"A.REP", "*.rep", false},
      {"x", "", false},
      {"", "", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Files::MatchWildcard(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

}  // namespace
