/*
 * Tests the player's save file from encoding to recovery. Most tests put bytes at the save path,
 * run the same asynchronous load as a launch, and then look at the store, the log and the files
 * left on disk; the limits of the reader are tested on the codec directly. Restart stands for a
 * new launch, since a store that has already loaded would not show what the next start does with
 * the file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/zip_codec.h"
#include "data/data_manager.h"
#include "data/player_save_store.h"
#include "data/save_paths.h"
#include "data_test_support.h"
#include "engine/log.h"
#include "engine/testing.h"
#include "tests/engine/temp_data_root.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class SaveFileTest : public TempDataRoot {
 protected:
  void SetUp() override {
    TempDataRoot::SetUp();
    Restart();
  }
  // A fresh data manager, as at the next launch.
  void Restart() {
    // The old manager is destroyed before the type is reset; after the reset, GetInstance yields a
    // fresh store that has loaded nothing.
    if (DataManager* old = DataManager::PeekInstance()) eng::DestroyImmediate(old->GetGameObject());
    DataManager::ResetTypeForTesting();
  }
  // Boot's load of the save, to the end.
  PlayerSaveStore& LoadStore() {
    // Files must be in place before this call. The load is expected to finish even when the save
    // is missing or unreadable.
    PlayerSaveStore& store = DataManager::GetInstance()->GetPlayerSaveStore();
    store.LoadAsync();
    EXPECT_TRUE(engine.FramesUntil([&] { return store.IsLoaded(); }, 1'000'000));
    return store;
  }
  void WriteSave(const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(eng::Files::WriteBytes(SavePaths::GetSaveFilePath(), bytes));
  }
  eng::EngineTestScope engine;
};

TEST_F(SaveFileTest, SampleSaveMatchesGoldenFileAndRoundTrips) {
  const PlayerSaveData sample = test::SampleSave();
  const auto bytes = SaveFileCodec::Encode(sample);
  test::ExpectGolden(bytes, "Player.save");

  // The golden file reads back as the sample, through the whole load.
  WriteSave(test::ReadGolden("Player.save"));
  PlayerSaveStore& store = LoadStore();
  ASSERT_NE(store.GetData(), nullptr);
  EXPECT_EQ(*store.GetData(), sample);
  // Loading alone is not a change, so it must not lead to a write.
  EXPECT_FALSE(store.IsDirty());

  // The layers of the format: XOR with the fixed byte, gzip, compact JSON in declared order.
  auto plain = bytes;
  // XOR with the same byte is its own inverse, so this one pass uncovers the gzip stream.
  for (auto& b : plain) b ^= SaveFileUtil::kSaveXorByte;
  auto json = ZipCodec::GunzipBytes(plain);
  ASSERT_TRUE(json.has_value());
  const std::string text(json->begin(), json->end());
  // Searching backwards from position 0 can match only at the very start, so this is a starts-with
  // test.
  EXPECT_EQ(text.rfind("{\"scores\":[{\"planeType\":0,\"gameRank\":1,\"playerName\":\"Ayla\",", 0), 0u) << text;
  EXPECT_NE(text.find("],\"unlockedStageExPlanes\":[0,2],\"autoSpell\":true}"), std::string::npos) << text;
}

TEST_F(SaveFileTest, UnreadableSavesStartEmptyAndAreKeptAside) {
  auto wrongXor = SaveFileCodec::Encode(test::SampleSave());
  // Encode has already applied the fixed byte once. Applying it again together with 0x55 cancels
  // it and leaves the data XORed with 0x55 alone.
  for (auto& b : wrongXor) b ^= SaveFileUtil::kSaveXorByte ^ 0x55;
  auto truncated = SaveFileCodec::Encode(test::SampleSave());
  truncated.resize(truncated.size() / 2);
  // Compressed and scrambled correctly below, so the failure comes from the JSON, which breaks off
  // inside the list.
  const std::string garbage = "{\"scores\": [1, 2";
  auto notJson = ZipCodec::GzipBytes(Bytes(garbage.begin(), garbage.end()), 3);
  SaveFileUtil::Scramble(notJson);
  // This is valid JSON but holds no save object, so a successful parse is not enough.
  const std::string nullText = " null ";
  auto null = ZipCodec::GzipBytes(Bytes(nullText.begin(), nullText.end()), 3);
  SaveFileUtil::Scramble(null);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"zero bytes", {}},  {"XORed with another byte", wrongXor}, {"truncated gzip", truncated}, {"not JSON", notJson},
      {"JSON null", null},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    const std::vector<std::uint8_t>& bytes = c.bytes;
    // Removes the .bad file of the previous case. If it stayed, this case's bytes would be kept
    // under a time-stamped name and the comparison at the end would read the old ones.
    fs::remove_all(SavePaths::GetSaveDir());
    WriteSave(bytes);
    eng::LogCapture log;
    PlayerSaveStore& store = LoadStore();
    ASSERT_NE(store.GetData(), nullptr);
    EXPECT_EQ(*store.GetData(), PlayerSaveData{});
    EXPECT_TRUE(log.Contains("cannot be read"));
    // The damaged bytes are kept, whole, before anything can be written.
    EXPECT_FALSE(eng::Files::Exists(SavePaths::GetSaveFilePath()));
    // ReadBytes gives an optional, and an empty optional does not equal an empty vector. The
    // zero-byte case thus passes only if the .bad file really exists.
    EXPECT_EQ(eng::Files::ReadBytes(SavePaths::GetSaveFilePath() + ".bad"), bytes);
  }
}

TEST_F(SaveFileTest, SecondDamagedSaveIsTimeStampedAndTheFirstKept) {
  const std::vector<std::uint8_t> first = {1, 2, 3}, second = {4, 5, 6, 7};
  WriteSave(first);
  LoadStore();
  Restart();
  WriteSave(second);
  PlayerSaveStore& store = LoadStore();
  EXPECT_EQ(eng::Files::ReadBytes(SavePaths::GetSaveFilePath() + ".bad"), first);
  // The pattern needs something between "save." and ".bad", so the plain Player.save.bad from the
  // first load does not count.
  const auto names = eng::Files::List(SavePaths::GetSaveDir(), "Player.save.*.bad");
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(eng::Files::ReadBytes(SavePaths::GetSaveDir() + names[0]), second);

  // A new record is then written as a good save.
  store.AddPlayCount(PlayerCharacter::Taskel, GameRank::Normal);
  ASSERT_TRUE(store.Save());
  auto written = eng::Files::ReadBytes(SavePaths::GetSaveFilePath());
  ASSERT_TRUE(written.has_value());
  auto data = SaveFileCodec::Decode(*written, nullptr);
  ASSERT_TRUE(data.has_value());
  // The count is 1 because the store started from empty data after the damaged file was put aside.
  EXPECT_EQ(data->playInfos.at(0).playCount, 1);
}

TEST_F(SaveFileTest, FailedWriteKeepsDirtyAndIsRetriedAtTheNextSave) {
  PlayerSaveStore& store = LoadStore();
  store.SetAutoSpell(true);
  ASSERT_TRUE(store.IsDirty());
  eng::LogCapture log;
  {
    // Writes fail for as long as this object lives, so the inner block limits the failure to the
    // first SaveAll.
    WritesFail full;
    EXPECT_FALSE(DataManager::GetInstance()->SaveAll());
  }
  EXPECT_TRUE(store.IsDirty());
  EXPECT_TRUE(log.Contains("cannot write"));
  EXPECT_FALSE(eng::Files::Exists(SavePaths::GetSaveFilePath()));

  // Nothing was changed in between. The write happens only because the failed attempt left the
  // store dirty.
  EXPECT_TRUE(DataManager::GetInstance()->SaveAll());
  EXPECT_FALSE(store.IsDirty());
  // If the file is missing, Decode gets zero bytes and the assertion below reports it.
  auto data = SaveFileCodec::Decode(
      eng::Files::ReadBytes(SavePaths::GetSaveFilePath()).value_or(std::vector<std::uint8_t>{}), nullptr);
  ASSERT_TRUE(data.has_value());
  EXPECT_TRUE(data->autoSpell);
}

TEST_F(SaveFileTest, BoundedReaderRefusesOversizedInput) {
  std::string error;
  // More entries than any save of ours holds.
  PlayerSaveData huge;
  // One entry over the limit. Encode does not enforce it, so the codec itself can produce the
  // oversized input.
  huge.unlockedStageExPlanes.assign(SaveLimits::kMaxListEntries + 1, 0);
  EXPECT_FALSE(SaveFileCodec::Decode(SaveFileCodec::Encode(huge), &error).has_value());
  EXPECT_NE(error.find("unlockedStageExPlanes"), std::string::npos) << error;

  // A small file that inflates past the JSON limit.
  const std::string spaces(SaveLimits::kMaxJsonBytes + 1, ' ');
  auto bomb = ZipCodec::GzipBytes(Bytes(spaces.begin(), spaces.end()), 9);
  SaveFileUtil::Scramble(bomb);
  EXPECT_FALSE(SaveFileCodec::Decode(bomb, &error).has_value());
  EXPECT_NE(error.find("limit"), std::string::npos) << error;

  // Overlong names are cut on a character boundary, the rest kept.
  PlayerSaveData longName;
  std::string name;
  while (name.size() < SaveLimits::kMaxNameBytes + 10) name += "é";
  // "é" takes two bytes, and the leading "x" gives every whole-character prefix an odd length.
  // With a limit of 64, for example, 31 of them fit after the "x", 63 bytes in all; an odd limit
  // is met exactly. Hence the range of limit - 1 to limit below.
  longName.scores.push_back({0, 0, "x" + name, 10, 0, 1, false});
  auto read = SaveFileCodec::Decode(SaveFileCodec::Encode(longName), &error);
  ASSERT_TRUE(read.has_value()) << error;
  const std::string& cut = read->scores.at(0).playerName;
  EXPECT_LE(cut.size(), SaveLimits::kMaxNameBytes);
  EXPECT_GE(cut.size(), SaveLimits::kMaxNameBytes - 1);
  EXPECT_EQ(cut.back(), "é"[1]);  // ends on a whole character
}

TEST_F(SaveFileTest, FileLargerThanTheCapIsNotRead) {
  // One byte over the cap, the smallest size that is refused.
  std::vector<std::uint8_t> big(SaveLimits::kMaxFileBytes + 1, 0x3C);
  WriteSave(big);
  auto result = PlayerSaveStore::LoadFile(SavePaths::GetSaveFilePath());
  // Existence is reported apart from the data, so a refused file can be told from a first launch
  // without a save.
  EXPECT_TRUE(result.fileExists);
  EXPECT_FALSE(result.data.has_value());
  EXPECT_NE(result.error.find("more than"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace qv
