/*
 * Loads the sound table and the music profiles, plays effects through one player per name, and
 * runs three music channels where starting a piece on one stops the other two. Effects asked for
 * in a stage step wait in queued_ until OnStageFrame hands them to PlaySEImmediate, which makes a
 * player at the first request and reuses it afterwards. Music goes from PlayBGM through the clip
 * cache and the profile check to the channel's player. Until LoadData has filled the tables,
 * effect names find no entry and no player can be made.
 */
#include "presentation/sound_mgr.h"

#include <algorithm>
#include <filesystem>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "presentation/audio_listener_mgr.h"
#include "presentation/bgm_player_ctrl.h"
#include "stg/game_types.h"

namespace qv {
namespace {

constexpr BGMChannel kChannels[] = {BGMChannel::Normal, BGMChannel::Stage, BGMChannel::Boss};

}  // namespace

void RegisterSoundTypes() {
  // Awake and LoadData both register, whichever runs first, so the flag turns the later calls into
  // no-ops.
  static bool registered = false;
  if (registered) return;
  registered = true;
  eng::RegisterAudioComponentTypes();
  eng::Resources::RegisterDataAsset<SoundAssetCollection>("SoundAssetCollection");
  eng::Resources::RegisterDataAsset<BGMProfile>("BGMProfile");
  ENG_REGISTER_COMPONENT(SoundPlayer);
  ENG_REGISTER_COMPONENT(BGMPlayer);
  ENG_REGISTER_COMPONENT(BGMPlayerCtrl);
  ENG_REGISTER_COMPONENT(MainSceneBGM);
  ENG_REGISTER_COMPONENT(SoundMgr);
  ENG_REGISTER_COMPONENT(AudioListenerMgr);
}

SoundMgr::BgmChangedEvent& SoundMgr::BgmChanged() {
  // Built at first use and shared by all managers, so listeners can subscribe before a manager
  // exists and stay subscribed after one is destroyed.
  static BgmChangedEvent event;
  return event;
}

void SoundMgr::Awake() {
  RegisterSoundTypes();
  instance_ = this;
  SoundEffects::Install(this);
  // The music follows the game's pause while this is the published manager.
  pauseHandler_ = GameEvents::PauseChanged.Add([this](const PauseChangedArgs& args) {
    // A manager replaced by a later Awake keeps its handler until it is destroyed, so it has to
    // ignore the pause itself.
    if (instance_.Get() != this) return;
    if (args.paused)
      PauseAllBGM();
    else
      ResumeAllBGM();
  });
  eng::DontDestroyOnLoad(GetGameObject());
  EnsureChannels();
}

void SoundMgr::OnDestroy() {
  // The handler captures a bare this, so it must be gone before the object is.
  GameEvents::PauseChanged.Remove(pauseHandler_);
  SoundEffects::Uninstall(this);
  // A newer manager may already have published itself; destroying the older one must not unpublish
  // it.
  if (instance_.Get() == this) instance_.Reset();
}

void SoundMgr::EnsureChannels() {
  auto make = [this](eng::Ref<BGMPlayer>& slot, const char* name) {
    // An authored player stays as it is; only an empty slot gets a new child object.
    if (slot) return;
    eng::GameObject* go = eng::GameObject::Create(name);
    go->GetTransform()->SetParent(GetTransform(), false);
    auto* src = go->AddComponent<eng::AudioSource>();
    src->SetPlayOnAwake(false);
    slot = go->AddComponent<BGMPlayer>();
  };
  make(m_BGMPlayer_Normal, "BGMPlayer_Normal");
  make(m_BGMPlayer_Stage, "BGMPlayer_Stage");
  make(m_BGMPlayer_Boss, "BGMPlayer_Boss");
}

eng::Routine SoundMgr::LoadData() {
  RegisterSoundTypes();
  // The manager can be destroyed while the load is suspended. The Ref then reads null, and the
  // routine ends before touching any member.
  eng::Ref<SoundMgr> self(this);
  playerTemplate_ = eng::Resources::Load<eng::ObjectTemplate>(kPlayerTemplatePath);
  auto request = eng::Resources::LoadAsync<SoundAssetCollection>(kSoundTablePath);
  co_await request;
  if (!self) co_return;
  if (std::shared_ptr<SoundAssetCollection> table = request->Get()) {
    for (const SoundData& entry : table->soundList) {
      eng::AudioClipPtr clip = entry.clip.Get();
      if (!clip) {
        eng::Log::Warn("SoundMgr: LoadData(): the AudioClip is null!");
        continue;
      }
      // The key is the clip's own name. With two entries for one clip name the first wins and the
      // second is only logged.
      if (sounds_.count(clip->Name())) {
        eng::Log::Error("SoundMgr: LoadData(): the same key in dic! clip = {0}", clip->Name());
        continue;
      }
      sounds_.emplace(clip->Name(), entry);
    }
  }
  // Runs even when the sound table failed to load, so music does not depend on it.
  LoadBGMProfiles();
}

void SoundMgr::LoadBGMProfiles() {
  namespace fs = std::filesystem;
  const fs::path folder = eng::Resources::Root() / kProfileFolder;
  std::error_code ec;
  // With no folder the profile table stays empty, and each piece plays once from its start without
  // a loop.
  if (!fs::is_directory(folder, ec)) return;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file(ec) && e.path().extension() == ".json") names.push_back(e.path().stem().string());
  // Directory iteration has no specified order; sorting makes the load and log order repeatable.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::shared_ptr<BGMProfile> profile = eng::Resources::Load<BGMProfile>(std::string(kProfileFolder) + "/" + name);
    if (!profile) continue;
    // A second run meets the names it already holds: those profiles stay and each is logged.
    if (profiles_.count(name)) {
      eng::Log::Error("SoundMgr: LoadBGMProfiles(): the same key in dic! profile.name = {0}", name);
      continue;
    }
    if (std::string problem = profile->Problem(); !problem.empty()) {
      eng::Log::Error("SoundMgr: LoadBGMProfiles(): profile {0} refused: {1}; the piece plays once", name, problem);
      continue;
    }
    profiles_.emplace(name, std::move(profile));
  }
}

