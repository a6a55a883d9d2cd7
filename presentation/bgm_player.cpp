/*
 * Plays one piece of music at a time and keeps it looping by two means: ArmLoop gives the audio
 * source sample-exact jump points, and UpdateLoop polls the position and seeks when a jump was
 * missed. Play sets clip, profile and position, and remembers the sample that stands for stage
 * frame 0, from which SyncToFrame later counts. Fades change only a factor that ApplyVolume
 * multiplies in. Source() runs Init first, so a Play that comes before Awake still finds its
 * source.
 */
#include "presentation/bgm_player.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/time.h"

namespace qv {
namespace {

// Nearest integer, halves to even (the default rounding mode).
std::int32_t RoundEven(float x) { return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(x))); }

// The sample at which UpdateLoop would first see `threshold` reached, and the
// sample its seek would land on from there: the jump it makes a frame late,
// made by the source on the sample.
struct Jump {
  std::int64_t from;
  std::int64_t to;
};

// With sample timing, a threshold of 4000 and a loop start of 1000 give {4000, 1000}. With seconds
// at 48000 Hz, a threshold of 2.0 and a loop start of 0.5 give {96000, 24000}.
Jump JumpAt(const BGMProfile& p, float threshold, int frequency) {
  const bool samples = p.timeType == BGMTimeType::TimeSamples;
  const auto pos = [&](std::int64_t s) {
    return samples ? static_cast<float>(s) : static_cast<float>(static_cast<double>(s) / frequency);
  };
  const double scale = samples ? 1.0 : frequency;
  // The ceiling is only a first guess: pos() rounds to float, so the two loops below walk to the
  // first sample whose rounded position reaches the threshold, the same comparison UpdateLoop
  // makes.
  std::int64_t s =
      std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(static_cast<double>(threshold) * scale)));
  while (s > 0 && pos(s - 1) >= threshold) --s;
  while (pos(s) < threshold) ++s;
  const float value = std::max(pos(s) - threshold + p.LoopStart(), 0.0f);
  const std::int64_t to = samples ? static_cast<std::int64_t>(value)
                                  : static_cast<std::int64_t>(std::floor(static_cast<double>(value) * frequency));
  return {s, to};
}

}  // namespace

void BGMPlayer::ArmLoop(bool looped) {
  eng::AudioSource* src = Source();
  if (!src) return;
  const BGMProfile* p = profile_.get();
  const eng::AudioClipPtr& clip = src->Clip();
  // Empty points also clear those left by the previous piece. The negated comparison refuses a
  // loop end equal to the loop start, and NaN.
  if (!p || !clip || !p->loop || p->endTime <= 0.0f || !(p->loopEndTime > p->LoopStart())) {
    src->SetLoopPoints({});
    return;
  }
  const Jump loopJump = JumpAt(*p, p->loopEndTime, clip->Frequency());
  const Jump first = looped ? loopJump : JumpAt(*p, p->endTime, clip->Frequency());
  // The loop's own jump must land where the first one does for the points to
  // describe it; a profile whose overshoot rounds differently keeps the
  // frame-late seek alone.
  if (loopJump.to != first.to) {
    src->SetLoopPoints({});
    return;
  }
  // With an end at 5000 and a loop from 1000 to 4000 samples the points are {5000, 1000, 4000}:
  // the first pass runs to 5000, later ones turn back at 4000.
  src->SetLoopPoints({first.from, first.to, loopJump.from});
}

void BGMPlayer::Awake() { Init(); }

void BGMPlayer::Init() {
  if (initialised_) return;
  initialised_ = true;
  source_ = GetGameObject()->GetComponent<eng::AudioSource>();
  // Read once, before a fade or the master volume is multiplied in; reading it later would
  // compound those factors.
  if (eng::AudioSource* src = source_.Get()) initialVolume_ = src->Volume();
  eng::Ref<BGMPlayer> self(this);
  volumeHandler_ = AudioVolumes::AddBgmVolumeChangedListener([self] {
    if (BGMPlayer* p = self.Get()) p->ApplyVolume();
  });
}

void BGMPlayer::OnDestroy() {
  if (volumeHandler_) AudioVolumes::RemoveBgmVolumeChangedListener(volumeHandler_);
  volumeHandler_ = 0;
}

eng::AudioSource* BGMPlayer::Source() {
  Init();
  return source_.Get();
}

void BGMPlayer::Play(const std::string& name, eng::AudioClipPtr clip, std::shared_ptr<const BGMProfile> profile,
                     float d) {
  eng::AudioSource* src = Source();
  if (!src || !clip) return;
  name_ = name;
  profile_ = std::move(profile);
  looped_ = false;
  if (src->IsPlaying() || paused_) src->Stop();
  paused_ = false;
  if (src->Clip() != clip) src->SetClip(clip);
  // ArmLoop reads the source's clip and profile_, so both must be set by now.
  ArmLoop(false);
  src->Play();

  const int frequency = clip->Frequency();
  const BGMProfile* p = profile_.get();
  const bool hasStart = p && p->startTime > 0.0f;
  if (d > 0.0f && hasStart && p->timeType == BGMTimeType::TimeSamples) {
    const float at = p->startTime + static_cast<float>(frequency) * d;
    src->SetTimeSamples(RoundEven(at));
    startSample_ = static_cast<std::int32_t>(p->startTime);
  } else if (d > 0.0f && hasStart) {
    src->SetTime(p->startTime + d);
    // The start sample leaves out d, because it stands for stage frame 0: with a start of 1 s, d
    // of 2 s and 44100 Hz, playback begins at sample 132300 but startSample_ is 44100.
    startSample_ = RoundEven(p->startTime * static_cast<float>(frequency));
  } else if (d > 0.0f) {
    src->SetTime(d);
    startSample_ = 0;
  } else if (hasStart) {
    Seek(p->startTime, p->timeType);
    startSample_ = src->TimeSamples();
  } else {
    src->SetTimeSamples(0);
    startSample_ = 0;
  }
  // Read back after the seek; SyncToFrame waits until the position has passed it.
  referenceSample_ = src->TimeSamples();
}

