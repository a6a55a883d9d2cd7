#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio_decoders.h"
#include "engine/audio/null_audio_device.h"
#include "engine/files.h"
#include "engine/log.h"
#include "presentation/bgm_player_ctrl.h"
#include "sound_test_support.h"
#include "stg/game_context_app.h"

namespace qv {
namespace {

// Scratch clips and profiles, then a loaded manager over them.
class MusicTest : public ::testing::Test {
 protected:
  void Load() { ASSERT_TRUE(rig->Load()); }
  void SetUp() override { rig = std::make_unique<SoundRig>(); }
  void TearDown() override { rig.reset(); }
  BGMPlayer* Channel(BGMChannel c) { return rig->mgr->GetChannelPlayer(c); }
  eng::AudioSource* Source(BGMChannel c) { return Channel(c)->Source(); }
  // A stage step: frames first, then the step's end as the stage calls it.
  void Step(int stageFrame) {
    rig->engine.Frame();
    rig->mgr->OnStageFrame(stageFrame);
  }

  ScratchAssets assets;
  std::unique_ptr<SoundRig> rig;
};

TEST_F(MusicTest, TheStageMusicSnapsOnceToTheSampleOfTheStageFrame) {
  assets.Music("stage", 70.0);
  assets.Profile("stage", R"("timeType": 0, "startTime": 2.5, "endTime": 0)");
  Load();

  // Started at frame 0: the profile's start stands for stage time 0.
  rig->mgr->PlayBGM(BGMChannel::Stage, "stage", false, 0.0f);
  rig->mgr->EnableFrameSync(BGMChannel::Stage);
  EXPECT_EQ(Channel(BGMChannel::Stage)->StartSample(), 110250);
  EXPECT_EQ(Source(BGMChannel::Stage)->TimeSamples(), 110250);

  // Paused before the audio moved: the snap waits for the audio to advance.
  rig->mgr->OnStageFrame(0);
  EXPECT_TRUE(Channel(BGMChannel::Stage)->FrameSyncPending());
  rig->mgr->PauseAllBGM();
  rig->engine.Frames(5);
  rig->mgr->OnStageFrame(0);
  EXPECT_TRUE(Channel(BGMChannel::Stage)->FrameSyncPending());
  EXPECT_EQ(Source(BGMChannel::Stage)->TimeSamples(), 110250);
  rig->mgr->ResumeAllBGM();

  // Moved on by a frame whose length has nothing to do with the stage's.
  rig->engine.SetFrameTime(0.05);
  Step(1);
  EXPECT_FALSE(Channel(BGMChannel::Stage)->FrameSyncPending());
  EXPECT_EQ(Source(BGMChannel::Stage)->TimeSamples(), 110250 + 735);
  // Once: later steps leave the position to the audio.
  Step(2);
  EXPECT_EQ(Source(BGMChannel::Stage)->TimeSamples(), 110250 + 735 + 2205);

  // Practice from frame 3600: 60 s past the start, then the exact sample.
  rig->mgr->PlayBGM(BGMChannel::Stage, "stage", false, 3600 / 60.0f);
  rig->mgr->EnableFrameSync(BGMChannel::Stage);
  EXPECT_EQ(Source(BGMChannel::Stage)->TimeSamples(), 110250 + 60 * 44100);
  rig->engine.SetFrameTime(1.0 / 60.0);
  Step(3605);
  EXPECT_EQ(Source(BGMChannel::Stage)->TimeSamples(), 110250 + 3605 * 735);
}

TEST_F(MusicTest, SampleProfilesStartAtTheirFirstSample) {
  assets.Music("piece", 4.0);
  assets.Profile("piece", R"("timeType": 1, "startTime": 22050, "endTime": 0)");
  Load();
  rig->mgr->PlayBGM(BGMChannel::Normal, "piece", false, 1.0f);
  EXPECT_EQ(Channel(BGMChannel::Normal)->StartSample(), 22050);
  EXPECT_EQ(Source(BGMChannel::Normal)->TimeSamples(), 22050 + 44100);
}

TEST_F(MusicTest, TheOvershootPastTheEndIsCarriedIntoTheLoop) {
  assets.Music("loop", 125.0, 8000);
  assets.Profile(
      "loop",
      R"("timeType": 0, "startTime": 0, "endTime": 100, "loop": true, "loopStartTime": 20, "loopEndTime": 120)");
  Load();
  rig->mgr->PlayBGM(BGMChannel::Stage, "loop", false, 0.0f);
  eng::AudioSource* src = Source(BGMChannel::Stage);
  src->SetTimeSamples(100 * 8000 + 240);  // 100.03 s
  rig->engine.Frame();
  // 20.03 s and the frame's own samples, give or take the seconds' float rounding.
  EXPECT_NEAR(src->TimeSamples(), 20 * 8000 + 240 + 133, 1);
  // Looped: the first end no longer counts, the loop end does.
  src->SetTimeSamples(110 * 8000);
  rig->engine.Frame();
  EXPECT_GT(src->Time(), 110.0f);
  src->SetTimeSamples(120 * 8000 + 16);
  rig->engine.Frame();
  EXPECT_NEAR(src->TimeSamples(), 20 * 8000 + 16 + 133, 1);
  EXPECT_TRUE(rig->mgr->IsPlayingBGM(BGMChannel::Stage, "loop"));
}

TEST_F(MusicTest, WithoutLoopThePieceStopsAtItsEnd) {
  assets.Music("once", 5.0);
  assets.Profile("once", R"("timeType": 1, "startTime": 0, "endTime": 88200, "loop": false)");
  Load();
  rig->mgr->PlayBGM(BGMChannel::Normal, "once", false, 0.0f);
  ASSERT_NE(rig->mgr->GetPlayingBGMName(BGMChannel::Normal), nullptr);
  EXPECT_EQ(*rig->mgr->GetPlayingBGMName(BGMChannel::Normal), "once");
  rig->engine.Frames(121);
  EXPECT_EQ(rig->mgr->GetPlayingBGMName(BGMChannel::Normal), nullptr);
  EXPECT_EQ(Channel(BGMChannel::Normal)->Name(), "once") << "name and clip stay";
  EXPECT_TRUE(Source(BGMChannel::Normal)->Clip());
}

TEST_F(MusicTest, OneChannelPlaysAtATime) {
  assets.Music("stage", 5.0);
  assets.Music("boss", 5.0);
  Load();
  ASSERT_TRUE(RunToEnd(rig->engine, rig->mgr->PreloadBGM(BGMChannel::Stage, "stage")));
  ASSERT_TRUE(RunToEnd(rig->engine, rig->mgr->PreloadBGM(BGMChannel::Boss, "boss")));
  EXPECT_TRUE(rig->mgr->IsBGMClipCached("boss"));
  EXPECT_TRUE(Source(BGMChannel::Boss)->Clip()) << "the preload hands the clip to its channel";
  std::vector<std::string> changed;
  auto id = SoundMgr::AddBgmChangedListener([&](const std::string& n) { changed.push_back(n); });

  rig->mgr->PlayBGM(BGMChannel::Stage, "stage", false, 0.0f);
  rig->engine.Frames(3);
  rig->mgr->PlayBGM(BGMChannel::Boss, "boss", false, 0.0f);
  EXPECT_FALSE(Source(BGMChannel::Stage)->IsPlaying());
  EXPECT_FALSE(Source(BGMChannel::Stage)->Clip()) << "stopped at once, clip cleared";
  EXPECT_EQ(rig->mgr->GetPlayingBGMName(BGMChannel::Stage), nullptr);
  EXPECT_TRUE(rig->mgr->IsPlayingBGM(BGMChannel::Boss, "boss"));
  EXPECT_FALSE(rig->mgr->IsPlayingBGM(BGMChannel::Boss, "stage"));
  EXPECT_EQ(changed, (std::vector<std::string>{"stage", "boss"}));
  SoundMgr::RemoveBgmChangedListener(id);

  // Pause holds the position; resume goes on from it.
  rig->mgr->PauseAllBGM();
  const int at = Source(BGMChannel::Boss)->TimeSamples();
  rig->engine.Frames(4);
  EXPECT_EQ(Source(BGMChannel::Boss)->TimeSamples(), at);
  rig->mgr->ResumeAllBGM();
  rig->engine.Frame();
  EXPECT_EQ(Source(BGMChannel::Boss)->TimeSamples(), at + 735);
}

TEST_F(MusicTest, StopAllWithFadeFadesWhatPlaysAndStopsTheRestAtOnce) {
  assets.Music("stage", 5.0);
  assets.Music("title", 5.0);
  assets.Music("boss", 5.0);
  Load();
  ASSERT_TRUE(RunToEnd(rig->engine, rig->mgr->PreloadBGM(BGMChannel::Stage, "stage")));
  rig->mgr->PlayBGM(BGMChannel::Boss, "boss", true, 0.0f);
  EXPECT_FLOAT_EQ(Source(BGMChannel::Boss)->Volume(), 1.0f) << "the fade-in takes over at the next frame";
  rig->engine.Frames(30);
  EXPECT_NEAR(Source(BGMChannel::Boss)->Volume(), 0.5f, 0.02f);
  rig->engine.Frames(31);
  EXPECT_EQ(Channel(BGMChannel::Boss)->GetFadeState(), BGMPlayer::FadeState::None);
  ASSERT_TRUE(Source(BGMChannel::Stage)->Clip() == nullptr) << "playing the boss stopped the stage channel";

  ASSERT_TRUE(RunToEnd(rig->engine, rig->mgr->PreloadBGM(BGMChannel::Normal, "title")));
  ASSERT_TRUE(Source(BGMChannel::Normal)->Clip());
  rig->mgr->StopAllBGM(true);
  EXPECT_FALSE(Source(BGMChannel::Normal)->Clip()) << "not playing: stopped at once";
  EXPECT_TRUE(rig->mgr->IsPlayingBGM(BGMChannel::Boss, "boss"));
  rig->engine.Frames(30);
  EXPECT_NEAR(Source(BGMChannel::Boss)->Volume(), 0.5f, 0.02f);
  // Fades run on scaled time: a paused game holds them.
  eng::Time::SetTimeScale(0.0f);
  rig->engine.Frames(60);
  eng::Time::SetTimeScale(1.0f);
  EXPECT_TRUE(rig->mgr->IsPlayingBGM(BGMChannel::Boss, "boss"));
  rig->engine.Frames(32);
  EXPECT_FALSE(Source(BGMChannel::Boss)->IsPlaying());
  EXPECT_EQ(Channel(BGMChannel::Boss)->Name(), "");
}

TEST_F(MusicTest, TheMusicFactorIsReappliedOnTheEvent) {
  assets.Music("stage", 2.0);
  Load();
  rig->mgr->PlayBGM(BGMChannel::Stage, "stage", false, 0.0f);
  AudioVolumes::bgmVolume = 0.5f;
  AudioVolumes::NotifyBgmVolumeChanged();
  EXPECT_FLOAT_EQ(Source(BGMChannel::Stage)->Volume(), 0.5f);
  EXPECT_FLOAT_EQ(Source(BGMChannel::Boss)->Volume(), 0.5f);
}

TEST_F(MusicTest, AProfileWhoseLoopCannotWorkIsRefusedAndThePiecePlaysOnce) {
  assets.Music("stuck", 3.0);
  assets.Music("past", 3.0);
  assets.Music("fine", 3.0);
  // Loop end at the loop start: it would jump back every frame.
  assets.Profile(
      "stuck",
      R"("timeType": 1, "startTime": 0, "endTime": 44100, "loop": true, "loopStartTime": 22050, "loopEndTime": 22050)");
  // A negative loop start counts as 0, so an end at 0 is no loop either.
  assets.Profile("stuck2",
                 R"("timeType": 0, "startTime": 0, "endTime": 1, "loop": true, "loopStartTime": -1, "loopEndTime": 0)");
  // Loop points past the clip's end.
  assets.Profile("past",
                 R"("timeType": 0, "startTime": 0, "endTime": 2, "loop": true, "loopStartTime": 1, "loopEndTime": 9)");
  assets.Profile(
      "fine", R"("timeType": 0, "startTime": 0, "endTime": 2, "loop": true, "loopStartTime": 0.5, "loopEndTime": 2.5)");
  eng::LogCapture log(eng::LogLevel::Warning);
  Load();
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("profile stuck refused"));
  EXPECT_TRUE(log.Contains("profile stuck2 refused"));
  EXPECT_EQ(rig->mgr->FindBGMProfile("stuck"), nullptr);
  EXPECT_NE(rig->mgr->FindBGMProfile("fine"), nullptr);