// --- Sound effects ---

void SoundMgr::QueueSE(std::string_view name) {
  if (name.empty()) return;
  if (std::find(queued_.begin(), queued_.end(), name) != queued_.end()) return;
  queued_.emplace_back(name);
}

const SoundData* SoundMgr::FindSoundData(std::string_view name) const {
  auto it = sounds_.find(name);
  return it == sounds_.end() ? nullptr : &it->second;
}

SoundPlayer* SoundMgr::FindPlayer(std::string_view name) const {
  auto it = players_.find(name);
  // The Ref is null once its player object has been destroyed, so a stale entry counts as no
  // player and a new one gets made.
  return it == players_.end() ? nullptr : it->second.Get();
}

SoundPlayer* SoundMgr::CreateSoundPlayer(const SoundData& data) {
  eng::AudioClipPtr clip = data.clip.Get();
  if (!playerTemplate_ || !clip) return nullptr;
  eng::GameObject* go = playerTemplate_->Instantiate(GetTransform());
  go->SetName("SoundPlayer_" + clip->Name());
  go->GetTransform()->SetLocalPosition(eng::Vec3(0.0f));
  auto* player = go->GetComponent<SoundPlayer>();
  if (!player || !player->source) {
    eng::Log::Error("SoundMgr: CreateSoundPlayer(): {0} has no SoundPlayer with a source", kPlayerTemplatePath);
    // The half-usable instance is already parented to the manager; without this, every failed
    // request would leave another child behind.
    eng::DestroyImmediate(go);
    return nullptr;
  }
  player->SetClip(clip);
  player->SetEntryVolume(ClampVolume(data.volume));
  return player;
}

// The new player is not entered in players_; a caller that wants it found again must store it.
SoundPlayer* SoundMgr::CreatePlayerByName(std::string_view name) {
  const SoundData* data = FindSoundData(name);
  if (!data) {
    eng::Log::Warn("Can't Find SoundData! soundName = {0}", name);
    return nullptr;
  }
  return CreateSoundPlayer(*data);
}

void SoundMgr::CreateAllPlayers() {
  for (const auto& [name, data] : sounds_)
    if (!FindPlayer(name))
      if (SoundPlayer* p = CreateSoundPlayer(data)) players_[name] = p;
}

void SoundMgr::PlaySEImmediate(std::string_view name) {
  if (name.empty()) return;
  if (SoundPlayer* player = FindPlayer(name)) {
    player->PlayOrRestart();
    return;
  }
  SoundPlayer* player = CreatePlayerByName(name);
  if (!player) return;
  player->PlayOrRestart();
  // Assignment, unlike emplace, also replaces an entry whose player is gone. A failed creation
  // stores nothing, so the next request tries again.
  players_[std::string(name)] = player;
}

void SoundMgr::OnStageFrame(std::int32_t stageFrame) {
  lastStageFrame_ = stageFrame;
  for (BGMChannel c : kChannels)
    if (BGMPlayer* p = GetChannelPlayer(c)) p->SyncToFrame(stageFrame);
  // With queued_ holding a, b and lastPlayed_ holding c, the swap and clear leave lastPlayed_ with
  // a, b and queued_ empty. The loop below walks lastPlayed_, so a name queued meanwhile waits for
  // the next step.
  lastPlayed_.swap(queued_);
  queued_.clear();
  for (const std::string& name : lastPlayed_) PlaySEImmediate(name);
}

// --- Music ---

BGMPlayer* SoundMgr::GetChannelPlayer(BGMChannel channel) const {
  switch (channel) {
    case BGMChannel::Normal: return m_BGMPlayer_Normal.Get();
    case BGMChannel::Stage: return m_BGMPlayer_Stage.Get();
    case BGMChannel::Boss: return m_BGMPlayer_Boss.Get();
  }
  return nullptr;
}

