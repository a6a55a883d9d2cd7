/*
 * Drives eng::ClipPlayer frame by frame on a null audio device and checks the play position to the
 * exact sample, then checks how eng::AudioSystem picks its device and is found as the current
 * service. Positions advance when Frames passes a time step to AudioSystem::Update, so the results
 * do not depend on real time. Expected numbers are frequency times step: 44100 Hz at 1/60 s gives
 * 735 samples a frame, 48000 Hz gives 800.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_player.h"
#include "engine/audio/null_audio_device.h"
#include "engine/log.h"

namespace {

// The length is in frames, so the buffer holds frames times channels zeros; the position tests
// count in the same per-channel unit.
eng::AudioClipPtr Silence(int frequency, int frames, int channels = 1) {
  return eng::AudioClip::FromPcm("silence", frequency, channels,
                                 std::vector<std::int16_t>(static_cast<std::size_t>(frames * channels), 0));
}

// A service on the null device with its own frame clock.
struct NullAudio {
  // Borrowed: the system owns the device, so this pointer is valid only as long as the system is.
  eng::NullAudioDevice* device;
  eng::AudioSystem system;
  NullAudio() : NullAudio(std::make_unique<eng::NullAudioDevice>()) {}
  // Members initialise in declaration order, so device must stay declared before system: d.get()
  // has to run before d is moved away.
  explicit NullAudio(std::unique_ptr<eng::NullAudioDevice> d) : device(d.get()), system(std::move(d)) {}
  void Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) system.Update(dt);
  }
};

TEST(ClipPlayer, PositionFollowsTheFrameClockToTheSample) {
  struct Case {
    int frequency;
    double frameTime;
    int frames;
    int expected;
  };
  // The 1/144 row catches rounding per frame: four frames of 306.25 make 1225, while four of 306
  // would make 1224.
  const Case cases[] = {
      {44100, 1.0 / 60, 60, 44100},  // 735 a frame
      {44100, 1.0 / 60, 7, 5145},     {48000, 1.0 / 120, 13, 5200},
      {22050, 1.0 / 30, 90, 66150},   {44100, 1.0 / 144, 4, 1225},  // 306.25 a frame: the fraction carries
      {44100, 1.0 / 144, 144, 44100},
  };
  for (const Case& c : cases) {
    NullAudio audio;
    eng::ClipPlayer src(&audio.system);
    // Ten seconds of clip outlast the longest case, 90 frames at 1/30 s or three seconds, so no
    // row meets the end.
    src.SetClip(Silence(c.frequency, c.frequency * 10));
    src.Play();
    audio.Frames(c.frames, c.frameTime);
    EXPECT_EQ(src.TimeSamples(), c.expected) << c.frequency << " Hz, " << c.frames << " frames";
    EXPECT_FLOAT_EQ(src.Time(), static_cast<float>(static_cast<double>(c.expected) / c.frequency));
    EXPECT_TRUE(src.IsPlaying());
  }
}

TEST(ClipPlayer, SeeksLandOnExactSamplesAndHoldUntilTheClockMoves) {
  NullAudio audio;
  eng::ClipPlayer src(&audio.system);
  src.SetClip(Silence(44100, 44100 * 200));
  src.Play();
  audio.Frames(3, 1.0 / 60);

  src.SetTime(2.5f);
  EXPECT_EQ(src.TimeSamples(), 110250);
  EXPECT_EQ(src.TimeSamples(), 110250) << "no movement before the next frame";
  audio.Frames(1, 1.0 / 60);
  EXPECT_EQ(src.TimeSamples(), 110250 + 735);

  // The stage clock's re-alignment: start sample plus the frame's sample.
  src.SetTimeSamples(110250 + 44100 * 30);
  audio.Frames(2, 1.0 / 60);
  EXPECT_EQ(src.TimeSamples(), 110250 + 44100 * 30 + 1470);

  // Seconds truncate to samples; negative seeks clamp to 0.
  src.SetTime(100.03f);
  // 100.03 has no exact float, so the expected value widens the same float to double before
  // multiplying and truncating, and thus carries the same error.
  EXPECT_EQ(src.TimeSamples(), static_cast<int>(static_cast<double>(100.03f) * 44100));
  src.SetTime(-4.0f);
  EXPECT_EQ(src.TimeSamples(), 0);
  src.SetTimeSamples(-10);
  EXPECT_EQ(src.TimeSamples(), 0);
}

TEST(ClipPlayer, PlayStartsWhereAStoppedSourceWasSetAndStopRewinds) {
  NullAudio audio;
  eng::ClipPlayer src(&audio.system);
  src.SetClip(Silence(48000, 48000 * 5));

  src.SetTimeSamples(4000);
  EXPECT_EQ(src.TimeSamples(), 4000);
  audio.Frames(5, 1.0 / 60);
  EXPECT_EQ(src.TimeSamples(), 4000) << "a stopped source does not move";
  src.Play();
  audio.Frames(1, 1.0 / 60);
  // 4000 from the seek plus one frame of 800; the five frames before Play added nothing.
  EXPECT_EQ(src.TimeSamples(), 4800);

  src.Play();  // again while playing: from the top
  EXPECT_EQ(src.TimeSamples(), 0);
  audio.Frames(1, 1.0 / 60);
  EXPECT_EQ(src.TimeSamples(), 800);

  src.Stop();
  EXPECT_FALSE(src.IsPlaying());
  EXPECT_EQ(src.TimeSamples(), 0);
}

TEST(ClipPlayer, PositionWrapsAcrossTheLoopAndAPlayedOutClipRewinds) {
  NullAudio audio;
  eng::ClipPlayer looping(&audio.system);
  eng::ClipPlayer once(&audio.system);
  // Shorter than two frames, so the second update crosses the end: 1600 wraps to 600 in the
  // looping player and resets the other to 0.
  auto clip = Silence(48000, 1000);  // 800 samples a frame at 60 Hz
  looping.SetClip(clip);
  looping.SetLoop(true);
  once.SetClip(clip);
  looping.Play();
  once.Play();

  audio.Frames(1, 1.0 / 60);
  EXPECT_EQ(looping.TimeSamples(), 800);
  EXPECT_EQ(once.TimeSamples(), 800);
  audio.Frames(1, 1.0 / 60);
  EXPECT_EQ(looping.TimeSamples(), 600);
  EXPECT_TRUE(looping.IsPlaying());
  EXPECT_EQ(once.TimeSamples(), 0);
  EXPECT_FALSE(once.IsPlaying());
  audio.Frames(4, 1.0 / 60);
  // The third of these frames lands exactly on 1000, which must read as 0 and not as the clip
  // length.
  EXPECT_EQ(looping.TimeSamples(), 800);  // 400, 200, 0, 800

  // A seek past the end wraps when looping, stops at the last sample otherwise.
  looping.SetTimeSamples(2500);
  // 2500 modulo 1000 is 500; without a loop the seek is held at 999, the last valid index.
  EXPECT_EQ(looping.TimeSamples(), 500);
  once.SetTimeSamples(2500);
  EXPECT_EQ(once.TimeSamples(), 999);

  // Played out, it starts from the top again.
  once.Play();
  audio.Frames(1, 1.0 / 60);
  EXPECT_EQ(once.TimeSamples(), 0) << "999 + 800 ran past the end";
  EXPECT_FALSE(once.IsPlaying());
  once.Play();
  audio.Frames(1, 1.0 / 60);
  EXPECT_EQ(once.TimeSamples(), 800);
  EXPECT_TRUE(once.IsPlaying());
}

TEST(ClipPlayer, PauseHoldsThePositionAndUnPauseGoesOn) {
  NullAudio audio;
  eng::ClipPlayer src(&audio.system);
  src.SetClip(Silence(44100, 44100 * 10));
  src.Play();
  audio.Frames(10, 1.0 / 60);
  src.Pause();
  EXPECT_FALSE(src.IsPlaying());
  EXPECT_TRUE(src.IsPaused());
  audio.Frames(10, 1.0 / 60);
  // Ten frames of 735 before the pause; the ten after it must leave no trace, now or once playback
  // resumes.
  EXPECT_EQ(src.TimeSamples(), 7350);

  src.SetTimeSamples(1000);  // seeking while paused keeps it paused
  audio.Frames(3, 1.0 / 60);
  EXPECT_EQ(src.TimeSamples(), 1000);
  EXPECT_TRUE(src.IsPaused());

  src.UnPause();
  EXPECT_TRUE(src.IsPlaying());
  audio.Frames(10, 1.0 / 60);
  EXPECT_EQ(src.TimeSamples(), 1000 + 7350);

  // Playback is already running here, so the lines after Stop check the other idle case: neither
  // Pause nor UnPause may bring a stopped player into a paused or playing state.
  src.UnPause();  // not paused: no effect
  src.Stop();
  src.Pause();  // stopped: stays stopped
  EXPECT_FALSE(src.IsPaused());
  src.UnPause();
  EXPECT_FALSE(src.IsPlaying());
}

TEST(ClipPlayer, ListenerPauseHoldsEveryPlayerAndKeepsTheirOwnStates) {
  NullAudio audio;
  auto clip = Silence(44100, 44100 * 10);
  eng::ClipPlayer playing(&audio.system), paused(&audio.system), later(&audio.system);
  for (auto* s : {&playing, &paused, &later}) s->SetClip(clip);
  playing.Play();
  paused.Play();
  audio.Frames(2, 1.0 / 60);
  paused.Pause();

  audio.system.SetPaused(true);
  later.Play();  // started under the pause: waits at 0
  audio.Frames(5, 1.0 / 60);
  EXPECT_EQ(playing.TimeSamples(), 1470);
  EXPECT_EQ(paused.TimeSamples(), 1470);
  EXPECT_EQ(later.TimeSamples(), 0);
  // IsPlaying reports the player's own state, so it stays true under the listener pause although
  // the position stands still.
  EXPECT_TRUE(playing.IsPlaying());
  EXPECT_TRUE(later.IsPlaying());
  EXPECT_TRUE(paused.IsPaused());

  // A player paused by itself under the listener pause stays paused after it.
  playing.Pause();
  playing.UnPause();
  audio.system.SetPaused(false);
  audio.Frames(1, 1.0 / 60);
  // Only the one frame after the release counts; the five held frames are not caught up.
  EXPECT_EQ(playing.TimeSamples(), 1470 + 735);
  EXPECT_EQ(later.TimeSamples(), 735);
  EXPECT_EQ(paused.TimeSamples(), 1470);
  EXPECT_TRUE(paused.IsPaused());
}

TEST(ClipPlayer, ClipAndVolumeChanges) {
  NullAudio audio;
  eng::ClipPlayer src(&audio.system);
  auto a = Silence(44100, 44100);
  auto b = Silence(22050, 22050);
  src.SetClip(a);
  src.Play();
  audio.Frames(2, 1.0 / 60);
  // Assigning the same clip pointer must not restart playback, whereas a different clip resets
  // state and position.
  src.SetClip(a);  // same clip: carries on
  EXPECT_TRUE(src.IsPlaying());
  EXPECT_EQ(src.TimeSamples(), 1470);
  src.SetClip(b);  // another: stopped at the top
  EXPECT_FALSE(src.IsPlaying());
  EXPECT_EQ(src.TimeSamples(), 0);
  src.SetClip(nullptr);
  src.Play();
  EXPECT_FALSE(src.IsPlaying()) << "nothing to play";
  EXPECT_EQ(src.Time(), 0.0f);

  // Volumes outside 0 to 1 are clamped, for the player here and for the master volume below.
  src.SetVolume(1.7f);
  EXPECT_EQ(src.Volume(), 1.0f);
  src.SetVolume(-0.2f);
  EXPECT_EQ(src.Volume(), 0.0f);
  audio.system.SetMasterVolume(0.4f);
  // Read from the device without running a frame, so the gain has to reach it within
  // SetMasterVolume.
  EXPECT_FLOAT_EQ(audio.device->MasterGain(), 0.4f);
  audio.system.SetMasterVolume(3.0f);
  EXPECT_FLOAT_EQ(audio.system.MasterVolume(), 1.0f);
}

TEST(ClipPlayer, OutlivingItsServiceLeavesItSilentAndSafe) {
  auto clip = Silence(44100, 44100);
  // Held outside the inner scope so that the player is still alive when its service is destroyed;
  // optional allows building it inside.
  std::optional<eng::ClipPlayer> src;
  {
    NullAudio audio;
    src.emplace(&audio.system);
    src->SetClip(clip);
    src->Play();
  }
  EXPECT_FALSE(src->IsPlaying());
  src->Play();
  // With the service gone the seek is dropped, so the position reads 0 and not 10. The reset below
  // also runs the destructor without a service.
  src->SetTimeSamples(10);
  EXPECT_EQ(src->TimeSamples(), 0);
  src.reset();
}

TEST(AudioSystem, PicksTheNullDeviceWhenAskedOrWhenAudioIsDummy) {
  EXPECT_TRUE(eng::AudioSystem(eng::AudioSystemOptions{.nullDevice = true}).IsNullDevice());

  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied into a string because the pointer from getenv may stop being valid once setenv changes
  // the variable.
  std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  // The variable must be set before the system is constructed. It is process-wide, so it is put
  // back afterwards, or removed if it was unset, to keep other tests unaffected.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_TRUE(eng::AudioSystem().IsNullDevice());
  if (saved)
    setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioSystem, GetServesTheFirstLiveService) {
  NullAudio audio;
  // Holds only if no earlier service is still alive in the process, so tests must not leak one.
  EXPECT_EQ(eng::AudioSystem::Current(), &audio.system);
  EXPECT_EQ(&eng::AudioSystem::Get(), &audio.system);
  eng::ClipPlayer src;  // no service named: the current one
  EXPECT_EQ(src.System(), &audio.system);
  // The static listener calls name no service; their effect has to show on the current one.
  eng::AudioListener::SetVolume(0.25f);
  EXPECT_FLOAT_EQ(audio.device->MasterGain(), 0.25f);
  eng::AudioListener::SetPause(true);
  EXPECT_TRUE(audio.system.Paused());
}

}  // namespace
