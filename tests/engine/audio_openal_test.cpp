// The OpenAL backend on OpenAL Soft's own silent output: it mixes in real
// time, so these checks hold positions still (stopped or paused) before
// comparing them.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_player.h"

namespace {

// A frame holds one value per channel, so the buffer needs frames * channels zeros: 441000 stereo
// frames take 882000.
eng::AudioClipPtr Silence(int frequency, int frames, int channels) {
  return eng::AudioClip::FromPcm("silence", frequency, channels,
                                 std::vector<std::int16_t>(static_cast<std::size_t>(frames * channels), 0));
}

std::unique_ptr<eng::AudioDevice> OpenSilentOpenAL() {
  // Set before the device is created, because OpenAL Soft takes its driver choice from the
  // environment when it starts up. The 1 replaces a value that is already set.
  setenv("ALSOFT_DRIVERS", "null", 1);
  return eng::CreateOpenALAudioDevice();
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TEST(OpenALAudio, SeeksPausesAndRewindsOnTheMixer) {
  auto device = OpenSilentOpenAL();
  if (!device) GTEST_SKIP() << "OpenAL Soft without its null output";
  eng::AudioSystem system(std::move(device));
  ASSERT_FALSE(system.IsNullDevice());

  eng::ClipPlayer src(&system);
  src.SetClip(Silence(44100, 44100 * 10, 2));
  src.SetTimeSamples(5000);
  EXPECT_EQ(src.TimeSamples(), 5000);
  src.Play();
  EXPECT_TRUE(src.IsPlaying());
  // The mixer may have moved on since Play, so just a lower bound can be checked here.
  EXPECT_GE(src.TimeSamples(), 5000);

  src.Pause();
  // Read after Pause, when the position stands still. Had playback gone on, 40 ms would add about
  // 1764 samples.
  const int held = src.TimeSamples();
  Sleep(40);
  system.Update(0.04);
  EXPECT_EQ(src.TimeSamples(), held);
  EXPECT_FALSE(src.IsPlaying());
  src.SetTimeSamples(123456);
  EXPECT_EQ(src.TimeSamples(), 123456);
  src.UnPause();
  EXPECT_TRUE(src.IsPlaying());
  EXPECT_GE(src.TimeSamples(), 123456);

  // The listener's pause holds it too, and it still counts as playing.
  system.SetPaused(true);
  const int underPause = src.TimeSamples();
  Sleep(40);
  system.Update(0.04);
  EXPECT_EQ(src.TimeSamples(), underPause);
  EXPECT_TRUE(src.IsPlaying());
  system.SetPaused(false);

  src.Stop();
  EXPECT_EQ(src.TimeSamples(), 0);
  src.SetLoop(true);
  // The clip is 441000 frames long, so with looping on, a seek to 441077 lands on 77.
  src.SetTimeSamples(441000 + 77);
  EXPECT_EQ(src.TimeSamples(), 77);
}

TEST(OpenALAudio, AShortClipPlaysOutAndRewinds) {
  auto device = OpenSilentOpenAL();
  if (!device) GTEST_SKIP() << "OpenAL Soft without its null output";
  eng::AudioSystem system(std::move(device));
  eng::ClipPlayer src(&system);
  src.SetClip(Silence(44100, 441, 1));  // 10 ms
  src.Play();
  // Gives a 10 ms clip up to about two seconds, so a voice that fails to end cannot hang the test.
  // The loop makes no Update call, so IsPlaying has to turn false without one.
  for (int i = 0; i < 200 && src.IsPlaying(); ++i) Sleep(10);
  EXPECT_FALSE(src.IsPlaying());
  EXPECT_EQ(src.TimeSamples(), 0);
  src.Play();
  EXPECT_TRUE(src.IsPlaying());
}

}  // namespace
