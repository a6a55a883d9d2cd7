/*
 * Splits sound into layers: SoundManager holds the switches, the music source and the queue of
 * requests, SoundChannelPool holds the channels, and a SoundHandle gives its caller one channel to
 * steer directly. The pool owns its handles and hands out plain pointers, while a handle shares
 * its channel with the pool and points back to it, so neither manager nor pool may go away while a
 * caller still uses a handle. Music has its own source and fade routine and shares no pool
 * channel.
 */
#pragma once
// The framework's own sound service: one music track on a dedicated source
// with fades, and sound effects on a pool of reusable channels, played at
// once or queued per rendered frame (each sound at most once a frame).
// Clips are preloaded from the resource folder "Sound" and addressed by
// name; a clip not preloaded loads from "Sound/" + name. Channels can be
// reserved through sound handles. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/scene_singleton.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/event.h"
#include "engine/fields.h"
#include "engine/math_types.h"
#include "engine/routine.h"

namespace qv {

class SoundPaths {
 public:
  static const std::vector<std::string>& Folders();
};

// The numbers are written out and the type is fixed at 32 bits, so a mode stored as a number keeps
// its meaning only while these values stay as they are.
enum class SoundPlayMode : std::int32_t { Immediate = 0, PerFrame = 1, LateFrame = 2 };

// One sound request, kept by value in the manager's queue_ and passed to PlayQueued. It carries
// everything needed to play later, since the caller's arguments are gone by then.
struct SoundPlayInfo {
  std::string soundName;
  eng::AudioClipPtr clip;
  bool is3D = false;
  eng::Vec3 position{0.0f};
  float volume = 1.0f;
  SoundPlayMode playMode = SoundPlayMode::Immediate;
};

// Declared ahead because the two classes refer to each other: a handle stores a pointer to the
// pool, and the pool stores handles.
class SoundChannelPool;

// The unit the pool moves between its lists. The source and object are Refs, so code reads them
// through Get() and has to be ready for null.
struct SoundChannel {
  eng::AudioClipPtr clip;
  eng::Ref<eng::AudioSource> source;
  eng::Ref<eng::GameObject> object;
};

class ISoundHandle {
 public:
  virtual ~ISoundHandle() = default;
  virtual std::string Name() const = 0;
  virtual bool IsPlaying() const = 0;
  virtual bool Is2D() const = 0;
  virtual void SetIs2D(bool is2D) = 0;
  virtual float Volume() const = 0;
  virtual void SetVolume(float volume) = 0;
  virtual bool Loop() const = 0;
  virtual void SetLoop(bool loop) = 0;
  virtual void Play(eng::AudioClipPtr clip) = 0;
  virtual void Play(const std::string& clipName) = 0;
  virtual void Stop() = 0;
  // Gives the channel back; the handle is not used again.
  virtual void Release() = 0;
};

// Ties a name to one channel. The channel is shared with the pool, but the pool pointer is plain
// and does not keep the pool alive.
class SoundHandle : public ISoundHandle {
 public:
  SoundHandle(std::shared_ptr<SoundChannel> channel, SoundChannelPool* pool, std::string name)
      : channel_(std::move(channel)), pool_(pool), name_(std::move(name)) {}

  std::string Name() const override { return name_; }
  bool IsPlaying() const override;
  bool Is2D() const override;
  void SetIs2D(bool is2D) override;
  float Volume() const override;
  void SetVolume(float volume) override;
  bool Loop() const override;
  void SetLoop(bool loop) override;
  void Play(eng::AudioClipPtr clip) override;
  void Play(const std::string& clipName) override;
  void Stop() override;
  void Release() override;

  const std::shared_ptr<SoundChannel>& Channel() const { return channel_; }

 private:
  // Null both when the handle has no channel and when the channel's source is gone, so callers
  // need just one test before using the result.
  eng::AudioSource* Source() const { return channel_ ? channel_->source.Get() : nullptr; }
  std::shared_ptr<SoundChannel> channel_;
  SoundChannelPool* pool_;
  std::string name_;
};

class SoundChannelPool {
 public:
  using ChannelPtr = std::shared_ptr<SoundChannel>;

  void Init(eng::Transform* parent, int initialCount, int maxCount);
  // Adds both lists, because a channel in use still counts: 5 free and 3 busy make 8. It holds
  // only while a channel sits in one list at a time.
  int Count() const { return static_cast<int>(free_.size() + busy_.size()); }
  ChannelPtr CreateChannel();
  ChannelPtr AcquireChannel();
  void ReturnChannel(const ChannelPtr& channel);
  // Frees every busy channel whose source has stopped, except channels a
  // sound handle holds: those stay until the handle is released.
  void RecycleFinished();
  bool Play(const eng::AudioClipPtr& clip, float volume);
  bool PlayAt(const eng::AudioClipPtr& clip, eng::Vec3 position, float volume);
  void StopClip(const eng::AudioClipPtr& clip);
  void StopName(std::string_view name);
  void StopAll();
  bool HasBusyChannels() const { return !busy_.empty(); }
  bool IsPlaying(std::string_view name) const;
  ISoundHandle* CreateHandle(const std::string& name);
  void ReleaseHandle(std::string_view name);
  void RemoveHandle(ISoundHandle* handle);

  // These return the live lists, not copies. Acquiring, returning or recycling a channel can
  // change them, so do not keep iterators across such calls.
  const std::vector<ChannelPtr>& Free() const { return free_; }
  const std::vector<ChannelPtr>& Busy() const { return busy_; }

