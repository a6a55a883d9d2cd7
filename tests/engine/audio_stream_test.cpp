// Streamed clips: the chunked decoder against the whole decode, the play
// order with loops and loop points, and the voices that play them.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "audio_fixtures.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_player.h"
#include "engine/audio/clip_stream.h"
#include "engine/audio/null_audio_device.h"

namespace {

constexpr int kRate = 22050;
constexpr int kFrames = kRate * 3;

// A stereo tone, streamed and decoded whole from the same bytes.
struct Track {
  eng::AudioClipPtr streamed, whole;
  Track() {
    std::vector<float> pcm;
    const auto left = audio_test::Sine(kRate, 441.0, kFrames, 0.5),
               right = audio_test::Sine(kRate, 313.0, kFrames, 0.4);
    for (int i = 0; i < kFrames; ++i) {
      pcm.push_back(left[static_cast<std::size_t>(i)]);
      pcm.push_back(right[static_cast<std::size_t>(i)]);
    }
    const auto bytes = audio_test::OggVorbisBytes(kRate, 2, pcm);
    streamed = eng::AudioClip::StreamedVorbis(bytes, "tone");
    whole = eng::AudioClip::LoadFromMemory(bytes, "tone");
  }
  std::vector<std::int16_t> Whole(std::int64_t from, std::int64_t frames) const {
    const auto pcm = whole->Pcm();
    return {pcm.begin() + from * 2, pcm.begin() + (from + frames) * 2};
  }
};

const Track& TheTrack() {
  static const Track track;
  return track;
}

TEST(StreamedClip, ReadsTheWholeDecodesSamplesFromAnySeekPoint) {
  const Track& t = TheTrack();
  ASSERT_TRUE(t.streamed && t.whole);
  EXPECT_TRUE(t.streamed->Streamed());
  EXPECT_FALSE(t.whole->Streamed()) << "three seconds decode whole";
  EXPECT_TRUE(t.streamed->Pcm().empty());
  ASSERT_EQ(t.streamed->Samples(), t.whole->Samples());
  EXPECT_EQ(t.streamed->Frequency(), kRate);
  EXPECT_EQ(t.streamed->Channels(), 2);

  auto reader = eng::ClipReader::Open(t.streamed);
  ASSERT_TRUE(reader);
  const std::int64_t last = t.whole->Samples() - 1;
  // The start, inside the first packet, a long way in, backwards, the last sample.
  for (std::int64_t at :
       {std::int64_t{0}, std::int64_t{37}, std::int64_t{40000}, std::int64_t{1025}, last - 700, last}) {
    reader->Seek(at);
    const int want = static_cast<int>(std::min<std::int64_t>(3000, t.whole->Samples() - at));
    std::vector<std::int16_t> got(static_cast<std::size_t>(want) * 2);
    ASSERT_EQ(reader->Read(got.data(), 3000), want) << at;
    EXPECT_TRUE(got == t.Whole(at, want)) << "from " << at;
  }
  std::int16_t none[2];
  EXPECT_EQ(reader->Read(none, 1), 0) << "nothing past the end";

  // GetData reads a streamed clip too, wrapping at the end.
  std::vector<float> a(400), b(400);
  ASSERT_TRUE(t.streamed->GetData(a, static_cast<int>(last) - 99));
  ASSERT_TRUE(t.whole->GetData(b, static_cast<int>(last) - 99));
  EXPECT_EQ(a, b);
}

TEST(StreamedClip, BrokenBytesAreRefusedWithALogLine) {
  std::vector<std::uint8_t> bytes = {'O', 'g', 'g', 'S', 0, 2, 0, 0};
  EXPECT_FALSE(eng::AudioClip::StreamedVorbis(bytes, "broken"));
  EXPECT_FALSE(eng::AudioClip::StreamedVorbis(audio_test::WavBytes16(8000, 1, {1, 2, 3}), "wav"));
}

// The play order alone (no decoding), step by step: where the play point
// stands after each advance.
TEST(ClipStream, PlansLoopsAndLoopPointsOnTheSample) {
  auto clip = eng::AudioClip::FromPcm("ramp", 1000, 1, std::vector<std::int16_t>(100, 0));
  struct Case {
    const char* what;
    bool looping;
    eng::LoopPoints points;
    std::int64_t seek;
    std::vector<std::int64_t> steps;
    std::vector<std::int64_t> positions;
    int jumps;
    bool playedOut;
  };
  const Case cases[] = {
      {"plays out", false, {}, 0, {60, 40}, {60, 100}, 0, true},
      {"wraps when looping", true, {}, 90, {10, 25}, {0, 25}, 0, false},
      {"intro then loop", false, {80, 30, 90}, 0, {79, 1, 60, 10}, {79, 30, 30, 40}, 2, false},
      {"first end at the clip's end", false, {100, 30, 90}, 95, {5, 60}, {30, 30}, 2, false},
      {"a seek past the first end plays to the clip's end", false, {50, 10, 60}, 70, {30}, {100}, 0, true},
      {"points out of order are ignored", true, {50, 60, 60}, 40, {20}, {60}, 0, false},
  };
  for (const Case& c : cases) {
    eng::ClipStream s(clip);
    s.SetLooping(c.looping);
    s.SetLoopPoints(c.points);
    s.Seek(c.seek);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      while (s.Buffered() < c.steps[i] && s.Read(nullptr, 7) > 0) {
      }
      s.Advance(c.steps[i]);
      EXPECT_EQ(s.Position(), c.positions[i]) << c.what << ", step " << i;
    }
    EXPECT_EQ(s.JumpsTaken(), c.jumps) << c.what;
    EXPECT_EQ(s.PlayedOut(), c.playedOut) << c.what;
  }
}