  rig->mgr->PlayBGM(BGMChannel::Normal, "past", false, 0.0f);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 3);
  EXPECT_TRUE(log.Contains("profile past refused"));
  EXPECT_EQ(rig->mgr->FindBGMProfile("past"), nullptr) << "refused once, for good";

  // The refused piece plays through once and ends instead of sticking.
  rig->mgr->PlayBGM(BGMChannel::Normal, "stuck", false, 0.0f);
  rig->engine.Frames(60);
  EXPECT_GT(Source(BGMChannel::Normal)->TimeSamples(), 44100 - 1000);
  rig->engine.Frames(125);
  EXPECT_FALSE(Source(BGMChannel::Normal)->IsPlaying());

  // A sound profile loops as authored.
  rig->mgr->PlayBGM(BGMChannel::Normal, "fine", false, 0.0f);
  rig->engine.Frames(130);
  EXPECT_TRUE(rig->mgr->IsPlayingBGM(BGMChannel::Normal, "fine"));
  EXPECT_LT(Source(BGMChannel::Normal)->Time(), 2.5f);
}

TEST_F(MusicTest, AMusicNameWithoutClipOrProfileLogsOneLine) {
  assets.Music("bare", 2.0);
  Load();
  {
    eng::LogCapture log(eng::LogLevel::Warning);
    rig->mgr->PlayBGM(BGMChannel::Stage, "bare", false, 0.5f);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("no BGMProfile for bare"));
    EXPECT_TRUE(rig->mgr->IsPlayingBGM(BGMChannel::Stage, "bare"));
    EXPECT_EQ(Source(BGMChannel::Stage)->TimeSamples(), 22050) << "plays from the given second, no end handling";
  }
  {
    eng::LogCapture log(eng::LogLevel::Warning);
    rig->mgr->PlayBGM(BGMChannel::Boss, "nothing", false, 0.0f);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(Channel(BGMChannel::Boss)->IsPlaying());
    rig->mgr->PlayBGM(BGMChannel::Boss, "", false, 0.0f);
    EXPECT_EQ(log.Lines().size(), 1u);
  }
  // A failed preload leaves cache and channel as they were.
  ASSERT_TRUE(RunToEnd(rig->engine, rig->mgr->PreloadBGM(BGMChannel::Boss, "nothing")));
  EXPECT_FALSE(rig->mgr->IsBGMClipCached("nothing"));
}