 private:
  static void Reset(SoundChannel& c);
  bool Reserved(const ChannelPtr& c) const;
  // Takes a position in busy_, not a channel. The position is good only until busy_ next changes,
  // which matters to a loop that frees several.
  void MoveToFree(std::size_t busyIndex);
  void StopAndFree(std::size_t busyIndex);

  std::vector<ChannelPtr> free_, busy_;
  // Held through unique_ptr so that a handle's address stays the same when the vector grows;
  // callers keep plain pointers to these. Erasing an entry destroys the handle.
  std::vector<std::unique_ptr<SoundHandle>> handles_;
  eng::Ref<eng::Transform> parent_;
  int maxCount_ = 0;
};

class SoundManager : public SceneSingleton<SoundManager> {
 public:
  SoundPlayMode m_PlayMode = SoundPlayMode::Immediate;

  bool PlayBGM(const std::string& name, float volume = 1.0f);
  bool PlayBGM(const eng::AudioClipPtr& clip, float volume = 1.0f);
  // onDone defaults to an empty function. Calling an empty std::function throws, so it has to be
  // tested before it is called.
  bool FadeInBGM(const std::string& name, float duration, float volume = 1.0f, std::function<void()> onDone = {});
  bool FadeInBGM(const eng::AudioClipPtr& clip, float duration, float volume = 1.0f, std::function<void()> onDone = {});
  void FadeOutBGM(float duration, std::function<void()> onDone = {});
  void SwitchBGM(const std::string& name, float fadeOutDuration, float fadeInDuration, float volume = 1.0f);
  void SwitchBGM(const eng::AudioClipPtr& clip, float fadeOutDuration, float fadeInDuration, float volume = 1.0f);
  void StopBGM(bool clearClip = false);
  void SetBGMVolume(float volume);
  bool IsBGMPlaying() const;
  bool IsBGMClipPlaying(const std::string& name) const;
  bool IsBGMClipPlaying(const eng::AudioClipPtr& clip) const;
  void EnableBGM();
  void DisableBGM();
  // Keep the returned id: it is what the matching remove call takes. A listener that captures an
  // object must be removed before that object dies.
  std::uint64_t AddBGMSwitchListener(std::function<void(bool)> fn) { return bgmSwitched_.Add(std::move(fn)); }
  void RemoveBGMSwitchListener(std::uint64_t id) { bgmSwitched_.Remove(id); }

  bool PlaySound(const std::string& name, float volume = 1.0f);
  bool PlaySound(const eng::AudioClipPtr& clip, float volume = 1.0f);
  bool PlaySound3D(const std::string& name, eng::Vec3 position, float volume = 1.0f);
  bool PlaySound3D(const eng::AudioClipPtr& clip, eng::Vec3 position, float volume = 1.0f);
  void StopSound(const eng::AudioClipPtr& clip);
  void StopSound(const std::string& name);
  void StopAllSounds();
  bool IsSoundPlaying(const std::string& name) const;
  ISoundHandle* CreateSoundHandle();
  ISoundHandle* CreateSoundHandle(const std::string& name);
  void ReleaseSoundHandle(const std::string& name);
  void EnableSound();
  void DisableSound();
  std::uint64_t AddSoundSwitchListener(std::function<void(bool)> fn) { return soundSwitched_.Add(std::move(fn)); }
  void RemoveSoundSwitchListener(std::uint64_t id) { soundSwitched_.Remove(id); }

  eng::AudioClipPtr GetClip(const std::string& name);

  eng::AudioSource* BgmSource() const { return bgmSource_.Get(); }
  SoundChannelPool* Channels() const { return channels_.get(); }
  bool BgmEnabled() const { return bgmEnabled_; }
  bool SoundEnabled() const { return soundEnabled_; }

  // Template field: "playMode".
  static void Describe(eng::FieldList<SoundManager>& f);

 protected:
  void OnInit() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void CreateSources();
  void LoadSounds();
  eng::AudioClipPtr LoadClip(const std::string& name);
  // The mode is an argument and is stored with each request, so requests with different modes can
  // share queue_.
  bool QueueSound(const eng::AudioClipPtr& clip, bool is3D, eng::Vec3 position, float volume, SoundPlayMode mode);
  void PlayQueued(const SoundPlayInfo& info);
  void FlushQueue();
  void EndOfFrame();
  void StopBGMFade();
  // The parameters are taken by value on purpose: a coroutine keeps its own copies across
  // suspensions, while a reference could outlive what the caller passed.
  eng::Routine FadeInRoutine(eng::AudioClipPtr clip, float duration, float volume, std::function<void()> onDone);
  eng::Routine FadeOutRoutine(float duration, std::function<void()> onDone);

  std::map<std::string, eng::AudioClipPtr> m_AudioClipsDic;
  eng::Ref<eng::AudioSource> bgmSource_;
  eng::Ref<eng::GameObject> soundRoot_;
  std::unique_ptr<SoundChannelPool> channels_;
  std::vector<SoundPlayInfo> queue_;
  // Two separate flags, each with its own event below, so music and effects are switched
  // independently. Both start switched on.
  bool bgmEnabled_ = true;
  bool soundEnabled_ = true;
  // There is room for one fade only, so a running fade has to be stopped before another takes its
  // place here.
  eng::RoutineHandle bgmFade_;
  eng::Event<bool> bgmSwitched_, soundSwitched_;
  int endOfFrameHook_ = 0;
};

}  // namespace qv
