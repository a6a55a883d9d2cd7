/*
 * Checks sound effects, reserved channels and background music, using short WAV files generated in
 * memory and written before the manager exists. The manager preloads the sound folder when first
 * asked for, so SetUp only resets the type and writes files, and Make then triggers the loading.
 * Effects take a channel from a pool and give it back when they end, music has one source of its
 * own, and frames are stepped to let clips finish and fades advance.
 */
#include "core/sound_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "engine/log.h"
#include "tests/core/temp_assets.h"

namespace {

using qv::SoundManager;
using qv::SoundPlayMode;

// A mono 16-bit WAV of a quiet tone.
std::string Wav(float seconds, int rate = 8000) {
  // Each sample takes two bytes: 0.1 s at 8000 per second gives 800 samples and 1600 bytes of
  // data.
  const int samples = static_cast<int>(seconds * rate);
  std::string out;
  // The bytes are copied in the machine's own order, which matches the little-endian WAV format on
  // a little-endian machine.
  auto u32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
  out += "RIFF";
  // The size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
  // data header make 36, so 800 samples give 1636.
  u32(36 + samples * 2);
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  // Bytes per second, at one channel of two bytes per sample: 16000 for the default rate.
  u32(rate * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(samples * 2);
  // A ramp from 0 to 1500 that repeats every 16 samples, 500 times a second at the default rate.
  for (int i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i % 16) * 100));
  return out;
}

class SoundManagerTest : public TempAssetsTest {
 protected:
  void SetUp() override {
    TempAssetsTest::SetUp();
    SoundManager::ResetTypeForTesting();
    Write("Sound/hit.wav", Wav(0.1f));
    Write("Sound/shot.wav", Wav(0.1f));
    Write("Sound/Music/theme.wav", Wav(2.0f));
    Write("Sound/Music/other.wav", Wav(2.0f));
    Write("Sound/more/hit.wav", Wav(0.5f));  // same name, later in path order: the first stays
  }
  // The mode is set on the one shared instance, so calling this again changes the mode and keeps
  // channels and clips.
  SoundManager* Make(SoundPlayMode mode = SoundPlayMode::Immediate) {
    SoundManager* m = SoundManager::GetInstance();
    m->m_PlayMode = mode;
    return m;
  }
  // Counts channels taken, not sounds heard: a reserved channel is included even while silent.
  int Busy(SoundManager* m) const { return static_cast<int>(m->Channels()->Busy().size()); }
};

TEST_F(SoundManagerTest, PreloadsTheSoundFolderAndLoadsOthersByName) {
  eng::LogCapture log;
  SoundManager* m = Make();
  EXPECT_TRUE(log.Contains("SoundManager.LoadSounds() : clip is Exist in m_AudioClipsDic, clip.name = hit"));
  // Five files but four clips, since the two named "hit" share one name.
  EXPECT_TRUE(log.Contains("SoundManager: LoadSounds() : Finished! AudioClips.Count = 4"));
  auto hit = m->GetClip("hit");
  ASSERT_TRUE(hit);
  // The length tells which "hit" was kept: 0.1 s for the first file, 0.5 s for the one in
  // Sound/more.
  EXPECT_NEAR(hit->Length(), 0.1f, 1e-3f);
  EXPECT_EQ(m->GetClip("theme"), m->GetClip("theme"));
  Write("Sound/late.wav", Wav(0.2f));
  // The file was written after the preload, so this clip can only come from loading by name on
  // demand.
  ASSERT_TRUE(m->GetClip("late"));
  EXPECT_EQ(m->GetClip("missing"), nullptr);
  EXPECT_EQ(m->GetClip(""), nullptr);
  EXPECT_FALSE(m->PlaySound("missing"));

  ASSERT_NE(m->BgmSource(), nullptr);
  EXPECT_EQ(m->BgmSource()->GetGameObject()->GetName(), "[_BGM]");
  EXPECT_EQ(m->Channels()->Count(), 3);
  EXPECT_EQ(m->Channels()->Free()[2]->object->GetName(), "sound_2");
  EXPECT_TRUE(m->GetGameObject()->GetScene()->IsPersistent());
}

