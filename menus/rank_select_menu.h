#pragma once
// The difficulty choice of the run set-up: four difficulties (or, in the
// Extra twin, the one Extra difficulty). Moving the selection writes
// GameContext::gameRank at once so the title background can follow; OK
// fades the menu out and hands over to the character choice; cancel closes
// it and runs the back action.

#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/tween/tween.h"
#include "stg/game_types.h"

namespace eng {
class CanvasGroup;
class Transform;
}  // namespace eng

namespace qv {

class MenuButton;
class UIPositionListSaver;

class Qvn_RankSelectMenuCtrl : public eng::Behaviour {
 public:
  eng::Ref<eng::Transform> root;
  eng::Ref<UIPositionListSaver> positionListSaver;
  eng::Ref<eng::CanvasGroup> canvasGroup;
  float moveSpeed = 9.0f;
  std::vector<eng::Ref<MenuButton>> buttons;
  GameRank currentRank = GameRank::Easy;
  bool selectSound = true;
  bool animateMove = true;
  bool isBusy = false;
  std::function<void()> onBack;
  // After OK and the fade-out: open the character choice with this menu's
  // FadeIn as its back action (the title installs it).
  std::function<void(Qvn_RankSelectMenuCtrl*)> onGoToPlaneSelect;

  static constexpr float kFlyInTime = 0.5f;
  static constexpr float kFlyInStagger = 0.1f;
  static constexpr float kCloseTime = 0.5f;
  static constexpr float kFadeTime = 0.3f;

  void Init();
  bool IsBusy() const { return isBusy; }
  void Open(std::function<void()> back);
  void Close(bool animated);
  void SetRank(GameRank rank, bool animate);
  virtual GameRank RankFromButton(const MenuButton* button) const;
  virtual std::string ButtonNameForRank(GameRank rank) const;
  virtual eng::Vec3 SlotPosition(GameRank rank) const;
  void SelectRank(GameRank rank, bool sound, bool move);
  void SelectByName(const std::string& name, bool sound, bool move);
  void SelectByIndex(int index, bool sound, bool move);
  void FadeOut();
  void FadeIn();
  void GoToPlaneSelect();
  void OnPlaneSelectBack();

 protected:
  virtual GameRank OpeningRank() const { return GameRank::Normal; }
  void Awake() override { Init(); }
  void Update() override;
  // A menu closed mid-animation must not stay busy.
  void OnDisable() override;

 private:
  void OnRankSelect(MenuButton* button);
  void OnRankClick(MenuButton* button);
  void OnRankCancel();
  void StartSequence(eng::Sequence seq, std::function<void()> done);
  void SetAlpha(float a);
  float Alpha() const;
  bool initialised_ = false;
  eng::Sequence seq_;
};

// The Extra twin: every button means Extra and the root stays at slot 0.
class Qvn_RankExtraSelectMenuCtrl : public Qvn_RankSelectMenuCtrl {
 public:
  Qvn_RankExtraSelectMenuCtrl() { currentRank = GameRank::Extra; }
  GameRank RankFromButton(const MenuButton*) const override { return GameRank::Extra; }
  std::string ButtonNameForRank(GameRank rank) const override;
  eng::Vec3 SlotPosition(GameRank) const override;

 protected:
  GameRank OpeningRank() const override { return GameRank::Extra; }
};

}  // namespace qv
