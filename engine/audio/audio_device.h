#pragma once
// The sound output behind the audio service. Two backends: OpenAL Soft for a
// real device, and a null device that plays nothing but advances every voice
// with the frame clock, so positions stay meaningful without a sound card.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/clip_stream.h"
#include "engine/math_types.h"

namespace eng {

class AudioClip;

// One voice: a clip, a gain and a play position in sample frames.
class AudioVoice {
 public:
  virtual ~AudioVoice() = default;

  // Stops the voice and rewinds it, dropping its loop points. Null clears it.
  virtual void SetClip(std::shared_ptr<const AudioClip> clip) = 0;
  virtual void SetGain(float gain) = 0;
  virtual void SetLooping(bool loop) = 0;
  // Sample-exact jumps within the clip (see LoopPoints); a real device keeps
  // them for streamed clips only, the null device for every clip.
  virtual void SetLoopPoints(const LoopPoints& points) = 0;
  // Loop-point jumps played since the points were set.
  virtual int LoopJumps() const = 0;
  // World placement for 3D sounds; `spatial` false plays it flat (2D).
  virtual void SetSpatial(bool spatial, Vec3 position) = 0;

  // Plays from the current offset; a running voice is left as it is.
  virtual void Start() = 0;
  // Holds the offset.
  virtual void Pause() = 0;
  // Rewinds to 0.
  virtual void Stop() = 0;
  // True while the voice advances: not paused, stopped or played out. A voice
  // that plays out without looping rewinds to 0 by itself.
  virtual bool Running() const = 0;

  virtual std::int64_t Offset() const = 0;
  // `samples` lies in 0 .. clip samples - 1; the caller clamps or wraps it.
  virtual void SetOffset(std::int64_t samples) = 0;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  virtual std::string_view Name() const = 0;
  virtual bool IsNull() const = 0;
  virtual std::unique_ptr<AudioVoice> CreateVoice() = 0;
  // Gain over every voice (the listener's volume).
  virtual void SetMasterGain(float gain) = 0;
  // Once per rendered frame, with the frame's unscaled time in seconds.
  virtual void Update(double unscaledDelta) = 0;
};

std::unique_ptr<AudioDevice> CreateNullAudioDevice();
// Null (with a log line) when no device or context opens.
std::unique_ptr<AudioDevice> CreateOpenALAudioDevice();

// The null device when asked for (`forceNull`, or SDL_AUDIODRIVER=dummy as the
// headless runs set it) or when no real device opens; OpenAL otherwise.
std::unique_ptr<AudioDevice> OpenAudioDevice(bool forceNull);

}  // namespace eng
