// OpenAL Soft backend. Whole clips go up as static buffers, one per clip, so
// AL_SAMPLE_OFFSET gives and takes exact sample positions. Streamed clips play
// through a short queue of buffers that each frame's update refills from the
// voice's ClipStream; the position is the stream's play point plus the
// offset into the buffer now playing.

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/null_audio_device.h"
#include "engine/log.h"

namespace eng {
namespace {

// Declared ahead because a voice calls back into its device; the voice members that do so are
// defined after the device class.
class OpenALAudioDevice;

// One OpenAL source in one of two modes. Without stream_, the clip sits in a static buffer and the
// source itself holds position and state. With stream_, streamState_ is the state that counts,
// since the source also stops when its queue runs dry, and queued_ mirrors the source's queue in
// the same order. Once made, each of the owned_ buffers is either in free_ or in queued_.
class OpenALVoice final : public AudioVoice {
 public:
  OpenALVoice(OpenALAudioDevice* device, ALuint source) : device_(device), source_(source) {
    // Relative to the listener and at the origin means a flat sound without direction, until
    // SetSpatial says otherwise.
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
  }
  ~OpenALVoice() override;

  void SetClip(std::shared_ptr<const AudioClip> clip) override;
  void SetGain(float gain) override { alSourcef(source_, AL_GAIN, gain); }
  void SetLooping(bool loop) override {
    looping_ = loop;
    if (stream_) {
      Requeue([&] { stream_->SetLooping(loop); });
    } else {
      alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
  }
  void SetLoopPoints(const LoopPoints& points) override {
    if (stream_) Requeue([&] { stream_->SetLoopPoints(points); });
  }
  int LoopJumps() const override {
    if (!stream_) return 0;
    const_cast<OpenALVoice*>(this)->Reclaim();
    ALint at = 0;
    if (!queued_.empty()) alGetSourcei(source_, AL_SAMPLE_OFFSET, &at);
    return stream_->JumpsTaken(std::min<std::int64_t>(at, stream_->Buffered()));
  }
  void SetSpatial(bool spatial, Vec3 position) override {
    alSourcei(source_, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    if (spatial)
      alSource3f(source_, AL_POSITION, position.x, position.y, position.z);
    else
      alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
  }

  void Start() override {
    if (stream_) {
      if (streamState_ == StreamState::Playing) return;
      streamState_ = StreamState::Playing;
      // Fills the queue at once instead of waiting for the next Update, and starts the source or,
      // after a pause, resumes it.
      Pump();
      return;
    }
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
    if (stream_) {
      if (streamState_ != StreamState::Playing) return;
      Reclaim();
      streamState_ = StreamState::Paused;
    }
    if (State() == AL_PLAYING) alSourcePause(source_);
  }
  void Stop() override {
    alSourceStop(source_);
    pending_ = 0;
    started_ = false;
    if (stream_) {
      streamState_ = StreamState::Stopped;
      Flush();
      stream_->Seek(0);
    }
  }
  bool Running() const override {
    if (stream_) {
      const_cast<OpenALVoice*>(this)->Reclaim();
      return streamState_ == StreamState::Playing;
    }
    return State() == AL_PLAYING;
  }

  std::int64_t Offset() const override {
    if (stream_) {
      // Played buffers have to be taken back first: AL_SAMPLE_OFFSET counts from the head of the
      // queue, processed buffers included, and the stream's play point must stand at that same
      // head. With two buffers of 8192 frames queued and the first one played, an offset of 8292
      // becomes 100 once the first is reclaimed, while the play point moves on by 8192.
      const_cast<OpenALVoice*>(this)->Reclaim();
      ALint at = 0;
      if (!queued_.empty()) alGetSourcei(source_, AL_SAMPLE_OFFSET, &at);
      return stream_->Position(std::min<std::int64_t>(at, stream_->Buffered()));
    }
    const ALint st = State();
    if (st == AL_PLAYING || st == AL_PAUSED) {
      ALint at = 0;
      alGetSourcei(source_, AL_SAMPLE_OFFSET, &at);
      return at;
    }
    return started_ ? 0 : pending_;
  }
  void SetOffset(std::int64_t samples) override {
    if (stream_) {
      Requeue([&] { stream_->Seek(samples); });
      return;
    }
    const ALint st = State();
    if (st == AL_PLAYING || st == AL_PAUSED) {
      alSourcei(source_, AL_SAMPLE_OFFSET, static_cast<ALint>(samples));
    } else {
      pending_ = samples;
      // Left set, a source that had played out would look finished to Start, which would reset
      // pending_ to 0 and lose this seek.
      started_ = false;
    }
  }

  // Once per frame: takes back played buffers, tops the queue up and restarts
  // a source that ran dry while the game stalled.
  void Pump() {
    if (!stream_ || streamState_ != StreamState::Playing) return;
    Reclaim();
    // Reclaim may have found the clip played out and set the state to Stopped; going on would
    // start it again from the top.
    if (streamState_ != StreamState::Playing) return;
    const int channels = stream_->Clip().Channels();
    scratch_.resize(static_cast<std::size_t>(kChunkFrames) * static_cast<std::size_t>(channels));
    while (queued_.size() < kQueueDepth) {
      const int frames = stream_->Read(scratch_.data(), kChunkFrames);
      if (frames == 0) break;
      const ALuint buffer = free_.back();
      free_.pop_back();
      alBufferData(buffer, format_, scratch_.data(), frames * channels * static_cast<int>(sizeof(std::int16_t)),
                   stream_->Clip().Frequency());
      alSourceQueueBuffers(source_, 1, &buffer);
      queued_.push_back({buffer, frames});
    }
    if (queued_.empty()) {
      // Played out: rewound, as a static clip is.
      streamState_ = StreamState::Stopped;
      stream_->Seek(0);
      return;
    }
    // Covers a first start, a resume from pause and a source that stopped because its queue ran
    // dry. The check matters because alSourcePlay on a source that is already playing starts its
    // queue over.
    if (State() != AL_PLAYING) alSourcePlay(source_);
  }

 private:
  // At 44.1 kHz a full queue of four such chunks holds about 0.74 s, roughly how long updates may
  // stay away before the source runs dry.
  static constexpr int kChunkFrames = 8192;
  static constexpr std::size_t kQueueDepth = 4;
  enum class StreamState { Stopped, Playing, Paused };
  struct Queued {
    ALuint buffer;
    int frames;
  };

  ALint State() const {
    ALint st = AL_INITIAL;
    alGetSourcei(source_, AL_SOURCE_STATE, &st);
    return st;
  }

  // Played buffers move the stream's play point and go back to the free list.
  void Reclaim() {
    ALint done = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &done);
    for (; done > 0 && !queued_.empty(); --done) {
      ALuint buffer = queued_.front().buffer;
      alSourceUnqueueBuffers(source_, 1, &buffer);
      stream_->Advance(queued_.front().frames);
      free_.push_back(queued_.front().buffer);
      queued_.pop_front();
    }
    // An empty queue alone proves nothing, as a stall leaves one too; the clip is over only when
    // the stream has nothing more to give.
    if (streamState_ == StreamState::Playing && queued_.empty() && stream_->PlayedOut()) {
      streamState_ = StreamState::Stopped;
      stream_->Seek(0);
    }
  }

  // Stops the source and takes every buffer back, played or not.
  void Flush() {
    // The stop comes first because AL_BUFFER cannot be changed on a playing source. Setting it to
    // 0 detaches the whole queue, including buffers not yet processed, which
    // alSourceUnqueueBuffers would refuse to give back.
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    for (const Queued& q : queued_) free_.push_back(q.buffer);
    queued_.clear();
  }

  // Changes what follows the play point: what was queued is dropped and read
  // again from there.
  template <typename Change>
  void Requeue(Change change) {
    Reclaim();
    // Taken before Flush, since afterwards the source no longer knows how far it got. The seek
    // then puts the stream's play point there and drops the read-ahead, so the change works from
    // the frame being heard and not from the start of its buffer.
    const std::int64_t at = Offset();
    Flush();
    stream_->Seek(at);
    change();
    if (streamState_ == StreamState::Playing) {
      Pump();
    }
  }

  OpenALAudioDevice* device_;
  ALuint source_;
  std::shared_ptr<const AudioClip> clip_;
  bool hasBuffer_ = false;
  // Offset for the next start while stopped; AL reads 0 then.
  std::int64_t pending_ = 0;
  // Started since the last stop or seek, so a stopped state means played out.
  bool started_ = false;

  // Streamed clips.
  std::optional<ClipStream> stream_;
  bool looping_ = false;
  StreamState streamState_ = StreamState::Stopped;
  ALenum format_ = 0;
  std::vector<ALuint> free_;
  std::deque<Queued> queued_;
  std::vector<std::int16_t> scratch_;
  std::vector<ALuint> owned_;
};

// Owns the context, the static buffers shared by voices that play the same clip, and a silent
// device for voices beyond what OpenAL can give. buffers_ is keyed by the clip's address and holds
// clips weakly, so the cache does not keep a clip alive.
class OpenALAudioDevice final : public AudioDevice {
 public:
  OpenALAudioDevice(ALCdevice* device, ALCcontext* context, std::string name)
      : device_(device), context_(context), name_(std::move(name)) {}
  ~OpenALAudioDevice() override {
    // Buffers go while the context is still current, the context is released before it is
    // destroyed, and the device is closed last.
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
    for (OpenALVoice* v : streaming_) v->Pump();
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

  void Streaming(OpenALVoice* voice, bool on) {
    // Erasing first makes the call repeatable: a voice is listed at most once, and turning off one
    // that is not listed does nothing.
    std::erase(streaming_, voice);
    if (on) streaming_.push_back(voice);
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
  std::vector<OpenALVoice*> streaming_;
  NullAudioDevice fallback_;
  bool warnedNoVoices_ = false;
};

OpenALVoice::~OpenALVoice() {
  // Off the list first, so Update no longer pumps this voice. The source goes before the buffers,
  // since OpenAL refuses to delete a buffer still attached to a source.
  device_->Streaming(this, false);
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);
  alDeleteSources(1, &source_);
  if (!owned_.empty()) alDeleteBuffers(static_cast<ALsizei>(owned_.size()), owned_.data());
}

void OpenALVoice::SetClip(std::shared_ptr<const AudioClip> clip) {
  // Runs while the old stream still exists, so its queued buffers return to free_ and the detached
  // source can take a static buffer.
  Stop();
  alSourcei(source_, AL_BUFFER, 0);
  stream_.reset();
  hasBuffer_ = false;
  device_->Streaming(this, false);
  clip_ = std::move(clip);
  if (clip_ && clip_->Streamed()) {
    format_ = clip_->Channels() == 1 ? AL_FORMAT_MONO16 : clip_->Channels() == 2 ? AL_FORMAT_STEREO16 : 0;
    if (format_ == 0) {
      Log::Warn("Audio: clip {0} ({1} channels) cannot be played on this device", clip_->Name(), clip_->Channels());
      // Without a stream and with hasBuffer_ false, Start does nothing for such a clip.
      return;
    }
    if (owned_.empty()) {
      owned_.resize(kQueueDepth);
      alGenBuffers(static_cast<ALsizei>(owned_.size()), owned_.data());
    }
    free_ = owned_;
    queued_.clear();
    // Looping is the stream's work: AL_LOOPING would make the source repeat the queued buffers,
    // and none would count as processed.
    alSourcei(source_, AL_LOOPING, AL_FALSE);
    stream_.emplace(clip_);
    stream_->SetLooping(looping_);
    device_->Streaming(this, true);
    return;
  }
  alSourcei(source_, AL_LOOPING, looping_ ? AL_TRUE : AL_FALSE);
  const ALuint buffer = clip_ ? device_->BufferFor(clip_) : 0;
  alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
  hasBuffer_ = buffer != 0;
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
  // "dummy" is SDL's driver without sound; the variable is read here directly, as this backend
  // does not go through SDL.
  if (forceNull || (driver && std::strcmp(driver, "dummy") == 0)) {
    Log::Info("Audio: silent null device");
    return CreateNullAudioDevice();
  }
  // A failed open falls through to the null device, so the caller gets a device to work with
  // either way.
  if (auto device = CreateOpenALAudioDevice()) return device;
  Log::Warn("Audio: no sound device; running silent");
  return CreateNullAudioDevice();
}

}  // namespace eng
