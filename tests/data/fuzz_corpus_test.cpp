// The fuzz targets' seed corpora are what the real writers write. This test
// rebuilds every seed and compares it with the committed file; with
// QV_WRITE_FUZZ_CORPUS=1 it writes them instead (after a format change).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/zip_codec.h"
#include "data/game_settings.h"
#include "data/json_helper.h"
#include "data/player_save_store.h"
#include "data/replay_file_store.h"
#include "data/replay_serializer.h"
#include "data_test_support.h"
#include "engine/prefs.h"
#include "tests/engine/temp_data_root.h"

namespace qv {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Mode(std::uint8_t mode, const Bytes& rest) {
  Bytes out{mode};
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The stage list of a replay file as JSON text.
std::string DataJson(const Bytes& file) {
  auto header = ReplaySerializer::DecodeHeader(file, nullptr);
  Bytes d(file.end() - header->data.length, file.end());
  ReplaySerializer::XorBytes(d, file[1]);
  auto json = ZipCodec::GunzipBytes(d);
  return std::string(json->begin(), json->end());
}

class FuzzCorpus : public TempDataRoot {
 protected:
  void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
    const std::string path = std::string(QV_SOURCE_DIR) + "/tests/fuzz/corpus/" + target + "/" + name;
    if (const char* w = std::getenv("QV_WRITE_FUZZ_CORPUS"); w && std::string(w) == "1") {
      ASSERT_TRUE(eng::Files::WriteBytes(path, bytes));
      return;
    }
    EXPECT_EQ(eng::Files::ReadBytes(path), bytes) << path << " is not what the writers write now";
  }
};

TEST_F(FuzzCorpus, SeedsAreWhatTheWritersWrite) {
  // Saves: a whole file, and the JSON inside it.
  const PlayerSaveData save = test::SampleSave();
  Seed("save", "sample_file", Mode(0, SaveFileCodec::Encode(save)));
  Seed("save", "sample_json", Mode(1, Text(*JsonHelper::ToJson(&save))));
  const PlayerSaveData empty;
  Seed("save", "empty_json", Mode(1, Text(*JsonHelper::ToJson(&empty))));

  // Replays: a short three-stage run under touch-pad movement and a keyboard one.
  ReplayInfo touch = test::SampleReplay();
  touch.stageDatas = {test::SampleStage(1, 20, true), test::SampleStage(2, 12, true), test::SampleStage(3, 8, true)};
  ReplayInfo keys = touch;
  keys.inputSourceType = MoveControlType::Keyboard;
  keys.stageDatas = {test::SampleStage(3, 10, false), test::SampleStage(2, 6, false)};
  for (const auto& [name, info] : {std::pair{"touch", &touch}, std::pair{"keyboard", &keys}}) {
    const auto written = ReplaySerializer::Write(info);
    const Bytes& file = written->bytes;
    const std::string header = eng::DumpJson(eng::WriteFields(written->header));
    const std::string data = DataJson(file);
    Seed("replay_header", std::string(name) + "_file", Mode(0, file));
    Seed("replay_header", std::string(name) + "_json", Mode(1, Text(header)));
    Seed("replay_data", std::string(name) + "_file", Mode(0, file));
    Seed("replay_data", std::string(name) + "_json", Mode(1, Text(data)));
    Seed("replay", std::string(name) + "_file", Mode(0, file));
    Bytes both = Text(header);
    both.push_back(0);
    const Bytes d = Text(data);
    both.insert(both.end(), d.begin(), d.end());
    Seed("replay", std::string(name) + "_json", Mode(1, both));
  }

  // Settings: the preferences file as the settings write it.
  GameSettings::SetScreenBackend(std::make_shared<FixedScreen>(ScreenState{{1366, 768}, ScreenMode::Windowed, {}}));
  GameSettings::ResetForTesting();
  GameSettings::Load();
  GameSettings::bgmVolume = 35;
  GameSettings::renderSizePercent = 64;
  GameSettings::vsync = true;
  GameSettings::Save();
  GameSettings::SetDefaultPlayerName("Ayla");
  ASSERT_TRUE(eng::PlayerPrefs::Save());
  Seed("settings", "prefs", *eng::Files::ReadBytes(eng::PlayerPrefs::FilePath()));
  GameSettings::SetScreenBackend(nullptr);
  GameSettings::ResetForTesting();

  // Slot names: the writer's names, one with a suffix.
  Seed("slot_names", "slot07", Text(ReplayFileStore::GetSlotFileName(7)));
  Seed("slot_names", "slot20_copy", Text(ReplayFileStore::GetSlotFileName(20) + " copy"));
}

}  // namespace
}  // namespace qv