TEST_F(MusicTest, TheTitleMusicWaitsForTheEndOfBoot) {
  assets.Music("title", 3.0);
  Load();
  GameContext::bootComplete = false;
  eng::GameObject* go = eng::GameObject::Create("TitleBGM");
  go->AddComponent<eng::AudioSource>()->SetPlayOnAwake(false);
  auto* player = go->AddComponent<BGMPlayer>();
  auto* ctrl = go->AddComponent<BGMPlayerCtrl>();
  ctrl->clip = eng::ResourceRef<eng::AudioClip>(SoundMgr::GetMusicPath("title"));
  auto* title = go->AddComponent<MainSceneBGM>();
  rig->engine.Frames(10);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FALSE(title->Started());
  GameContext::bootComplete = true;
  rig->engine.Frame();
  EXPECT_TRUE(title->Started());
  EXPECT_TRUE(player->IsPlayingName("title"));
  GameContext::bootComplete = false;

  ctrl->FadeOut(30);
  rig->engine.Frames(31);
  EXPECT_FALSE(player->IsPlaying());
}

// The committed music: every profile loads and loops in samples.
TEST(CommittedMusic, EveryTrackHasALoopingSampleProfile) {
  SoundRig rig;
  ASSERT_TRUE(rig.Load());
  for (const char* name : {"bgm_title", "bgm_St01", "bgm_boss_oyla"}) {
    auto profile = rig.mgr->FindBGMProfile(name);
    ASSERT_NE(profile, nullptr) << name;
    EXPECT_EQ(profile->timeType, BGMTimeType::TimeSamples);
    EXPECT_TRUE(profile->loop);
    EXPECT_GT(profile->loopStartTime, 0.0f);
    EXPECT_EQ(profile->endTime, profile->loopEndTime);
  }
}

