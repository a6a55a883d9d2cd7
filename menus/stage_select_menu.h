#pragma once
// The practice stage choice: after a character is confirmed in practice, a
// small box of targets, a stage entry and a boss entry per stage. An entry
// is open when the save shows this character reached it on the run's
// difficulty in an ordinary run (the boss entry: met that boss). Choosing
// one reports (stage, boss) and closes the box at once; cancel closes it
// animated and runs the back action. The box opens by growing its
// background's rectangle: a thin bar, then the full height.

#include <functional>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "engine/tween/tween.h"
#include "stg/game_types.h"

namespace eng {
class CanvasGroup;
class GameObject;
class Image;
}  // namespace eng

namespace qv {

class MenuButton;

class Qvn_StageSelectMenuCtrl : public eng::Behaviour {
 public:
  static constexpr float kOpenStepTime = 0.2f;  // each of the two opening steps
  static constexpr float kCloseTime = 0.2f;
  static constexpr eng::Vec2 kOpenStart{0.0f, 5.0f};
  static constexpr float kOpenBarHeight = 10.0f;

  struct Target {
    int stage = 1;
    bool boss = false;
  };

  eng::Ref<eng::Image> bgImg;
  eng::Ref<eng::CanvasGroup> btnsCanvasGroup;  // for the scene; the menu does not read it
  std::vector<eng::Ref<MenuButton>> buttons;
  bool selectFeedback = true;
  bool isBusy = false;
  eng::Vec2 fullSize{0.0f};
  std::function<void(int stage, bool boss)> onChosen;
  std::function<void()> onBack;

  void Init();
  bool IsBusy() const { return isBusy; }
  void Open(PlayerCharacter character, std::function<void(int, bool)> chosen, std::function<void()> back);
  void Close(bool animated);
  void RefreshAvailability(PlayerCharacter character);
  // The stage is the name's last character as a digit (1 when it is none); a
  // name with "stage" in it is a stage entry, any other a boss entry.
  static Target ParseTargetButton(const MenuButton* button);
  void SelectFirstInteractable();
  void SelectByIndex(int index, bool feedback);

 protected:
  void Awake() override { Init(); }
  void OnDisable() override;

 private:
  void OnTargetClick(MenuButton* button);
  void OnTargetCancel();
  void SetBgSize(eng::Vec2 size);
  void StopTween();
  bool initialised_ = false;
  eng::Sequence tween_;
};

// The box under the title panel: six stages, each a stage and a boss entry
// side by side, keys moving along rows and columns only among them. Starts
// inactive.
Qvn_StageSelectMenuCtrl* BuildStageSelectMenu(eng::GameObject* parent);

}  // namespace qv
