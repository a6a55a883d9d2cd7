/*
 * Exercises sound effects from name to player: loading fills a table of clips and volumes, QueueSE
 * collects names until OnStageFrame plays them, and PlaySE plays at once. Both routes end in one
 * player object per name, made on first use and restarted afterwards. The fixture loads the table
 * from the default resource root, while the plain tests at the end run without a manager, with a
 * scratch table or with just the listener. Master volume and input source are static, so the rig
 * and the menu test put them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/transform.h"
#include "presentation/audio_listener_mgr.h"
#include "sound_test_support.h"
#include "stg/game_types.h"

namespace qv {
namespace {

// The 24 distinct names are compared with the table in both size and content, so a sound added to
// the asset table must be added here too.
const std::vector<std::string> kGameSounds = {
    "se_cat00",   "se_tan00",  "se_tan00a",   "se_damage01", "se_enep00",   "se_enep01", "se_ch02",     "se_item00",
    "se_lazer00", "se_plst00", "se_pldead00", "se_focusrot", "ice005",      "se_graze",  "se_cardget",  "se_extend",
    "se_powerup", "se_nep00",  "boss_change", "se_spell",    "se_select00", "se_ok00",   "se_cancel00", "se_pause"};

class SoundEffectsTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body. Load() reports that the loading routine
  // ended within its frame limit, not that each clip was found.
  void SetUp() override { ASSERT_TRUE(rig.Load()); }
  SoundRig rig;
};

TEST_F(SoundEffectsTest, TheTableHoldsEveryNameTheGamePlays) {
  // Equal counts plus a successful lookup of each distinct name mean the table holds no extra
  // entry.
  EXPECT_EQ(rig.mgr->SoundCount(), kGameSounds.size());
  for (const std::string& name : kGameSounds) {
    const SoundData* data = rig.mgr->FindSoundData(name);
    ASSERT_NE(data, nullptr) << name;
    eng::AudioClipPtr clip = data->clip.Get();
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->Name(), name);
    EXPECT_EQ(clip->Frequency(), 44100) << name;
    EXPECT_EQ(clip->Channels(), 1) << name;
    EXPECT_GT(data->volume, 0.0f) << name;
  }
  // No players until a sound is asked for.
  EXPECT_EQ(rig.mgr->PlayerCount(), 0u);
}

// The queue keeps the first request of a name and drops repeats and empty names, so 102 calls
// leave two entries in order of first request.
TEST_F(SoundEffectsTest, AHundredRequestsInOneStepPlayOnceAtItsEnd) {
  for (int i = 0; i < 100; ++i) SoundEffects::QueueSE("se_item00");
  SoundEffects::QueueSE("se_graze");
  SoundEffects::QueueSE("");
  EXPECT_EQ(rig.mgr->QueuedSE(), (std::vector<std::string>{"se_item00", "se_graze"}));
  EXPECT_EQ(rig.mgr->FindPlayer("se_item00"), nullptr) << "nothing plays before the step ends";

  // The step plays the queued names and empties the queue, so a name has to be queued again to
  // sound in a later step.
  rig.mgr->OnStageFrame(1);
  EXPECT_TRUE(rig.mgr->QueuedSE().empty());
  EXPECT_EQ(rig.mgr->PlayerCount(), 2u);
  SoundPlayer* item = rig.mgr->FindPlayer("se_item00");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->IsPlaying());
  EXPECT_EQ(item->GetGameObject()->GetName(), "SoundPlayer_se_item00");
  EXPECT_EQ(item->GetTransform()->GetParent(), rig.mgr->GetTransform());

  // The next step queued nothing: the sound runs on instead of starting over.
  rig.engine.Frames(2);
  rig.mgr->OnStageFrame(2);
  // One 1/60 s frame of a 44100 Hz clip is 735 samples, so two frames give 1470. A restart in the
  // second step would read 0.
  EXPECT_EQ(item->source->TimeSamples(), 2 * 735);
}

TEST_F(SoundEffectsTest, ASoundAskedForWhilePlayingStartsOverWithoutASecondCopy) {
  SoundEffects::PlaySE("se_cat00");
  SoundPlayer* player = rig.mgr->FindPlayer("se_cat00");
  ASSERT_NE(player, nullptr);
  rig.engine.Frames(10);
  ASSERT_TRUE(player->IsPlaying());
  // Ten frames times 735 samples. The nonzero position makes the later check for 0 prove a real
  // restart.
  ASSERT_EQ(player->source->TimeSamples(), 7350);

  SoundEffects::PlaySE("se_cat00");
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(player->source->TimeSamples(), 0);
  // The pointer must be the same object: a restart rewinds the existing player and keeps others'
  // references to it valid.
  EXPECT_EQ(rig.mgr->FindPlayer("se_cat00"), player);
  EXPECT_EQ(rig.mgr->PlayerCount(), 1u);

  // Played out, it starts again from the top as well.
  rig.engine.Frames(120);
  // 120 frames are two seconds, enough for this clip to end. The player object outlives the
  // playback, so the next request meets a silent player.
  ASSERT_FALSE(player->IsPlaying());
  SoundEffects::PlaySE("se_cat00");
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(player->source->TimeSamples(), 0);
}

TEST_F(SoundEffectsTest, TheMasterFactorScalesTheEntryVolumeAndIsReappliedOnTheEvent) {
  // Pins the authored volume that the numbers below rest on: 0.8 at factor 1, then 0.8 * 0.5 =
  // 0.4.
  ASSERT_FLOAT_EQ(rig.mgr->FindSoundData("se_pldead00")->volume, 0.8f);
  SoundEffects::PlaySE("se_pldead00");
  SoundEffects::PlaySE("se_ok00");
  eng::AudioSource* dead = rig.mgr->FindPlayer("se_pldead00")->source.Get();
  eng::AudioSource* ok = rig.mgr->FindPlayer("se_ok00")->source.Get();
  EXPECT_FLOAT_EQ(dead->Volume(), 0.8f);

  // Assigning the factor only stores it. Sources that already exist keep their level until the
  // notification makes the manager apply it again.
  AudioVolumes::soundVolume = 50 / 100.0f;
  EXPECT_FLOAT_EQ(dead->Volume(), 0.8f) << "the factor alone changes nothing until the event";
  AudioVolumes::NotifySoundVolumeChanged();
  EXPECT_FLOAT_EQ(dead->Volume(), 0.4f);
  EXPECT_FLOAT_EQ(ok->Volume(), 0.5f * rig.mgr->FindSoundData("se_ok00")->volume);

  // A player made after the change starts at the new level.
  SoundEffects::PlaySE("se_item00");
  EXPECT_FLOAT_EQ(rig.mgr->FindPlayer("se_item00")->source->Volume(),
                  0.5f * rig.mgr->FindSoundData("se_item00")->volume);

  // The factor is static and would mute later tests, but the rig's destructor sets it back to 1.
  AudioVolumes::soundVolume = 0.0f;
  AudioVolumes::NotifySoundVolumeChanged();
  EXPECT_FLOAT_EQ(dead->Volume(), 0.0f);
}

TEST_F(SoundEffectsTest, AMissingNameWarnsOnEveryRequestAndMakesNoPlayer) {
  // The capture starts after SetUp has loaded the table, so warnings from loading are not counted.
  eng::LogCapture log(eng::LogLevel::Warning);
  SoundEffects::PlaySE("se_nosuch");
  SoundEffects::PlaySE("se_nosuch");
  SoundEffects::QueueSE("se_nosuch");
  rig.mgr->OnStageFrame(1);
  SoundEffects::PlaySE("");
  int warnings = 0;
  for (const std::string& line : log.Lines())
    warnings += line.find("Can't Find SoundData! soundName = se_nosuch") != std::string::npos;
  EXPECT_EQ(warnings, 3);
  // Counts warnings of any text: two direct requests and one queued request give 3, so the empty
  // name added none.
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 3);
  EXPECT_EQ(rig.mgr->PlayerCount(), 0u);
}

TEST_F(SoundEffectsTest, QueuedNamesWaitForAStepAndAClearDropsThem) {
  // Paused: no step runs, so the name waits.
  SoundEffects::QueueSE("se_pause");
  // Engine frames move time and audio on but do not drain the queue. That takes a call to
  // OnStageFrame.
  rig.engine.Frames(5);
  EXPECT_EQ(rig.mgr->FindPlayer("se_pause"), nullptr);
  rig.mgr->OnStageFrame(7);
  EXPECT_NE(rig.mgr->FindPlayer("se_pause"), nullptr);

  SoundEffects::QueueSE("se_extend");
  rig.mgr->ClearQueuedSE();
  rig.mgr->OnStageFrame(8);
  EXPECT_EQ(rig.mgr->FindPlayer("se_extend"), nullptr);
}

TEST_F(SoundEffectsTest, MenuCursorMovesSoundOnlyUnderKeyboardInput) {
  const InputSourceType saved = InputSettings::inputSource;
  InputSettings::inputSource = InputSourceType::VirtualButton;
  SoundEffects::PlaySelectSE();
  EXPECT_EQ(rig.mgr->FindPlayer("se_select00"), nullptr);
  InputSettings::inputSource = InputSourceType::Keyboard;
  SoundEffects::PlaySelectSE();
  SoundPlayer* select = rig.mgr->FindPlayer("se_select00");
  // Restored before the fatal check below, because a failed ASSERT returns from the test and would
  // leave Keyboard set for later tests.
  InputSettings::inputSource = saved;
  ASSERT_NE(select, nullptr);
  EXPECT_TRUE(select->IsPlaying());
}

// Uses no fixture, since SoundRig would create the manager. The requests must neither create one
// nor log a warning.
TEST(SoundEffectsWithoutManager, RequestsDoNothing) {
  eng::EngineTestScope engine;
  eng::LogCapture log(eng::LogLevel::Warning);
  SoundEffects::QueueSE("se_ok00");
  SoundEffects::PlaySE("se_ok00");
  EXPECT_EQ(SoundMgr::Instance(), nullptr);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}

// Traces five entries: se_ok00 is stored at 0.25, se_gone and the null clip each log a null clip,
// the second se_ok00 is refused as a duplicate key, and se_ok01 is stored. That leaves two sounds.
TEST(SoundTable, BadEntriesAreLoggedAndLoadingGoesOn) {
  // Declared before the rig so that the resource root is already switched when loading starts, and
  // is switched back only after the rig is gone.
  ScratchAssets assets;
  const std::filesystem::path real = std::filesystem::path(QV_SOURCE_DIR) / "assets";
  std::filesystem::create_directories(assets.Root() / "Sound");
  std::filesystem::create_directories(assets.Root() / "Prefabs/Sound");
  std::filesystem::copy_file(real / "Sound/se_ok00.wav", assets.Root() / "Sound/se_ok00.wav");
  // The same audio under a second file name gives a second valid key, because entries are keyed by
  // clip name.
  std::filesystem::copy_file(real / "Sound/se_ok00.wav", assets.Root() / "Sound/se_ok01.wav");
  std::filesystem::copy_file(real / "Prefabs/Sound/AudioPlayer.json", assets.Root() / "Prefabs/Sound/AudioPlayer.json");
  assets.Text("AssetSet/sound_asset_collection_mobile.json", R"({"$type": "SoundAssetCollection", "soundList": [
    {"clip": "Sound/se_ok00", "volume": 0.25},
    {"clip": "Sound/se_gone", "volume": 1.0},
    {"clip": null, "volume": 1.0},
    {"clip": "Sound/se_ok00", "volume": 0.9},
    {"clip": "Sound/se_ok01", "volume": 3.0}]})");
  SoundRig rig;
  // Must exist before Load(), which is where the bad entries are logged.
  eng::LogCapture log(eng::LogLevel::Warning);
  ASSERT_TRUE(rig.Load());
  int nullClips = 0;
  for (const std::string& line : log.Lines())
    nullClips += line.find("SoundMgr: LoadData(): the AudioClip is null!") != std::string::npos;
  EXPECT_EQ(nullClips, 2);
  EXPECT_TRUE(log.Contains("SoundMgr: LoadData(): the same key in dic! clip = se_ok00"));
  EXPECT_EQ(rig.mgr->SoundCount(), 2u);
  EXPECT_FLOAT_EQ(rig.mgr->FindSoundData("se_ok00")->volume, 0.25f) << "the first entry stays";
  // An authored volume above 1 plays at full volume.
  SoundEffects::PlaySE("se_ok01");
  EXPECT_FLOAT_EQ(rig.mgr->FindPlayer("se_ok01")->source->Volume(), 1.0f);
}

TEST(AudioListenerMgrTest, PutsOneListenerOnItsObject) {
  eng::EngineTestScope engine;
  AudioListenerMgr* mgr = AudioListenerMgr::GetInstance();
  ASSERT_NE(mgr, nullptr);
  EXPECT_NE(mgr->GetGameObject()->GetComponent<eng::AudioListener>(), nullptr);
  EXPECT_EQ(AudioListenerMgr::GetInstance(), mgr);
  // Searches the whole scene, so a second listener made by the repeated GetInstance() call would
  // show up on another object too.
  EXPECT_EQ(eng::FindObjectsOfType<eng::AudioListener>().size(), 1u);
}

}  // namespace
}  // namespace qv