// The title scene's music object, as the game decodes it: the clip runs a
// second past the loop end, and the title starts once boot is over.
TEST(CommittedMusic, TheTitleTemplatePlaysTheTitleAfterBoot) {
  SoundRig rig;
  ASSERT_TRUE(rig.Load());
  auto tmpl = eng::Resources::Load<eng::ObjectTemplate>("Prefabs/Sound/TitleBGM");
  ASSERT_TRUE(tmpl);
  GameContext::bootComplete = false;
  eng::GameObject* go = tmpl->Instantiate();
  auto* ctrl = go->GetComponent<BGMPlayerCtrl>();
  auto* player = go->GetComponent<BGMPlayer>();
  ASSERT_TRUE(ctrl && player);
  rig.engine.Frames(2);
  EXPECT_FALSE(player->IsPlaying());
  GameContext::bootComplete = true;
  rig.engine.Frame();
  GameContext::bootComplete = false;
  EXPECT_TRUE(player->IsPlayingName("bgm_title"));

  eng::AudioClipPtr clip = ctrl->clip.Get();
  std::shared_ptr<BGMProfile> profile = ctrl->profile.Get();
  ASSERT_TRUE(clip && profile);
  EXPECT_EQ(clip->Frequency(), 44100);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Samples(), static_cast<int>(profile->loopEndTime) + 44100);
  EXPECT_EQ(profile->ProblemWithClip(clip->Samples(), clip->Frequency()), "");
  // Near the end of the first pass it jumps into the loop, overshoot kept.
  player->Seek(profile->endTime - 100.0f, BGMTimeType::TimeSamples);
  rig.engine.Frames(2);
  EXPECT_EQ(player->GetPosition(BGMTimeType::TimeSamples), profile->loopStartTime - 100.0f + 2 * 735.0f);
}