void BGMPlayer::Stop() {
  eng::AudioSource* src = Source();
  if (src && (src->IsPlaying() || paused_)) src->Stop();
  if (src) src->SetClip(nullptr);
  profile_.reset();
  looped_ = false;
  name_.clear();
  paused_ = false;
  frameSync_ = false;
}

void BGMPlayer::Pause() {
  eng::AudioSource* src = Source();
  if (!src || !src->IsPlaying()) return;
  src->Pause();
  paused_ = true;
}

void BGMPlayer::Resume() {
  if (!paused_) return;
  paused_ = false;
  if (eng::AudioSource* src = Source()) src->UnPause();
}

bool BGMPlayer::IsPlaying() const {
  const eng::AudioSource* src = source_.Get();
  return src && src->IsPlaying();
}

void BGMPlayer::SyncToFrame(std::int32_t frame) {
  if (!frameSync_ || !IsPlaying()) return;
  eng::AudioSource* src = Source();
  // Until the audio has really started moving, a seek would be undone.
  if (src->TimeSamples() <= referenceSample_) return;
  frameSync_ = false;
  const float seconds = static_cast<float>(frame) / 60.0f;
  const float samples = seconds * static_cast<float>(src->Clip()->Frequency());
  // Frame 90 is 1.5 s, so at 44100 Hz with a start sample of 44100 the position becomes 110250.
  src->SetTimeSamples(startSample_ + RoundEven(samples));
}

void BGMPlayer::ApplyVolume() {
  if (eng::AudioSource* src = Source())
    src->SetVolume(ClampVolume(initialVolume_ * fadeFactor_ * AudioVolumes::bgmVolume));
}

float BGMPlayer::GetPosition(BGMTimeType type) const {
  const eng::AudioSource* src = source_.Get();
  if (!src) return 0.0f;
  return type == BGMTimeType::TimeSamples ? static_cast<float>(src->TimeSamples()) : src->Time();
}

void BGMPlayer::Seek(float value, BGMTimeType type) {
  eng::AudioSource* src = Source();
  if (!src) return;
  if (!(value > 0.0f)) value = 0.0f;
  if (type == BGMTimeType::TimeSamples)
    src->SetTimeSamples(value >= 2147483647.0f ? 2147483647 : static_cast<int>(value));
  else
    src->SetTime(value);
}

void BGMPlayer::SetClip(eng::AudioClipPtr clip) {
  if (eng::AudioSource* src = Source()) src->SetClip(std::move(clip));
}

void BGMPlayer::SetInitialVolume(float volume) {
  Init();
  initialVolume_ = ClampVolume(volume);
  ApplyVolume();
}

void BGMPlayer::ResetFade() {
  fade_ = FadeState::None;
  fadeFactor_ = 1.0f;
  ApplyVolume();
}

void BGMPlayer::FadeIn(float seconds) {
  fade_ = FadeState::FadeIn;
  fadeDuration_ = seconds;
  fadeFactor_ = 0.0f;
  stopAfterFade_ = false;
}

// The factor is kept, so a fade-out begun during a fade-in goes down from the level reached.
void BGMPlayer::FadeOut(float seconds, bool stopAtEnd) {
  fade_ = FadeState::FadeOut;
  fadeDuration_ = seconds;
  stopAfterFade_ = stopAtEnd;
}

void BGMPlayer::Update() {
  UpdateFade(eng::Time::DeltaTime());
  UpdateLoop();
}

void BGMPlayer::UpdateFade(float dt) {
  // The lower bound avoids a division by zero; a duration of 0 ends the fade on the first update
  // with an ordinary time step.
  const float step = dt / std::max(fadeDuration_, 0.0001f);
  if (fade_ == FadeState::FadeIn) {
    fadeFactor_ += step;
    ApplyVolume();
    if (fadeFactor_ >= 1.0f) fade_ = FadeState::None;
  } else if (fade_ == FadeState::FadeOut) {
    fadeFactor_ -= step;
    ApplyVolume();
    if (fadeFactor_ <= 0.0f) {
      fade_ = FadeState::None;
      // Stop drops the profile, so the UpdateLoop that follows in the same update returns at once.
      if (stopAfterFade_) Stop();
    }
  }
}

void BGMPlayer::UpdateLoop() {
  if (!IsPlaying() || !profile_) return;
  const BGMProfile& p = *profile_;
  // The source jumps on the sample itself; the seeks below catch a jump it
  // could not make (a position past the points, a clip it cannot stream).
  if (!looped_ && Source()->LoopJumps() > 0) looped_ = true;
  const float pos = GetPosition(p.timeType);
  if (looped_) {
    // With a loop from 1000 to 4000, a position of 4100 goes to 1100, which keeps the rhythm.
    if (pos >= p.loopEndTime) Seek(pos - p.loopEndTime + p.LoopStart(), p.timeType);
  } else if (p.endTime > 0.0f && pos >= p.endTime) {
    if (!p.loop) {
      Source()->Stop();
    } else {
      Seek(pos - p.endTime + p.LoopStart(), p.timeType);
      looped_ = true;
      // The first pass's end no longer applies, so the points are set again with the loop's end
      // for both jumps.
      ArmLoop(true);
    }
  }
}

}  // namespace qv