TEST_F(SoundManagerTest, OnePlayPerSoundPerFrameInEveryMode) {
  struct Case {
    SoundPlayMode mode;
    bool insideTheCall;
  };
  for (const Case& c : {Case{SoundPlayMode::Immediate, true}, Case{SoundPlayMode::PerFrame, false},
                        Case{SoundPlayMode::LateFrame, false}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    SoundManager* m = Make(c.mode);
    // The manager is shared by all three rounds, so channels still busy from the round before are
    // cleared first.
    m->StopAllSounds();
    EXPECT_TRUE(m->PlaySound("hit"));
    EXPECT_TRUE(m->PlaySound("hit"));  // asked twice, queued once
    // Playing by clip and playing by name count as the same sound within a frame.
    EXPECT_TRUE(m->PlaySound(m->GetClip("hit")));
    EXPECT_EQ(m->IsSoundPlaying("hit"), c.insideTheCall);
    engine.Frame();
    EXPECT_TRUE(m->IsSoundPlaying("hit"));
    EXPECT_EQ(Busy(m), 1);
    m->PlaySound("hit");  // a new frame: plays again
    engine.Frame();
    // The clip lasts about 6 frames, so the first play still holds its channel when the second one
    // starts.
    EXPECT_EQ(Busy(m), 2);
  }
}

TEST_F(SoundManagerTest, AFourthSoundMakesChannelThreeAndFinishedOnesReturn) {
  SoundManager* m = Make();
  m->PlaySound3D("theme", {1, 2, 3});
  m->PlaySound("other");
  m->PlaySound("hit");
  // The pool starts with three channels, and all of them are now in use.
  EXPECT_EQ(m->Channels()->Free().size(), 0u);
  m->PlaySound("shot");
  EXPECT_EQ(m->Channels()->Count(), 4);
  EXPECT_EQ(m->Channels()->Busy().back()->object->GetName(), "sound_3");
  EXPECT_EQ(m->Channels()->Busy().front()->source->SpatialBlend(), 1.0f);
  EXPECT_EQ(m->Channels()->Busy().front()->object->GetTransform()->GetPosition(), eng::Vec3(1, 2, 3));
  // 12 frames are about 0.2 s: past the 0.1 s clips, well short of the 2 s tracks.
  engine.Frames(12);  // the short ones have ended
  EXPECT_EQ(Busy(m), 2);
  EXPECT_FALSE(m->IsSoundPlaying("hit"));
  m->StopSound("theme");
  m->StopSound(m->GetClip("other"));
  EXPECT_EQ(Busy(m), 0);

  // Switched off, sounds are dropped.
  m->DisableSound();
  // True although nothing will play, so the result must not be read as "the sound is audible".
  EXPECT_TRUE(m->PlaySound("hit"));
  EXPECT_EQ(Busy(m), 0);
}

TEST_F(SoundManagerTest, ReservedChannelsStayOutOfRecycling) {
  SoundManager* m = Make();
  qv::ISoundHandle* h = m->CreateSoundHandle("voice");
  ASSERT_NE(h, nullptr);
  // An ordinary channel with nothing playing would go back to the free list in these frames.
  engine.Frames(3);  // nothing plays on it yet
  EXPECT_EQ(Busy(m), 1);
  h->Play("hit");
  EXPECT_TRUE(h->IsPlaying());
  EXPECT_TRUE(h->Is2D());
  h->SetIs2D(false);
  EXPECT_FALSE(h->Is2D());
  engine.Frames(12);  // a sound that does not loop has ended
  EXPECT_FALSE(h->IsPlaying());
  EXPECT_EQ(Busy(m), 1);
  m->StopAllSounds();
  // Stopping everything silences a reserved channel but does not release it; only
  // ReleaseSoundHandle below does.
  EXPECT_EQ(Busy(m), 1);
  m->ReleaseSoundHandle("voice");
  EXPECT_EQ(Busy(m), 0);
  // Every channel is free exactly once.
  std::set<qv::SoundChannel*> distinct;
  for (const auto& c : m->Channels()->Free()) distinct.insert(c.get());
  EXPECT_EQ(distinct.size(), m->Channels()->Free().size());
  // The set would shrink if a channel were listed twice, and this count would differ if one were
  // lost.
  EXPECT_EQ(static_cast<int>(distinct.size()), m->Channels()->Count());
}

TEST_F(SoundManagerTest, MusicFadesAndSwitches) {
  SoundManager* m = Make();
  engine.Frame();  // a frame step for the fade to count
  int done = 0;
  ASSERT_TRUE(m->FadeInBGM("theme", 0.0f, 0.8f, [&] { ++done; }));
  EXPECT_FLOAT_EQ(m->BgmSource()->Volume(), 0.8f);  // full in the first step
  EXPECT_TRUE(m->BgmSource()->Loop());
  // Even with no fade time the completion action waits for the next frame, although the volume is
  // already there.
  EXPECT_EQ(done, 0);
  engine.Frame();
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(m->IsBGMClipPlaying("theme"));

  // To the track already playing: nothing.
  m->SwitchBGM("theme", 1.0f, 1.0f, 0.3f);
  engine.Frames(5);
  EXPECT_FLOAT_EQ(m->BgmSource()->Volume(), 0.8f);

  m->SwitchBGM("other", 0.1f, 0.1f, 0.5f);
  // Three frames are 0.05 s, halfway through fading out the old track. With 20 more the total is
  // about 0.38 s, beyond the 0.2 s that both fades take.
  engine.Frames(3);
  EXPECT_LT(m->BgmSource()->Volume(), 0.8f);
  engine.Frames(20);
  EXPECT_TRUE(m->IsBGMClipPlaying("other"));
  EXPECT_FLOAT_EQ(m->BgmSource()->Volume(), 0.5f);

  // Fades count scaled time.
  eng::Time::SetTimeScale(0.0f);
  m->FadeOutBGM(0.1f);
  // Twenty frames would be plenty for a 0.1 s fade, but with time standing still the music goes
  // on.
  engine.Frames(20);
  EXPECT_TRUE(m->IsBGMPlaying());
  eng::Time::SetTimeScale(1.0f);
  engine.Frames(10);
  EXPECT_FALSE(m->IsBGMPlaying());

  int outDone = 0;
  m->FadeOutBGM(1.0f, [&] { ++outDone; });  // nothing plays: at once
  EXPECT_EQ(outDone, 1);
}

TEST_F(SoundManagerTest, SwitchingMusicOffAndOn) {
  SoundManager* m = Make();
  std::vector<bool> events;
  m->AddBGMSwitchListener([&](bool on) { events.push_back(on); });
  m->PlayBGM("theme", 0.5f);
  m->DisableBGM();
  m->DisableBGM();
  // The second DisableBGM changes nothing, so listeners hear of one switch only.
  EXPECT_EQ(events, (std::vector<bool>{false}));
  EXPECT_FALSE(m->IsBGMPlaying());
  EXPECT_TRUE(m->PlayBGM("other"));  // set up, not started
  EXPECT_FALSE(m->IsBGMPlaying());
  m->EnableBGM();
  EXPECT_EQ(events, (std::vector<bool>{false, true}));
  // Switching on starts the track set up last, not "theme", which was playing when music went off.
  EXPECT_TRUE(m->IsBGMClipPlaying("other"));
}

}  // namespace
