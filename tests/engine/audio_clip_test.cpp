/*
 * Feeds eng::AudioClip with WAV and Ogg Vorbis bytes built in memory by the audio_test fixtures,
 * loading them through a temporary file or directly, and compares the decoded samples with the
 * source signal. WAV is compared exactly or within one step, Vorbis by its RMS error because the
 * codec is lossy. Broken input must give a null clip and an error in the log, and decoding must
 * work on several threads at once.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "engine/log.h"
#include "tests/engine/audio_fixtures.h"

namespace {

using audio_test::TempDir;

TEST(AudioClip, Wav16StereoKeepsEverySampleAndTakesTheFileName) {
  TempDir dir;
  std::vector<std::int16_t> pcm;
  for (int i = 0; i < 1000; ++i) {
    // Left climbs from -15000 to 14970 and right falls from 0 to -999, so swapped, lost or shifted
    // samples show up in the comparison.
    pcm.push_back(static_cast<std::int16_t>(i * 30 - 15000));
    pcm.push_back(static_cast<std::int16_t>(-i));
  }
  audio_test::WriteFile(dir / "se_ok00.wav", audio_test::WavBytes16(22050, 2, pcm));

  auto clip = eng::AudioClip::LoadFromFile((dir / "se_ok00.wav").string());
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), "se_ok00");
  EXPECT_EQ(clip->Frequency(), 22050);
  EXPECT_EQ(clip->Channels(), 2);
  // Samples counts per channel: 1000 here, while Pcm holds 2000 interleaved values.
  EXPECT_EQ(clip->Samples(), 1000);
  EXPECT_FLOAT_EQ(clip->Length(), 1000.0f / 22050.0f);
  ASSERT_EQ(clip->Pcm().size(), pcm.size());
  EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), clip->Pcm().begin()));
}

TEST(AudioClip, Wav8BitIsWidenedAroundTheUnsignedMidpoint) {
  std::vector<std::uint8_t> u8 = {0, 128, 255, 64};
  auto clip = eng::AudioClip::LoadFromMemory(audio_test::WavBytes8(8000, 1, u8), "blip");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Samples(), 4);
  // Unsigned 8-bit silence is 128, so each expected value is (u - 128) times 256: 0 gives -32768,
  // 255 gives 32512 and 64 gives -16384.
  ASSERT_EQ(clip->Pcm().size(), 4u);
  // The converter may round by one step of 16 bits; sign and scale must hold.
  const int expected[] = {-32768, 0, 127 << 8, -64 << 8};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(clip->Pcm()[static_cast<std::size_t>(i)], expected[i], 1) << i;
}

TEST(AudioClip, OggVorbisDecodesToTheEncodedShapeAndSignal) {
  // Left a 440 Hz tone, right silence, so a channel swap shows.
  const int rate = 44100, frames = 22050;
  std::vector<float> tone = audio_test::Sine(rate, 440.0, frames, 0.5);
  std::vector<float> interleaved;
  for (float v : tone) {
    interleaved.push_back(v);
    interleaved.push_back(0.0f);
  }
  TempDir dir;
  audio_test::WriteFile(dir / "stage1.ogg", audio_test::OggVorbisBytes(rate, 2, interleaved));

  auto clip = eng::AudioClip::LoadFromFile((dir / "stage1.ogg").string());
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), "stage1");
  EXPECT_EQ(clip->Frequency(), rate);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Samples(), frames);

  // GetData fills interleaved floats, hence two slots for each sample position.
  std::vector<float> decoded(static_cast<std::size_t>(clip->Samples()) * 2);
  ASSERT_TRUE(clip->GetData(decoded, 0));
  double errLeft = 0, energyRight = 0;
  const int n = std::min(frames, clip->Samples());
  for (int i = 0; i < n; ++i) {
    double d = decoded[static_cast<std::size_t>(2 * i)] - tone[static_cast<std::size_t>(i)];
    errLeft += d * d;
    energyRight += decoded[static_cast<std::size_t>(2 * i + 1)] * decoded[static_cast<std::size_t>(2 * i + 1)];
  }
  // These are RMS values. A tone of amplitude 0.5 has an RMS of about 0.35, so swapped channels
  // would miss both limits by far.
  EXPECT_LT(std::sqrt(errLeft / n), 0.02);
  EXPECT_LT(std::sqrt(energyRight / n), 0.01);
}

TEST(AudioClip, GetDataReadsFromAnOffsetAndWrapsAtTheEnd) {
  auto clip = eng::AudioClip::FromPcm("ramp", 100, 1, {0, 8192, 16384, -16384});
  ASSERT_TRUE(clip);
  std::vector<float> out(3);
  // Starting at index 2 reads 16384 and -16384, which scale by 1/32768 to 0.5 and -0.5, then wraps
  // to index 0 for the third value.
  ASSERT_TRUE(clip->GetData(out, 2));
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FLOAT_EQ(out[1], -0.5f);
  EXPECT_FLOAT_EQ(out[2], 0.0f);
  // Valid offsets run from 0 to 3; an offset equal to the length is refused, not wrapped.
  EXPECT_FALSE(clip->GetData(out, 4));
  EXPECT_FALSE(clip->GetData(out, -1));
}

TEST(AudioClip, UnreadableInputGivesNullAndALogLine) {
  // Intact files to cut from: 30 bytes of the WAV end inside its fmt chunk, which runs to byte 36.
  std::vector<std::uint8_t> wav = audio_test::WavBytes16(44100, 1, std::vector<std::int16_t>(64, 1));
  std::vector<std::uint8_t> ogg = audio_test::OggVorbisBytes(44100, 1, audio_test::Sine(44100, 220.0, 4096, 0.3));
  std::vector<std::uint8_t> silentWav = audio_test::WavBytes16(44100, 1, {});
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
      {"wav cut inside its header", std::vector<std::uint8_t>(wav.begin(), wav.begin() + 30)},
      {"ogg cut after its first page", std::vector<std::uint8_t>(ogg.begin(), ogg.begin() + 60)},
      {"wav without samples", silentWav},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that every case starts with an empty capture and the count of
    // exactly one error is its own.
    eng::LogCapture cap;
    EXPECT_FALSE(eng::AudioClip::LoadFromMemory(c.bytes, "broken")) << c.what;
    EXPECT_EQ(cap.Count(eng::LogLevel::Error), 1) << c.what;
    EXPECT_TRUE(cap.Contains("broken")) << c.what;
  }

  eng::LogCapture cap;
  EXPECT_FALSE(eng::AudioClip::LoadFromFile("/nonexistent/dir/missing.ogg"));
  EXPECT_TRUE(cap.Contains("missing.ogg"));
}

}  // namespace

namespace {

TEST(AudioClip, DecodesOnSeveralThreadsAtOnce) {
  // Music is loaded off the main thread; the decoders must share no state.
  const std::vector<std::uint8_t> ogg =
      audio_test::OggVorbisBytes(22050, 1, audio_test::Sine(22050, 330.0, 22050, 0.4));
  const std::vector<std::uint8_t> wav =
      audio_test::WavBytes16(22050, 1, audio_test::ToPcm16(audio_test::Sine(22050, 330.0, 22050, 0.4)));
  std::vector<std::thread> threads;
  // Workers only count successes and the main thread asserts after joining. The count is atomic
  // because all six threads raise it.
  std::atomic<int> good{0};
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 3; ++i) {
        // Odd threads decode Ogg and even ones WAV, so both decoders run beside themselves and
        // each other. Six threads with three rounds make the 18 expected below.
        auto clip = eng::AudioClip::LoadFromMemory(t % 2 ? ogg : wav, "tone");
        if (clip && clip->Samples() == 22050) ++good;
      }
    });
  // The lambdas hold references to locals of this test, so every thread must finish before those
  // go out of scope.
  for (auto& th : threads) th.join();
  EXPECT_EQ(good.load(), 18);
}

}  // namespace
