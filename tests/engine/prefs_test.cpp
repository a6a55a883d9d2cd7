/*
 * Checks the engine's stored preferences by writing values through PlayerPrefs and by planting
 * files on disk, then reading both back. Reload stands in for a restart: it drops what is held in
 * memory, and the next read takes the file again. A typical test therefore sets, saves, reloads
 * and reads, or writes raw text, reloads and counts the errors logged. The state under test is
 * static, so the tests share it through PlayerPrefs itself and not through an object of their own.
 */
#include "engine/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/files.h"
#include "engine/log.h"
#include "temp_data_root.h"

namespace {

namespace fs = std::filesystem;
using eng::PlayerPrefs;

class PrefsTest : public TempDataRoot {
 protected:
  // The path that Save writes and Reload goes back to; the ".tmp" and ".bad" names checked below
  // are this path with a suffix added.
  std::string File() const { return Path("PlayerPrefs.json"); }
  void WriteRaw(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
};

TEST_F(PrefsTest, ValuesSurviveARestartOnlyAfterSave) {
  EXPECT_EQ(PlayerPrefs::GetInt("_Setting_BGM_Volume", 100), 100);
  EXPECT_FALSE(PlayerPrefs::HasKey("_Setting_DefaultPlayerName"));
  PlayerPrefs::SetInt("_Setting_BGM_Volume", 40);
  PlayerPrefs::SetString("_Setting_DefaultPlayerName", "Ráiko 雷");
  PlayerPrefs::SetString("empty", "");

  PlayerPrefs::Reload();  // quit without saving
  EXPECT_EQ(PlayerPrefs::GetInt("_Setting_BGM_Volume", 100), 100);

  // Reload threw away the three unsaved values, so they have to be set again before the save that
  // is meant to keep them.
  PlayerPrefs::SetInt("_Setting_BGM_Volume", 40);
  PlayerPrefs::SetString("_Setting_DefaultPlayerName", "Ráiko 雷");
  PlayerPrefs::SetString("empty", "");
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("_Setting_BGM_Volume", 100), 40);
  EXPECT_EQ(PlayerPrefs::GetString("_Setting_DefaultPlayerName"), "Ráiko 雷");
  EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
  // A stored empty string counts as a value: the key exists and the default "dflt" is not
  // returned.
  EXPECT_EQ(PlayerPrefs::GetString("empty", "dflt"), "");
}

TEST_F(PrefsTest, KindsReplaceEachOtherAndWrongKindReadsDefault) {
  PlayerPrefs::SetInt("k", 7);
  // A read of the wrong kind gives the caller's default and leaves the entry alone; it is the
  // later SetString that replaces the number.
  EXPECT_EQ(PlayerPrefs::GetString("k", "none"), "none");
  PlayerPrefs::SetString("k", "seven");
  EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("k"), "seven");
  PlayerPrefs::DeleteKey("k");
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
  // The two ends of the 32-bit range must come through the text file unchanged, so a reader that
  // narrows or clamps too early fails here.
  PlayerPrefs::SetInt("min", INT32_MIN);
  PlayerPrefs::SetInt("max", INT32_MAX);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
  EXPECT_EQ(PlayerPrefs::GetInt("min"), INT32_MIN);
  EXPECT_EQ(PlayerPrefs::GetInt("max"), INT32_MAX);
}

TEST_F(PrefsTest, CrashDuringWriteLeavesThePreviousValues) {
  PlayerPrefs::SetInt("_Setting_Sound_Volume", 55);
  ASSERT_TRUE(PlayerPrefs::Save());
  // The crash struck while the new copy was half written to its temp file.
  WriteRaw(File() + ".tmp", "{\"_Setting_Sound_Volume\": 1");
  PlayerPrefs::Reload();
  eng::LogCapture cap;
  // The value comes from the untouched main file. A leftover temp file is neither read nor
  // reported, hence the zero errors.
  EXPECT_EQ(PlayerPrefs::GetInt("_Setting_Sound_Volume", 100), 55);
  EXPECT_EQ(cap.Count(eng::LogLevel::Error), 0);
  // The next save replaces the file; the leftover goes when the folder is
  // next claimed at start.
  PlayerPrefs::SetInt("_Setting_Sound_Volume", 60);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("_Setting_Sound_Volume", 100), 60);
  ASSERT_TRUE(eng::Files::ClaimDataRoot());
  EXPECT_FALSE(fs::exists(File() + ".tmp"));
}