TEST(ClipStream, ASeekKeepsTheJumpsTakenAndNewPointsStartAfresh) {
  auto clip = eng::AudioClip::FromPcm("ramp", 1000, 1, std::vector<std::int16_t>(100, 0));
  eng::ClipStream s(clip);
  s.SetLoopPoints({40, 10, 60});
  s.Seek(35);
  s.Read(nullptr, 20);
  s.Advance(20);
  EXPECT_EQ(s.Position(), 25);
  EXPECT_EQ(s.JumpsTaken(), 1);
  // Looped: a seek before the first end no longer jumps there.
  s.Seek(35);
  s.Read(nullptr, 30);
  s.Advance(30);
  EXPECT_EQ(s.Position(), 15) << "35 .. 60, then 10 ..";
  EXPECT_EQ(s.JumpsTaken(), 2);
  s.SetLoopPoints({40, 10, 60});
  EXPECT_EQ(s.JumpsTaken(), 0);
  s.Seek(35);
  s.Read(nullptr, 10);
  s.Advance(10);
  EXPECT_EQ(s.Position(), 15) << "the first end counts again";
}

TEST(NullAudioDevice, PlaysAStreamedClipAcrossItsLoopPointsSampleForSample) {
  const Track& t = TheTrack();
  auto owned = std::make_unique<eng::NullAudioDevice>();
  eng::NullAudioDevice* device = owned.get();
  eng::AudioSystem system(std::move(owned));
  eng::ClipPlayer player(&system);
  player.SetClip(t.streamed);
  const eng::LoopPoints points{30000, 5000, 20000};
  player.SetLoopPoints(points);
  player.SetTimeSamples(29000);
  device->SetCapture(true);
  player.Play();
  // 1000 to the first end, the loop (15000), then 2000 into it again.
  const int total = 1000 + 15000 + 2000;
  for (int played = 0; played < total; played += 700) system.Update(std::min(700, total - played) / double(kRate));
  const auto heard = device->TakeCaptured();
  std::vector<std::int16_t> expected = t.Whole(29000, 1000);
  const auto loop = t.Whole(5000, 15000), again = t.Whole(5000, 2000);
  expected.insert(expected.end(), loop.begin(), loop.end());
  expected.insert(expected.end(), again.begin(), again.end());
  ASSERT_EQ(heard.size(), expected.size());
  EXPECT_TRUE(heard == expected);
  EXPECT_EQ(player.TimeSamples(), 7000);
  EXPECT_EQ(player.LoopJumps(), 2);

  // Paused, nothing is heard; resumed, it goes on where it was.
  player.Pause();
  system.Update(0.1);
  EXPECT_TRUE(device->TakeCaptured().empty());
  player.UnPause();
  system.Update(100.0 / kRate);
  EXPECT_TRUE(device->TakeCaptured() == t.Whole(7000, 100));
  // A new clip drops the points.
  player.SetClip(t.whole);
  player.SetTimeSamples(29990);
  player.Play();
  system.Update(20.0 / kRate);
  EXPECT_EQ(player.TimeSamples(), 30010);
}

// OpenAL Soft's silent output mixes in real time: the queue must keep up,
// and positions stay exact while held.
TEST(OpenALAudio, AStreamedClipPlaysThroughItsQueueAndJumpsAtItsLoopPoints) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  auto device = eng::CreateOpenALAudioDevice();
  if (!device) GTEST_SKIP() << "OpenAL Soft without its null output";
  eng::AudioSystem system(std::move(device));
  const Track& t = TheTrack();
  eng::ClipPlayer src(&system);
  src.SetClip(t.streamed);
  src.SetTimeSamples(50000);
  EXPECT_EQ(src.TimeSamples(), 50000);
  src.Play();
  src.Pause();
  const int held = src.TimeSamples();
  EXPECT_GE(held, 50000);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  system.Update(0.03);
  EXPECT_EQ(src.TimeSamples(), held);
  src.SetTimeSamples(1234);
  EXPECT_EQ(src.TimeSamples(), 1234) << "a seek while paused";

  // Loop points a short way ahead: played for longer than the queue holds,
  // the position stays inside the loop.
  src.SetLoopPoints({2000, 1000, 3000});
  src.UnPause();
  for (int i = 0; i < 40; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    system.Update(0.01);
  }
  EXPECT_TRUE(src.IsPlaying());
  EXPECT_GE(src.LoopJumps(), 2);
  const int at = src.TimeSamples();
  EXPECT_GE(at, 1000);
  EXPECT_LT(at, 3000);

  // Without points and looping a streamed clip plays out and rewinds.
  src.SetLoopPoints({});
  src.SetTimeSamples(t.streamed->Samples() - 200);
  for (int i = 0; i < 100 && src.IsPlaying(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    system.Update(0.01);
  }
  EXPECT_FALSE(src.IsPlaying());
  EXPECT_EQ(src.TimeSamples(), 0);
}

}  // namespace
