#pragma once
// Music outside the stage: a fixed clip on the player of the same object (the
// title's, the ending's). MainSceneBGM holds the title music back until boot
// has completed.

#include <cstdint>

#include "data/profiles.h"
#include "engine/audio/audio_clip.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "presentation/bgm_player.h"

namespace qv {

class BGMPlayerCtrl : public eng::Behaviour {
 public:
  eng::ResourceRef<eng::AudioClip> clip;
  eng::ResourceRef<BGMProfile> profile;
  bool playOnAwake = false;

  static void Describe(eng::FieldList<BGMPlayerCtrl>& f) {
    f.Add("clip", &BGMPlayerCtrl::clip)
        .Add("profile", &BGMPlayerCtrl::profile)
        .Add("playOnAwake", &BGMPlayerCtrl::playOnAwake);
  }

  // The clip from its profile's start, at full fade factor; nothing without a clip.
  void Play();
  // Only while the music plays: fades over frames / 60 s, then stops.
  void FadeOut(std::int32_t frames);
  BGMPlayer* Player();

 protected:
  void OnEnable() override;

 private:
  eng::Ref<BGMPlayer> player_;
  bool lookedUp_ = false;
};

class MainSceneBGM : public eng::Behaviour {
 public:
  bool Started() const { return started_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  eng::Ref<BGMPlayerCtrl> ctrl_;
  bool started_ = false;
  bool firstFrame_ = true;
};

}  // namespace qv