TEST_F(PrefsTest, DamagedFileIsReportedOnceKeptAsideAndReadsEmpty) {
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"truncated", "{\"_Setting_VSync\": 1, \"_Setting_Fra"},
      {"zero bytes", ""},
      {"not an object", "[1, 2, 3]"},
      {"binary junk", std::string("\x1f\x8b\x08\x00\xff\x00", 6)},
      // Well formed, but far larger than preferences ever are.
      {"over the size cap",
       "{\"_Setting_VSync\": 1, \"pad\": \"" + std::string(PlayerPrefs::kMaxFileBytes, 'x') + "\"}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the copy kept by the previous case, so that this one gets the plain ".bad" name again
    // and not a numbered one.
    fs::remove(File() + ".bad");
    WriteRaw(File(), c.text);
    PlayerPrefs::Reload();
    // The capture starts after Reload and still sees the error, because the file is read at the
    // first access and not inside Reload.
    eng::LogCapture cap;
    EXPECT_EQ(PlayerPrefs::GetInt("_Setting_VSync", 0), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("_Setting_FrameRateType"));
    // A second read of the same damaged file must not log again; the count below covers all three
    // reads.
    EXPECT_EQ(PlayerPrefs::GetInt("_Setting_VSync", 0), 0);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error), 1);
    ASSERT_TRUE(fs::exists(File() + ".bad"));
    std::ifstream in(File() + ".bad", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text);
    // Saving afterwards writes a clean file beside the kept one.
    PlayerPrefs::SetInt("_Setting_VSync", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("_Setting_VSync", 0), 1);
    fs::remove(File());
  }
}

TEST_F(PrefsTest, UnusableEntriesAreSkippedAndTheGoodOnesKept) {
  // An entry is kept when it is a string or a whole number that fits 32 bits. "j" is 2147483647,
  // the largest such number, and stays; "i" is one more and is dropped, not wrapped to a negative
  // value.
  WriteRaw(File(), R"({"a": 5, "b": 1.5, "c": true, "d": "text", "e": 99999999999, "f": null,
      "g": 18446744073709551615, "h": -99999999999, "i": 2147483648, "j": 2147483647})");
  PlayerPrefs::Reload();
  eng::LogCapture cap;
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 5);
  EXPECT_EQ(PlayerPrefs::GetString("d"), "text");
  EXPECT_EQ(PlayerPrefs::GetInt("j"), 2147483647);
  for (const char* k : {"b", "c", "e", "f", "g", "h", "i"}) EXPECT_FALSE(PlayerPrefs::HasKey(k)) << k;
  // Seven entries are dropped, yet the file as a whole gives one error line.
  EXPECT_EQ(cap.Count(eng::LogLevel::Error), 1);
  EXPECT_TRUE(fs::exists(File() + ".bad"));
  // Starting again with the same file keeps no second copy of it.
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 5);
  EXPECT_FALSE(fs::exists(File() + ".2.bad"));
}

TEST_F(PrefsTest, EveryDamagedFileIsKeptNoneReplacesAnother) {
  // Three kinds of damage: cut off text, a top level that is no object, and a well formed object
  // whose one entry is unusable. The kept names count up as .bad, .2.bad, .3.bad.
  const std::string texts[] = {"{\"first\": ", "[\"second\"]", R"({"third": 1.5})"};
  const std::string kept[] = {File() + ".bad", File() + ".2.bad", File() + ".3.bad"};
  for (const auto& t : texts) {
    WriteRaw(File(), t);
    PlayerPrefs::Reload();
    eng::LogCapture cap;
    // Any access will do here; it makes the file load, which is when the copy is set aside.
    PlayerPrefs::HasKey("x");
    EXPECT_EQ(cap.Count(eng::LogLevel::Error), 1);
  }
  for (int i = 0; i < 3; ++i) {
    std::ifstream in(kept[i], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), texts[i]) << kept[i];
  }
}

TEST_F(PrefsTest, SaveWithoutChangesWritesNothing) {
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_FALSE(fs::exists(File()));
  PlayerPrefs::SetInt("x", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  // With the file gone, a save that did write would show itself by creating it again.
  fs::remove(File());
  PlayerPrefs::SetInt("x", 1);  // same value: nothing changed
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_FALSE(fs::exists(File()));
}

TEST_F(PrefsTest, FailedSaveKeepsValuesAndRetries) {
  PlayerPrefs::SetInt("_Setting_RenderSizePercent", 70);
  {
    eng::LogCapture cap;
    // Writes fail while this object lives. The block ends before the retry, which needs them to
    // work again.
    WritesFail full;
    EXPECT_FALSE(PlayerPrefs::Save());
  }
  EXPECT_EQ(PlayerPrefs::GetInt("_Setting_RenderSizePercent", 100), 70);
  // The failed save must leave the values marked as unsaved; otherwise this call would find
  // nothing to do and the reload would read 100.
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("_Setting_RenderSizePercent", 100), 70);
}

}  // namespace
