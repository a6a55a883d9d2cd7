/*
 * Runs audio source components through the engine's headless frame loop, where the null device
 * moves play positions by frame time and they can be compared to the exact sample. A default frame
 * is 1/60 s, which is 735 samples at 44100 Hz, and most expected positions are multiples of that.
 * An EngineTestScope supplies the engine for the tests that step frames. The two loading tests
 * write sound files into a temporary folder and point the Resources root at it; that root is
 * shared state, so they clear it again before they end.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/testing.h"
#include "engine/thread_pool.h"
#include "tests/engine/audio_fixtures.h"

namespace {

eng::AudioClipPtr Silence(int frequency, int frames) {
  return eng::AudioClip::FromPcm("silence", frequency, 1,
                                 std::vector<std::int16_t>(static_cast<std::size_t>(frames), 0));
}

TEST(AudioSourceComponent, TheFrameLoopMovesItOnTheHeadlessClock) {
  eng::EngineTestScope engine;
  auto* go = eng::GameObject::Create("music");
  auto* src = go->AddComponent<eng::AudioSource>();
  ASSERT_TRUE(eng::AudioSystem::Get().IsNullDevice()) << "headless runs use the null device";
  src->SetClip(Silence(44100, 44100 * 60));
  src->Play();
  // Sixty frames of 735 samples make exactly one second.
  engine.Frames(60);
  EXPECT_EQ(src->TimeSamples(), 44100);

  // Music re-aligned from a fixed step holds until the next rendered frame.
  src->SetTimeSamples(110250);
  EXPECT_EQ(src->TimeSamples(), 110250);
  engine.Frame();
  EXPECT_EQ(src->TimeSamples(), 110250 + 735);

  // Game time scale does not touch audio: it runs on unscaled time.
  eng::Time::SetTimeScale(0.0f);
  // With the time scale at zero these two frames still add 735 samples each, which makes three
  // frames since the seek.
  engine.Frames(2);
  EXPECT_EQ(src->TimeSamples(), 110250 + 3 * 735);
  eng::Time::SetTimeScale(1.0f);

  // At 120 frames a second a frame is 44100 / 120 = 367.5 samples. Four of them make 1470, two
  // more than 4 * 367, so dropping the fraction each frame would fall short.
  engine.SetFrameTime(1.0 / 120);
  engine.Frames(4);
  EXPECT_EQ(src->TimeSamples(), 110250 + 3 * 735 + 4 * 367 + 2) << "367.5 a frame, the half carried";
}

TEST(AudioSourceComponent, PlayOnAwakeAndDeactivation) {
  eng::EngineTestScope engine;
  auto clip = Silence(48000, 48000 * 10);

  auto* quiet = eng::GameObject::Create("quiet");
  // Deactivated before the component is added, so play-on-awake cannot fire until the clip and
  // looping are set and the object is activated below.
  quiet->SetActive(false);
  auto* src = quiet->AddComponent<eng::AudioSource>();
  src->SetClip(clip);
  src->SetLoop(true);
  EXPECT_FALSE(src->IsPlaying());
  {
    eng::LogCapture cap;
    src->Play();  // inactive: refused
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(cap.Count(eng::LogLevel::Warning), 1);
  }
  quiet->SetActive(true);  // play-on-awake starts it
  EXPECT_TRUE(src->IsPlaying());
  engine.Frames(3);
  // 48000 / 60 = 800 samples a frame, three times.
  EXPECT_EQ(src->TimeSamples(), 2400);

  quiet->SetActive(false);  // deactivating stops and rewinds
  EXPECT_FALSE(src->IsPlaying());
  EXPECT_EQ(src->TimeSamples(), 0);

  auto* manual = eng::GameObject::Create("manual");
  auto* other = manual->AddComponent<eng::AudioSource>();
  // Cleared before the source is disabled and enabled again, since enabling is a point where
  // play-on-awake could start the clip.
  other->SetPlayOnAwake(false);
  other->SetClip(clip);
  other->SetEnabled(false);
  other->SetEnabled(true);
  EXPECT_FALSE(other->IsPlaying());

  // A destroyed source leaves the service; frames keep running.
  eng::DestroyImmediate(manual);
  engine.Frames(2);
}

TEST(AudioSourceComponent, ListenerPauseAndAFreshServiceForEachEngineRun) {
  // Made outside the inner scope, so the clip outlives the engine run that plays it.
  auto clip = Silence(44100, 44100 * 10);
  {
    eng::EngineTestScope engine;
    auto* src = eng::GameObject::Create("a")->AddComponent<eng::AudioSource>();
    eng::GameObject::Create("ears")->AddComponent<eng::AudioListener>();
    src->SetClip(clip);
    src->Play();
    engine.Frames(2);
    eng::AudioListener::SetPause(true);
    eng::AudioListener::SetVolume(0.5f);
    engine.Frames(5);
    // Two frames of 735 ran before the pause; the five paused frames add nothing.
    EXPECT_EQ(src->TimeSamples(), 1470);
    EXPECT_TRUE(src->IsPlaying());
    eng::AudioListener::SetPause(false);
    engine.Frame();
    EXPECT_EQ(src->TimeSamples(), 2205);
    // The scope ends with the pause on and the volume at 0.5, so the checks on the next engine run
    // show that neither setting carries over.
    eng::AudioListener::SetPause(true);
  }
  eng::EngineTestScope engine;
  EXPECT_FALSE(eng::AudioListener::Pause());
  EXPECT_EQ(eng::AudioListener::Volume(), 1.0f);
}

TEST(AudioSourceComponent, ClipsLoadAsResources) {
  audio_test::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "Sound");
  audio_test::WriteFile(dir.Path() / "Sound" / "se_ok00.wav",
                        audio_test::WavBytes16(22050, 1, std::vector<std::int16_t>(2205, 100)));
  // Starts with the marker of an Ogg page but stops after seven bytes, too short for a page
  // header, so decoding has to fail and log the name.
  audio_test::WriteFile(dir.Path() / "Sound" / "broken.ogg", {'O', 'g', 'g', 'S', 0, 0, 0});
  eng::Resources::SetRoot(dir.Path());
  eng::RegisterAudioResources();

  // The path is given without an extension, and the clip's name is its last part without the
  // folder.
  auto clip = eng::Resources::Load<eng::AudioClip>("Sound/se_ok00");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), "se_ok00");
  EXPECT_EQ(clip->Samples(), 2205);
  {
    eng::LogCapture cap;
    EXPECT_FALSE(eng::Resources::Load<eng::AudioClip>("Sound/broken"));
    EXPECT_TRUE(cap.Contains("broken"));
  }
  // Clears the loaded clips and the root while the folder still exists; a later test would
  // otherwise start with a root that points to a removed folder.
  eng::Resources::Clear();
  eng::Resources::SetRoot({});
}

TEST(AudioSourceComponent, MusicLoadsAsynchronously) {
  audio_test::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "Music");
  // 44100 * 2 interleaved values are one second of stereo, and Samples() counts them as 44100
  // frames.
  audio_test::WriteFile(dir.Path() / "Music" / "stage1.ogg",
                        audio_test::OggVorbisBytes(44100, 2, std::vector<float>(44100 * 2, 0.0f)));
  eng::EngineTestScope engine;
  eng::Resources::SetRoot(dir.Path());
  eng::RegisterAudioResources();

  auto req = eng::Resources::LoadAsync<eng::AudioClip>("Music/stage1");
  eng::ThreadPool::Shared().WaitIdle();  // headless frames do not wait for the decoder
  engine.Frame();
  ASSERT_TRUE(req->IsDone());
  auto clip = req->Get();
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), "stage1");
  EXPECT_EQ(clip->Samples(), 44100);
  auto* src = eng::GameObject::Create("bgm")->AddComponent<eng::AudioSource>();
  src->SetClip(clip);
  src->SetLoop(true);
  src->Play();
  engine.Frames(61);
  EXPECT_EQ(src->TimeSamples(), 735);  // 61 frames of 735 wrap once at 44100
  eng::Resources::Clear();
  eng::Resources::SetRoot({});
}

}  // namespace
