#pragma once
// The in-game manual: a row of tabs and one page per tab. Selecting a tab
// shows its page at once, so moving along the tabs pages through the
// manual; cancel leaves. Each opening starts at the first tab. The fades run
// on scaled time; the screen is busy while they run.

#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/tween/tween.h"

namespace eng {
class CanvasGroup;
class GameObject;
}  // namespace eng

namespace qv {

class MenuButton;

class Qvn_ManualMenuCtrl : public eng::Behaviour {
 public:
  static constexpr float kFadeTime = 0.5f;

  eng::Ref<eng::CanvasGroup> canvasGroup;
  std::vector<eng::Ref<eng::GameObject>> contentObjects;
  std::vector<eng::Ref<MenuButton>> tabs;
  bool selectFeedback = true;

  // The page each tab shows, by object name.
  static const std::vector<std::pair<std::string, std::string>>& TabPages();

  void Init();
  void Open(std::function<void()> back);
  void Close();
  bool IsBusy() const { return isBusy_; }
  void ShowPageForButton(MenuButton* tab);
  void ShowContent(const std::string& name);
  void SelectByIndex(int index, bool feedback);

 protected:
  void Awake() override { Init(); }
  // A screen closed mid-fade must not stay busy.
  void OnDisable() override;

 private:
  void OnTabSelect(MenuButton* tab);
  void OnTabCancel();
  void EndFade(bool hide);
  bool initialised_ = false;
  bool isBusy_ = false;
  std::function<void()> onBack_;
  eng::Tween fade_;
};

}  // namespace qv