std::shared_ptr<const BGMProfile> SoundMgr::FindBGMProfile(const std::string& name) const {
  auto it = profiles_.find(name);
  return it == profiles_.end() ? nullptr : it->second;
}

std::shared_ptr<const BGMProfile> SoundMgr::ProfileFor(const std::string& name, const eng::AudioClip& clip) {
  auto it = profiles_.find(name);
  if (it == profiles_.end()) {
    eng::Log::Warn("SoundMgr: PlayBGM(): no BGMProfile for {0}; it plays from the start without loop", name);
    return nullptr;
  }
  // Sample count and frequency are known only once the clip is loaded, so this check cannot be
  // made in LoadBGMProfiles.
  if (std::string problem = it->second->ProblemWithClip(clip.Samples(), clip.Frequency()); !problem.empty()) {
    eng::Log::Error("SoundMgr: PlayBGM(): profile {0} refused: {1}; the piece plays once", name, problem);
    // Later requests for the piece take the not-found branch above and warn instead of repeating
    // this error.
    profiles_.erase(it);
    return nullptr;
  }
  return it->second;
}

void SoundMgr::PlayBGM(BGMChannel channel, const std::string& name, bool fadeIn, float startSeconds) {
  if (name.empty()) return;
  BGMPlayer* player = GetChannelPlayer(channel);
  // The other channels stop before the clip is looked up, so they fall silent even if it turns out
  // to be missing.
  for (BGMChannel c : kChannels)
    if (c != channel)
      if (BGMPlayer* other = GetChannelPlayer(c)) other->Stop();
  eng::AudioClipPtr clip;
  if (auto it = clips_.find(name); it != clips_.end()) {
    clip = it->second;
  } else {
    // The resource loader reports a missing clip.
    clip = eng::Resources::Load<eng::AudioClip>(GetMusicPath(name));
    if (clip) clips_.emplace(name, clip);
  }
  if (!clip || !player) return;
  player->Play(name, clip, ProfileFor(name, *clip), startSeconds);
  if (fadeIn) {
    player->FadeIn(1.0f);
  } else {
    // A fade-out begun by StopAllBGM may still be under way on this player.
    player->ResetFade();
  }
  // Reached only after the piece was handed to its player; the early returns above raise no event.
  BgmChanged().Invoke(name);
}

void SoundMgr::StopAllBGM(bool fade) {
  for (BGMChannel c : kChannels) {
    BGMPlayer* p = GetChannelPlayer(c);
    if (!p) continue;
    // Only a channel that reports playing is faded; any other stops at once, even when a fade is
    // asked for.
    if (fade && p->IsPlaying())
      p->FadeOut(1.0f, true);
    else
      p->Stop();
  }
}

// The name is taken by value because the coroutine still needs it after the caller's string may be
// gone.
eng::Routine SoundMgr::PreloadBGM(BGMChannel channel, std::string name) {
  if (name.empty() || clips_.count(name)) co_return;
  eng::Ref<SoundMgr> self(this);
  auto request = eng::Resources::LoadAsync<eng::AudioClip>(GetMusicPath(name));
  co_await request;
  eng::AudioClipPtr clip = request->Get();
  if (!self || !clip) co_return;
  clips_[name] = clip;
  if (BGMPlayer* p = GetChannelPlayer(channel)) {
    // Preloading into a channel in use ends its current piece before the clip is exchanged.
    if (p->IsPlaying() || p->IsPaused()) p->Stop();
    p->SetClip(clip);
  }
}

bool SoundMgr::IsPlayingBGM(BGMChannel channel, const std::string& name) {
  BGMPlayer* p = GetChannelPlayer(channel);
  return p && p->IsPlayingName(name);
}

// The result points at the player's own name and is no copy; copy it before starting another piece
// there.
const std::string* SoundMgr::GetPlayingBGMName(BGMChannel channel) {
  BGMPlayer* p = GetChannelPlayer(channel);
  return p && p->IsPlaying() ? &p->Name() : nullptr;
}

void SoundMgr::PauseAllBGM() {
  bgmPaused_ = true;
  for (BGMChannel c : kChannels)
    if (BGMPlayer* p = GetChannelPlayer(c)) p->Pause();
}

void SoundMgr::ResumeAllBGM() {
  bgmPaused_ = false;
  for (BGMChannel c : kChannels)
    if (BGMPlayer* p = GetChannelPlayer(c)) p->Resume();
}

void SoundMgr::EnableFrameSync(BGMChannel channel) {
  if (BGMPlayer* p = GetChannelPlayer(channel)) p->EnableFrameSync();
}

void SoundMgr::ClearBGMClipCache() {
  // The resource cache would keep the decoded music alive otherwise.
  for (const auto& [name, clip] : clips_) eng::Resources::Unload(GetMusicPath(name));
  // The keys are the only record of which paths to unload, so the map is emptied last.
  clips_.clear();
}

}  // namespace qv