// Streamed a chunk at a time, each track's loop jump plays exactly the samples
// the whole decode holds: the first pass up to its end, then the loop start.
TEST(CommittedMusic, TheLoopJumpPlaysTheRenderedTrackSampleForSample) {
  SoundRig rig;
  ASSERT_TRUE(rig.Load());
  auto* device = dynamic_cast<eng::NullAudioDevice*>(&eng::AudioSystem::Get().Device());
  ASSERT_NE(device, nullptr);
  for (const char* name : {"bgm_title", "bgm_boss_oyla"}) {
    SCOPED_TRACE(name);
    rig.mgr->PlayBGM(BGMChannel::Normal, name, false, 0.0f);
    BGMPlayer* player = rig.mgr->GetChannelPlayer(BGMChannel::Normal);
    eng::AudioClipPtr clip = player->Source()->Clip();
    auto profile = rig.mgr->FindBGMProfile(name);
    ASSERT_TRUE(clip && profile);
    EXPECT_TRUE(clip->Streamed());

    const std::string path = (eng::Resources::Root() / (SoundMgr::GetMusicPath(name) + ".ogg")).string();
    const auto bytes = eng::Files::ReadBytes(path);
    ASSERT_TRUE(bytes) << path;
    eng::audio_detail::DecodedPcm whole;
    std::string error;
    ASSERT_TRUE(eng::audio_detail::DecodeVorbis(*bytes, whole, error)) << error;
    ASSERT_EQ(whole.pcm.size(), static_cast<std::size_t>(clip->Samples()) * 2) << "the same length either way";

    const int before = 2000, frames = 6;  // 4410 samples: the jump falls in the third frame
    const auto end = static_cast<std::size_t>(profile->endTime),
               start = static_cast<std::size_t>(profile->loopStartTime);
    player->Seek(profile->endTime - before, BGMTimeType::TimeSamples);
    device->SetCapture(true);
    rig.engine.Frames(frames);
    device->SetCapture(false);
    const std::vector<std::int16_t> heard = device->TakeCaptured();
    const std::size_t after = frames * 735 - before;
    ASSERT_EQ(heard.size(), (before + after) * 2);
    std::vector<std::int16_t> expected(whole.pcm.begin() + (end - before) * 2, whole.pcm.begin() + end * 2);
    expected.insert(expected.end(), whole.pcm.begin() + start * 2, whole.pcm.begin() + (start + after) * 2);
    EXPECT_TRUE(heard == expected);
    EXPECT_EQ(player->GetPosition(BGMTimeType::TimeSamples), static_cast<float>(start + after));

    // The render's tail past the end repeats the loop's start for longer than
    // the longest frame, so a seek a frame late would sound the same: the
    // source itself must have made the jump.
    EXPECT_EQ(player->Source()->LoopJumps(), 1);
    rig.mgr->StopAllBGM(false);
  }
}

}  // namespace
}  // namespace qv
