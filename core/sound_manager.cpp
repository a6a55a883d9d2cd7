/*
 * Plays music through one looping audio source and effects through a pool of reusable channels.
 * Clips are looked up by name in a cache that is filled at start and extended on demand. An effect
 * request goes into a queue that holds each clip once, and the play mode decides whether it sounds
 * at once, in Update or at the end of the frame. Update also returns finished channels to the
 * pool, except those held by a handle, which stay reserved until the handle is released. Music
 * fades run as routines, one at a time, and switching music chains a fade-in to the end of a
 * fade-out.
 */
#include "core/sound_manager.h"

#include <cmath>

#include "core/resource_manager.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/time.h"

namespace qv {

const std::vector<std::string>& SoundPaths::Folders() {
  static const std::vector<std::string> folders{"Sound"};
  return folders;
}

// ---- SoundHandle ----

bool SoundHandle::IsPlaying() const { return Source() && Source()->IsPlaying(); }
// Compares with a small tolerance, as the blend is a float: 0 is fully 2D, 1 fully 3D.
bool SoundHandle::Is2D() const { return Source() && std::abs(Source()->SpatialBlend()) < 1e-6f; }
void SoundHandle::SetIs2D(bool is2D) {
  if (Source()) Source()->SetSpatialBlend(is2D ? 0.0f : 1.0f);
}
float SoundHandle::Volume() const { return Source() ? Source()->Volume() : 0.0f; }
void SoundHandle::SetVolume(float volume) {
  if (Source()) Source()->SetVolume(volume);
}
bool SoundHandle::Loop() const { return Source() && Source()->Loop(); }
void SoundHandle::SetLoop(bool loop) {
  if (Source()) Source()->SetLoop(loop);
}

void SoundHandle::Play(eng::AudioClipPtr clip) {
  if (!clip || !Source()) return;
  Stop();
  // Recorded on the channel as well, because the pool's searches by clip and by name read it
  // there. The copy has to come before the move below.
  channel_->clip = clip;
  Source()->SetClip(std::move(clip));
  Source()->Play();
}

// Uses PeekInstance, so a handle never brings a manager into being. A name that yields no clip
// leaves the current sound playing.
void SoundHandle::Play(const std::string& clipName) {
  if (SoundManager* m = SoundManager::PeekInstance()) Play(m->GetClip(clipName));
}

void SoundHandle::Stop() {
  if (Source() && Source()->IsPlaying()) Source()->Stop();
}

void SoundHandle::Release() {
  // Both members move to locals first, because RemoveHandle deletes this object while the pool is
  // still needed.
  SoundChannelPool* pool = pool_;
  auto channel = std::move(channel_);
  channel_.reset();
  pool_ = nullptr;
  if (!pool) return;
  if (channel) pool->ReturnChannel(channel);
  pool->RemoveHandle(this);  // destroys this handle: nothing after it
}

// ---- SoundChannelPool ----

void SoundChannelPool::Init(eng::Transform* parent, int initialCount, int maxCount) {
  parent_ = parent;
  // Zero or less means no limit.
  maxCount_ = maxCount;
  for (int i = 0; i < initialCount; ++i)
    if (auto c = CreateChannel()) free_.push_back(std::move(c));
}

// Puts a channel into its idle state: no clip, inactive, back at the parent's origin. Volume and
// spatial blend are left alone; Play and PlayAt set both on each use.
void SoundChannelPool::Reset(SoundChannel& c) {
  c.clip.reset();
  if (eng::AudioSource* s = c.source.Get()) {
    s->SetClip(nullptr);
    s->SetPlayOnAwake(false);
    s->SetLoop(false);
  }
  if (eng::GameObject* go = c.object.Get()) {
    go->SetActive(false);
    go->GetTransform()->SetLocalPosition(eng::Vec3(0.0f));
  }
}

// The new channel is on neither list yet; the caller has to add it to free_. Null means the limit
// is reached.
SoundChannelPool::ChannelPtr SoundChannelPool::CreateChannel() {
  if (maxCount_ > 0 && Count() >= maxCount_) return nullptr;
  eng::GameObject* go = eng::GameObject::Create(fmt::format("sound_{0}", Count()));
  go->GetTransform()->SetParent(parent_.Get(), false);
  auto* source = go->AddComponent<eng::AudioSource>();
  source->SetPlayOnAwake(false);
  source->SetLoop(false);
  auto c = std::make_shared<SoundChannel>(SoundChannel{nullptr, source, go});
  Reset(*c);
  return c;
}

// Takes the channel that has been free longest and grows the pool by one when none is free. The
// result is already on the busy list and active; null means the pool is full.
SoundChannelPool::ChannelPtr SoundChannelPool::AcquireChannel() {
  if (free_.empty())
    if (auto c = CreateChannel()) free_.push_back(std::move(c));
  if (free_.empty()) return nullptr;
  ChannelPtr c = free_.front();
  free_.erase(free_.begin());
  busy_.push_back(c);
  if (eng::GameObject* go = c->object.Get()) go->SetActive(true);
  return c;
}

void SoundChannelPool::ReturnChannel(const ChannelPtr& channel) {
  if (!channel) return;
  auto it = std::find(busy_.begin(), busy_.end(), channel);
  // Only a busy channel goes back, so none is listed free twice.
  if (it == busy_.end()) return;
  if (eng::AudioSource* s = channel->source.Get(); s && s->IsPlaying()) s->Stop();
  Reset(*channel);
  free_.push_back(channel);
  busy_.erase(it);
}

// A channel counts as reserved for as long as a handle holds it, even while it is silent.
bool SoundChannelPool::Reserved(const ChannelPtr& c) const {
  for (const auto& h : handles_)
    if (h->Channel() == c) return true;
  return false;
}

void SoundChannelPool::MoveToFree(std::size_t i) {
  // A copy, not a reference: the erase below removes the list's own pointer.
  ChannelPtr c = busy_[i];
  Reset(*c);
  free_.push_back(c);
  busy_.erase(busy_.begin() + static_cast<std::ptrdiff_t>(i));
}

void SoundChannelPool::RecycleFinished() {
  // Goes backwards because MoveToFree erases from the list. With three busy channels, removing
  // index 1 shifts index 2 down to 1, which has been visited already, and the loop goes on at 0.
  for (std::size_t i = busy_.size(); i-- > 0;) {
    eng::AudioSource* s = busy_[i]->source.Get();
    // A channel whose source is gone counts as finished too.
    if ((!s || !s->IsPlaying()) && !Reserved(busy_[i])) MoveToFree(i);
  }
}

bool SoundChannelPool::Play(const eng::AudioClipPtr& clip, float volume) {
  ChannelPtr c = AcquireChannel();
  // False when the pool is at its limit or the channel has lost its source.
  if (!c || !c->source.Get()) return false;
  eng::AudioSource* s = c->source.Get();
  c->clip = clip;
  s->SetClip(clip);
  s->SetVolume(volume);
  s->SetLoop(false);
  s->SetSpatialBlend(0.0f);
  s->Play();
  return true;
}

bool SoundChannelPool::PlayAt(const eng::AudioClipPtr& clip, eng::Vec3 position, float volume) {
  ChannelPtr c = AcquireChannel();
  if (!c || !c->source.Get()) return false;
  eng::AudioSource* s = c->source.Get();
  // Reset moves the object back to the origin when the channel is freed, so the position holds for
  // this one sound.
  c->object->GetTransform()->SetPosition(position);
  c->clip = clip;
  s->SetClip(clip);
  s->SetVolume(volume);
  s->SetLoop(false);
  s->SetSpatialBlend(1.0f);
  s->Play();
  return true;
}

void SoundChannelPool::StopAndFree(std::size_t i) {
  if (eng::AudioSource* s = busy_[i]->source.Get()) s->Stop();
  // A reserved channel stops but stays with its handle.
  if (!Reserved(busy_[i])) MoveToFree(i);
}

// Matches the clip object itself, while StopName compares names and so also stops another clip of
// the same name.
void SoundChannelPool::StopClip(const eng::AudioClipPtr& clip) {
  if (!clip) return;
  for (std::size_t i = busy_.size(); i-- > 0;)
    if (busy_[i]->clip == clip) StopAndFree(i);
}

void SoundChannelPool::StopName(std::string_view name) {
  for (std::size_t i = busy_.size(); i-- > 0;)
    if (busy_[i]->clip && busy_[i]->clip->Name() == name) StopAndFree(i);
}

void SoundChannelPool::StopAll() {
  // Reserved channels are gathered in a new list that replaces busy_ at the end, so nothing is
  // erased while the loop runs over it.
  std::vector<ChannelPtr> kept;
  for (auto& c : busy_) {
    if (eng::AudioSource* s = c->source.Get()) s->Stop();
    if (Reserved(c)) {
      kept.push_back(c);
      continue;
    }
    Reset(*c);
    free_.push_back(c);
  }
  busy_ = std::move(kept);
}

// Asks the busy list, not the sources: a sound that has just ended still counts until
// RecycleFinished moves its channel.
bool SoundChannelPool::IsPlaying(std::string_view name) const {
  for (const auto& c : busy_)
    if (c->clip && c->clip->Name() == name) return true;
  return false;
}

// The pool owns the handle and the caller only borrows it, until Release or the end of the pool.
// Each handle is allocated on its own, so the pointer survives growth of handles_. Names are not
// checked for duplicates.
ISoundHandle* SoundChannelPool::CreateHandle(const std::string& name) {
  ChannelPtr c = AcquireChannel();
  if (!c) return nullptr;
  handles_.push_back(std::make_unique<SoundHandle>(c, this, name));
  return handles_.back().get();
}

void SoundChannelPool::ReleaseHandle(std::string_view name) {
  if (name.empty()) return;
  for (auto& h : handles_)
    if (h->Name() == name) {
      // Release erases the handle from handles_, which invalidates this loop, so the return has to
      // follow directly. With several handles of one name, the first made goes first.
      h->Release();
      return;
    }
}

void SoundChannelPool::RemoveHandle(ISoundHandle* handle) {
  std::erase_if(handles_, [&](const std::unique_ptr<SoundHandle>& h) { return h.get() == handle; });
}

// ---- SoundManager ----

void SoundManager::Describe(eng::FieldList<SoundManager>& f) { f.Add("playMode", &SoundManager::m_PlayMode); }

void SoundManager::OnInit() {
  bgmSource_.Reset();
  soundRoot_.Reset();
  CreateSources();
  LoadSounds();
  eng::DontDestroyOnLoad(GetGameObject());
  // The hook can be called at any frame end, so it holds a Ref and checks it instead of keeping a
  // raw this.
  eng::Ref<SoundManager> self(this);
  endOfFrameHook_ = eng::FrameHooks::Add(eng::FramePhase::EndOfFrame, [self] {
    if (SoundManager* m = self.Get()) m->EndOfFrame();
  });
}

void SoundManager::OnDestroy() {
  // Zero stands for no hook. The base call comes last and marks the type as destroyed, after which
  // GetInstance gives null.
  if (endOfFrameHook_) eng::FrameHooks::Remove(endOfFrameHook_);
  endOfFrameHook_ = 0;
  SceneSingleton<SoundManager>::OnDestroy();
}

namespace {
// Reuses an object of that name if the scene already has one, so its settings and components are
// kept.
eng::GameObject* FindOrMake(const char* name) {
  if (eng::GameObject* go = eng::FindGameObject(name)) return go;
  return eng::GameObject::Create(name);
}
}  // namespace

// Each half is skipped when its part exists, so a repeated call makes no second source or pool.
void SoundManager::CreateSources() {
  if (!bgmSource_.Get()) {
    eng::GameObject* bgm = FindOrMake("[_BGM]");
    eng::AudioSource* source = bgm->GetComponent<eng::AudioSource>();
    if (!source) source = bgm->AddComponent<eng::AudioSource>();
    bgm->GetTransform()->SetParent(GetTransform(), false);
    source->SetPlayOnAwake(false);
    source->SetSpatialBlend(0.0f);
    bgmSource_ = source;
  }
  if (channels_) return;
  eng::GameObject* root = FindOrMake("[_SOUND]");
  root->GetTransform()->SetParent(GetTransform(), false);
  soundRoot_ = root;
  channels_ = std::make_unique<SoundChannelPool>();
  // Three channels are made up front; -1 sets no limit, so further ones are added whenever all are
  // busy.
  channels_->Init(root->GetTransform(), 3, -1);
}

void SoundManager::LoadSounds() {
  m_AudioClipsDic.clear();
  for (const auto& folder : SoundPaths::Folders())
    for (auto& clip : eng::Resources::LoadAll<eng::AudioClip>(folder)) {
      // Names are the only key across all folders: the first clip loaded under a name stays, later
      // ones are skipped.
      if (m_AudioClipsDic.count(clip->Name())) {
        eng::Log::Warn("SoundManager.LoadSounds() : clip is Exist in m_AudioClipsDic, clip.name = {0}", clip->Name());
        continue;
      }
      m_AudioClipsDic.emplace(clip->Name(), clip);
    }
  eng::Log::Info("SoundManager: LoadSounds() : Finished! AudioClips.Count = {0}", m_AudioClipsDic.size());
}

eng::AudioClipPtr SoundManager::GetClip(const std::string& name) {
  if (name.empty()) return nullptr;
  if (auto it = m_AudioClipsDic.find(name); it != m_AudioClipsDic.end()) {
    if (it->second) return it->second;
    // The dead entry has to go first, since the emplace in LoadClip does not overwrite an existing
    // key.
    m_AudioClipsDic.erase(it);
  }
  return LoadClip(name);
}

// Looks in the first folder only: "Sound" and a name "click" give "Sound/click". A failed load is
// not cached, so the next request tries again.
eng::AudioClipPtr SoundManager::LoadClip(const std::string& name) {
  const auto& folders = SoundPaths::Folders();
  if (folders.empty()) return nullptr;
  // A separator between folder and name: the clips live inside the folder.
  const std::string path = folders.front() + "/" + name;
  if (!eng::Resources::IsValidPath(path)) return nullptr;
  auto clip = ResourceManager::Load<eng::AudioClip>(path);
  if (clip) m_AudioClipsDic.emplace(name, clip);
  return clip;
}

// Music.

bool SoundManager::PlayBGM(const std::string& name, float volume) { return PlayBGM(GetClip(name), volume); }

bool SoundManager::PlayBGM(const eng::AudioClipPtr& clip, float volume) {
  eng::AudioSource* s = bgmSource_.Get();
  if (!clip || !s) return false;
  if (s->IsPlaying()) s->Stop();
  s->SetClip(clip);
  s->SetVolume(volume);
  s->SetLoop(true);
  s->SetSpatialBlend(0.0f);
  // With music off the clip is still set up and the call still returns true; EnableBGM starts it
  // later.
  if (bgmEnabled_) s->Play();
  return true;
}

bool SoundManager::FadeInBGM(const std::string& name, float duration, float volume, std::function<void()> onDone) {
  return FadeInBGM(GetClip(name), duration, volume, std::move(onDone));
}

bool SoundManager::FadeInBGM(const eng::AudioClipPtr& clip, float duration, float volume,
                             std::function<void()> onDone) {
  // On false, onDone is not called and a fade already running goes on.
  if (!clip || !bgmSource_.Get()) return false;
  // Two fades at once would both write the source's volume each frame.
  StopBGMFade();
  bgmFade_ = eng::Behaviour::StartRoutine(FadeInRoutine(clip, duration, volume, std::move(onDone)));
  return true;
}

// Clip and callback are taken by value because the coroutine outlives the call that starts it.
eng::Routine SoundManager::FadeInRoutine(eng::AudioClipPtr clip, float duration, float volume,
                                         std::function<void()> onDone) {
  eng::AudioSource* s = bgmSource_.Get();
  if (!s) co_return;
  if (s->IsPlaying()) s->Stop();
  s->SetClip(clip);
  s->SetVolume(0.0f);
  s->SetLoop(true);
  s->SetSpatialBlend(0.0f);
  if (bgmEnabled_) s->Play();
  float t = 0.0f;
  // The lower bound avoids a division by zero. For 2 seconds the rate is 0.5, so a frame of 0.1 s
  // adds 0.05 to t, and a volume of 0.8 begins at 0.04. For 0 seconds the rate is 10000 and a
  // 0.016 s frame takes t to 160, clamped to full volume at once.
  const float rate = 1.0f / std::max(duration, 0.0001f);
  for (;;) {
    t += rate * eng::Time::DeltaTime();
    if (eng::AudioSource* src = bgmSource_.Get()) src->SetVolume(volume * std::clamp(t, 0.0f, 1.0f));
    co_await eng::NextFrame{};
    // Tested after the wait, so full volume is set a frame before onDone runs. A NaN never reaches
    // 1 and would keep the loop going for good.
    if (t >= 1.0f || std::isnan(t)) break;
  }
  // Cleared before the callback, which may start a new fade and store its handle here.
  bgmFade_ = {};
  if (onDone) onDone();
}

// With no music playing, onDone runs inside the call; with no source at all it is not called.
void SoundManager::FadeOutBGM(float duration, std::function<void()> onDone) {
  eng::AudioSource* s = bgmSource_.Get();
  if (!s) return;
  if (s->IsPlaying()) {
    StopBGMFade();
    bgmFade_ = eng::Behaviour::StartRoutine(FadeOutRoutine(duration, std::move(onDone)));
  } else if (onDone) {
    onDone();
  }
}

eng::Routine SoundManager::FadeOutRoutine(float duration, std::function<void()> onDone) {
  float t = 0.0f;
  const float rate = 1.0f / std::max(duration, 0.0001f);
  // Starts from the present volume, so a fade-in cut short goes down without a jump. From 0.6, a t
  // of 0.25 gives 0.45.
  const float start = bgmSource_.Get() ? bgmSource_->Volume() : 0.0f;
  while (t < 1.0f) {
    t += rate * eng::Time::DeltaTime();
    if (eng::AudioSource* s = bgmSource_.Get()) s->SetVolume(start * (1.0f - std::clamp(t, 0.0f, 1.0f)));
    co_await eng::NextFrame{};
  }
  if (eng::AudioSource* s = bgmSource_.Get()) s->Stop();
  // Must come before onDone: SwitchBGM's callback calls FadeInBGM, whose StopBGMFade would
  // otherwise stop the routine that is running right now. Clearing it afterwards would lose the
  // new fade's handle.
  bgmFade_ = {};
  if (onDone) onDone();
}

void SoundManager::SwitchBGM(const std::string& name, float fadeOutDuration, float fadeInDuration, float volume) {
  // Music that is already playing is left alone. A name without a clip still fades the old music
  // out, and nothing follows it.
  if (IsBGMClipPlaying(GetClip(name))) return;
  eng::Ref<SoundManager> self(this);
  FadeOutBGM(fadeOutDuration, [self, name, fadeInDuration, volume] {
    if (SoundManager* m = self.Get()) m->FadeInBGM(m->GetClip(name), fadeInDuration, volume);
  });
}

void SoundManager::SwitchBGM(const eng::AudioClipPtr& clip, float fadeOutDuration, float fadeInDuration, float volume) {
  if (IsBGMClipPlaying(clip)) return;
  eng::Ref<SoundManager> self(this);
  FadeOutBGM(fadeOutDuration, [self, clip, fadeInDuration, volume] {
    if (SoundManager* m = self.Get()) m->FadeInBGM(clip, fadeInDuration, volume);
  });
}

// Keeping the clip is what lets EnableBGM start the music again.
void SoundManager::StopBGM(bool clearClip) {
  eng::AudioSource* s = bgmSource_.Get();
  if (!s) return;
  if (s->IsPlaying()) s->Stop();
  if (clearClip) s->SetClip(nullptr);
}

void SoundManager::SetBGMVolume(float volume) {
  if (eng::AudioSource* s = bgmSource_.Get()) s->SetVolume(volume);
}

bool SoundManager::IsBGMPlaying() const { return bgmSource_.Get() && bgmSource_->IsPlaying(); }

// Reads the cache only and, unlike GetClip, never loads.
bool SoundManager::IsBGMClipPlaying(const std::string& name) const {
  auto it = m_AudioClipsDic.find(name);
  return it != m_AudioClipsDic.end() && IsBGMClipPlaying(it->second);
}

bool SoundManager::IsBGMClipPlaying(const eng::AudioClipPtr& clip) const {
  eng::AudioSource* s = bgmSource_.Get();
  return clip && s && s->IsPlaying() && s->Clip() == clip;
}

void SoundManager::DisableBGM() {
  if (!bgmEnabled_) return;
  StopBGM(false);
  bgmEnabled_ = false;
  // Raised after the flag changes, so listeners that act on the switch meet the new state.
  bgmSwitched_.Invoke(false);
}

void SoundManager::EnableBGM() {
  if (bgmEnabled_) return;
  bgmEnabled_ = true;
  // Also starts a clip that PlayBGM set while music was off.
  if (eng::AudioSource* s = bgmSource_.Get(); s && s->Clip()) {
    s->Stop();
    s->Play();
  }
  bgmSwitched_.Invoke(true);
}

// A stopped fade never reaches its onDone, so a new fade also cancels the second half of a
// SwitchBGM in progress.
void SoundManager::StopBGMFade() {
  if (bgmFade_) eng::Behaviour::StopRoutine(bgmFade_);
  bgmFade_ = {};
}

// Effects.

bool SoundManager::PlaySound(const std::string& name, float volume) { return PlaySound(GetClip(name), volume); }
bool SoundManager::PlaySound(const eng::AudioClipPtr& clip, float volume) {
  return QueueSound(clip, false, eng::Vec3(0.0f), volume, m_PlayMode);
}
bool SoundManager::PlaySound3D(const std::string& name, eng::Vec3 position, float volume) {
  return PlaySound3D(GetClip(name), position, volume);
}
bool SoundManager::PlaySound3D(const eng::AudioClipPtr& clip, eng::Vec3 position, float volume) {
  return QueueSound(clip, true, position, volume, m_PlayMode);
}

bool SoundManager::QueueSound(const eng::AudioClipPtr& clip, bool is3D, eng::Vec3 position, float volume,
                              SoundPlayMode mode) {
  if (!clip) return false;
  // A repeat counts as success but is dropped, so the first request's position and volume win.
  for (const auto& q : queue_)
    if (q.soundName == clip->Name() || q.clip == clip) return true;  // once a frame
  queue_.push_back(SoundPlayInfo{clip->Name(), clip, is3D, position, volume, mode});
  // The entry stays queued after playing, so a repeat in the same frame is caught; EndOfFrame
  // removes it. The result is true even if no channel was free.
  if (mode == SoundPlayMode::Immediate) PlayQueued(queue_.back());
  return true;
}

void SoundManager::PlayQueued(const SoundPlayInfo& info) {
  // The switch is read when an entry is played, not when it is queued.
  if (!soundEnabled_ || !info.clip || !channels_) return;
  if (info.is3D)
    channels_->PlayAt(info.clip, info.position, info.volume);
  else
    channels_->Play(info.clip, info.volume);
}

void SoundManager::FlushQueue() {
  // Taken out of the member first, so the loop runs over a list that new requests cannot change.
  auto queue = std::move(queue_);
  queue_.clear();
  for (const auto& q : queue)
    if (q.playMode != SoundPlayMode::Immediate) PlayQueued(q);
}

void SoundManager::Update() {
  // Runs before the flush, so channels that have just finished can serve this frame's sounds.
  if (channels_) channels_->RecycleFinished();
  if (m_PlayMode == SoundPlayMode::PerFrame) FlushQueue();
}

void SoundManager::EndOfFrame() {
  // In PerFrame mode nothing happens here: a request made after Update waits for the next one.
  if (m_PlayMode == SoundPlayMode::LateFrame)
    FlushQueue();
  else if (m_PlayMode == SoundPlayMode::Immediate)
    queue_.clear();  // already played
}

// Acts on channels only; a request still in queue_ is not withdrawn.
void SoundManager::StopSound(const eng::AudioClipPtr& clip) {
  if (channels_) channels_->StopClip(clip);
}
void SoundManager::StopSound(const std::string& name) {
  if (channels_) channels_->StopName(name);
}
void SoundManager::StopAllSounds() {
  if (channels_) channels_->StopAll();
}
bool SoundManager::IsSoundPlaying(const std::string& name) const { return channels_ && channels_->IsPlaying(name); }
ISoundHandle* SoundManager::CreateSoundHandle() { return channels_ ? channels_->CreateHandle("") : nullptr; }
ISoundHandle* SoundManager::CreateSoundHandle(const std::string& name) {
  return channels_ ? channels_->CreateHandle(name) : nullptr;
}
void SoundManager::ReleaseSoundHandle(const std::string& name) {
  if (channels_) channels_->ReleaseHandle(name);
}

void SoundManager::DisableSound() {
  if (!soundEnabled_) return;
  // Channels held by handles stop too but stay reserved. The flag itself gates PlayQueued, not
  // SoundHandle::Play.
  if (channels_) channels_->StopAll();
  soundEnabled_ = false;
  soundSwitched_.Invoke(false);
}

// Unlike EnableBGM, this restarts nothing: the effects that were stopped are not resumed.
void SoundManager::EnableSound() {
  if (soundEnabled_) return;
  soundEnabled_ = true;
  soundSwitched_.Invoke(true);
}

}  // namespace qv
