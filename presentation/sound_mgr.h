#pragma once
// The one sound service: sound effects by name and the three music channels.
// It lives on a persistent object of the first scene and publishes itself;
// callers test for it. Gameplay queues sound names during a stage step and
// the step plays each queued name once at its end; menus play at once.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/asset_sets.h"
#include "data/profiles.h"
#include "engine/audio/audio_clip.h"
#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/template.h"
#include "presentation/bgm_player.h"
#include "presentation/sound_player.h"
#include "stg/game_events.h"
#include "stg/sound_effects.h"

namespace qv {

enum class BGMChannel : std::int32_t { Normal = 0, Stage = 1, Boss = 2 };

// The component and data types of sound and music, for templates, scenes and
// resources. Safe to repeat.
void RegisterSoundTypes();

class SoundMgr : public eng::Behaviour, public SoundEffectQueue {
 public:
  static constexpr const char* kPlayerTemplatePath = "Prefabs/Sound/AudioPlayer";
  static constexpr const char* kSoundTablePath = "AssetSet/sound_asset_collection_mobile";
  static constexpr const char* kProfileFolder = "_Configs/_BGMProfiles";
  static constexpr const char* kMusicFolder = "Quorvane (320k+cover)/";

  // The authored channel players; a manager made in code makes its own.
  eng::Ref<BGMPlayer> m_BGMPlayer_Normal;
  eng::Ref<BGMPlayer> m_BGMPlayer_Stage;
  eng::Ref<BGMPlayer> m_BGMPlayer_Boss;

  static void Describe(eng::FieldList<SoundMgr>& f) {
    f.Add("m_BGMPlayer_Normal", &SoundMgr::m_BGMPlayer_Normal)
        .Add("m_BGMPlayer_Stage", &SoundMgr::m_BGMPlayer_Stage)
        .Add("m_BGMPlayer_Boss", &SoundMgr::m_BGMPlayer_Boss);
  }

  // The published manager, or null until one is created.
  static SoundMgr* Instance() { return instance_.Get(); }
  static SoundMgr* GetInstance() { return instance_.Get(); }

  // Boot: the player template, the sound table, then the music profiles.
  eng::Routine LoadData();
  void LoadBGMProfiles();

  // --- Sound effects ---
  // Each name at most once per step, in the order first queued.
  void QueueSE(std::string_view name) override;
  void QueueSEName(std::string_view name) { QueueSE(name); }
  void ClearQueuedSE() { queued_.clear(); }
  const std::vector<std::string>& QueuedSE() const { return queued_; }
  // Plays now; a name still playing starts over. A name not in the table
  // warns on every request and plays nothing.
  void PlaySEImmediate(std::string_view name) override;

  // Last in every stage step: music re-alignment to the stage clock, then the
  // sound effects queued during the step, each once.
  void OnStageFrame(std::int32_t stageFrame);
  std::int32_t LastStageFrame() const { return lastStageFrame_; }
  // What the last stage step handed to the players, in queue order.
  const std::vector<std::string>& LastPlayedSE() const { return lastPlayed_; }

  const SoundData* FindSoundData(std::string_view name) const;
  SoundPlayer* CreatePlayerByName(std::string_view name);
  SoundPlayer* CreateSoundPlayer(const SoundData& data);
  void CreateAllPlayers();
  // The player made for a name, or null before its first request.
  SoundPlayer* FindPlayer(std::string_view name) const;
  std::size_t SoundCount() const { return sounds_.size(); }
  std::size_t PlayerCount() const { return players_.size(); }

  // --- Music ---
  void PlayBGM(BGMChannel channel, const std::string& name, bool fadeIn, float startSeconds);
  void StopAllBGM(bool fade);
  eng::Routine PreloadBGM(BGMChannel channel, std::string name);
  bool IsPlayingBGM(BGMChannel channel, const std::string& name);
  // Null when the channel plays nothing.
  const std::string* GetPlayingBGMName(BGMChannel channel);
  BGMPlayer* GetChannelPlayer(BGMChannel channel) const;
  void PauseAllBGM();
  void ResumeAllBGM();
  // A pause of the music is in effect (PauseAllBGM without a resume since).
  bool IsBGMPaused() const { return bgmPaused_; }
  void EnableFrameSync(BGMChannel channel);
  void ClearBGMClipCache();
  static std::string GetMusicPath(std::string_view name) { return std::string(kMusicFolder) + std::string(name); }
  std::shared_ptr<const BGMProfile> FindBGMProfile(const std::string& name) const;
  bool IsBGMClipCached(const std::string& name) const { return clips_.count(name) != 0; }

  using BgmChangedEvent = eng::Event<const std::string&>;
  static BgmChangedEvent::HandlerId AddBgmChangedListener(BgmChangedEvent::Handler h) {
    return BgmChanged().Add(std::move(h));
  }
  static void RemoveBgmChangedListener(BgmChangedEvent::HandlerId id) { BgmChanged().Remove(id); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static BgmChangedEvent& BgmChanged();
  void EnsureChannels();
  // The profile checked against its clip; a bad one is dropped from the table
  // (logged once) and the piece plays once from its start.
  std::shared_ptr<const BGMProfile> ProfileFor(const std::string& name, const eng::AudioClip& clip);

  static inline eng::Ref<SoundMgr> instance_;
  eng::Event<const PauseChangedArgs&>::HandlerId pauseHandler_ = 0;
  std::shared_ptr<eng::ObjectTemplate> playerTemplate_;
  std::map<std::string, SoundData, std::less<>> sounds_;
  std::map<std::string, eng::Ref<SoundPlayer>, std::less<>> players_;
  std::map<std::string, std::shared_ptr<const BGMProfile>, std::less<>> profiles_;
  std::map<std::string, eng::AudioClipPtr, std::less<>> clips_;
  std::vector<std::string> queued_;
  std::vector<std::string> lastPlayed_;
  std::int32_t lastStageFrame_ = 0;
  bool bgmPaused_ = false;
};

}  // namespace qv
