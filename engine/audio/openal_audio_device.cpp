// OpenAL Soft backend. Clips go up whole as static buffers, one per clip, so
// AL_SAMPLE_OFFSET gives and takes exact sample positions.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/null_audio_device.h"
#include "engine/log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace eng {
namespace {

class OpenALAudioDevice;

class OpenALVoice final : public AudioVoice {
 public:
  OpenALVoice(OpenALAudioDevice* device, ALuint source) : device_(device), source_(source) {
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
  }
  ~OpenALVoice() override {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
  }

  void SetClip(std::shared_ptr<const AudioClip> clip) override;
  void SetGain(float gain) override { alSourcef(source_, AL_GAIN, gain); }
  void SetLooping(bool loop) override { alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE); }
  void SetSpatial(bool spatial, Vec3 position) override {
    alSourcei(source_, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    if (spatial)
      alSource3f(source_, AL_POSITION, position.x, position.y, position.z);
    else
      alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
  }

  void Start() override {
    if (!hasBuffer_) return;
    const ALint st = State();
    if (st == AL_PLAYING) return;
    if (st != AL_PAUSED) {
      if (st == AL_STOPPED && started_) pending_ = 0;  // played out: from the top
      alSourcei(source_, AL_SAMPLE_OFFSET, static_cast<ALint>(pending_));
    }
    alSourcePlay(source_);
    started_ = true;
  }
  void Pause() override {
    if (State() == AL_PLAYING) alSourcePause(source_);
  }
  void Stop() override {
    alSourceStop(source_);
    pending_ = 0;
    started_ = false;
  }
  bool Running() const override { return State() == AL_PLAYING; }

  std::int64_t Offset() const override {
    const ALint st = State();
    if (st == AL_PLAYING || st == AL_PAUSED) {
      ALint at = 0;
      alGetSourcei(source_, AL_SAMPLE_OFFSET, &at);
      return at;
    }
    return started_ ? 0 : pending_;
  }
  void SetOffset(std::int64_t samples) override {
    const ALint st = State();
    if (st == AL_PLAYING || st == AL_PAUSED) {
      alSourcei(source_, AL_SAMPLE_OFFSET, static_cast<ALint>(samples));
    } else {
      pending_ = samples;
      started_ = false;
    }
  }

 private:
  ALint State() const {
    ALint st = AL_INITIAL;
    alGetSourcei(source_, AL_SOURCE_STATE, &st);
    return st;
  }

  OpenALAudioDevice* device_;
  ALuint source_;
  std::shared_ptr<const AudioClip> clip_;
  bool hasBuffer_ = false;
  // Offset for the next start while stopped; AL reads 0 then.
  std::int64_t pending_ = 0;
  // Started since the last stop or seek, so a stopped state means played out.
  bool started_ = false;
};

class OpenALAudioDevice final : public AudioDevice {
 public:
  OpenALAudioDevice(ALCdevice* device, ALCcontext* context, std::string name)
      : device_(device), context_(context), name_(std::move(name)) {}
  ~OpenALAudioDevice() override {
    for (auto& [key, entry] : buffers_) alDeleteBuffers(1, &entry.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  std::string_view Name() const override { return name_; }
  bool IsNull() const override { return false; }

  std::unique_ptr<AudioVoice> CreateVoice() override {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
      // Out of hardware voices: keep time on a silent one.
      if (!warnedNoVoices_) Log::Warn("Audio: the device has no free voices; further sounds are silent");
      warnedNoVoices_ = true;
      return fallback_.CreateVoice();
    }
    return std::make_unique<OpenALVoice>(this, source);
  }

  void SetMasterGain(float gain) override { alListenerf(AL_GAIN, gain); }

  void Update(double unscaledDelta) override {
    fallback_.Update(unscaledDelta);
    // Buffers of clips no voice and no owner holds any more.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.buffer);
        it = buffers_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // The buffer holding `clip`, made on first use; 0 when the clip's layout
  // has no OpenAL format.
  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) {
      if (!it->second.clip.expired()) return it->second.buffer;
      alDeleteBuffers(1, &it->second.buffer);  // an old clip at a reused address
      buffers_.erase(it);
    }
    ALenum format = 0;
    if (clip->Channels() == 1) format = AL_FORMAT_MONO16;
    if (clip->Channels() == 2) format = AL_FORMAT_STEREO16;
    const std::size_t bytes = clip->Pcm().size() * sizeof(std::int16_t);
    if (format == 0 || bytes > static_cast<std::size_t>(std::numeric_limits<ALsizei>::max())) {
      Log::Warn("Audio: clip {0} ({1} channels) cannot be played on this device", clip->Name(), clip->Channels());
      return 0;
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, format, clip->Pcm().data(), static_cast<ALsizei>(bytes), clip->Frequency());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      Log::Warn("Audio: clip {0} could not be uploaded to the device", clip->Name());
      return 0;
    }
    buffers_.emplace(clip.get(), Entry{clip, buffer});
    return buffer;
  }

 private:
  struct Entry {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer;
  };

  ALCdevice* device_;
  ALCcontext* context_;
  std::string name_;
  std::unordered_map<const AudioClip*, Entry> buffers_;
  NullAudioDevice fallback_;
  bool warnedNoVoices_ = false;
};

void OpenALVoice::SetClip(std::shared_ptr<const AudioClip> clip) {
  Stop();
  const ALuint buffer = clip ? device_->BufferFor(clip) : 0;
  alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
  hasBuffer_ = buffer != 0;
  clip_ = std::move(clip);
}

}  // namespace

std::unique_ptr<AudioDevice> CreateOpenALAudioDevice() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    Log::Warn("Audio: no OpenAL device opened");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
    Log::Warn("Audio: no OpenAL context on the device");
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  const ALCchar* deviceName = alcGetString(device, ALC_DEVICE_SPECIFIER);
  std::string name = deviceName ? deviceName : "OpenAL";
  Log::Info("Audio: playing on {0}", name);
  return std::make_unique<OpenALAudioDevice>(device, context, std::move(name));
}

std::unique_ptr<AudioDevice> OpenAudioDevice(bool forceNull) {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (forceNull || (driver && std::strcmp(driver, "dummy") == 0)) {
    Log::Info("Audio: silent null device");
    return CreateNullAudioDevice();
  }
  if (auto device = CreateOpenALAudioDevice()) return device;
  Log::Warn("Audio: no sound device; running silent");
  return CreateNullAudioDevice();
}

}  // namespace eng
