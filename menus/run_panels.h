#pragma once
// The title, score-save and replay-save panels as the run flow drives them:
// shown and hidden through the panel manager, closed by their owners with
// the callbacks the flow hands them. The screens themselves fill these in.

#include <functional>
#include <string>

#include "menus/title_menu.h"
#include "presentation/pause_menus.h"
#include "presentation/ui_mgr.h"

namespace qv {

class Qvn_Panel_ScoreSave : public BasePanel {
 public:
  // Each runs once, then is forgotten: the first when the panel starts
  // closing, the second once it has closed.
  void SetCloseCallbacks(std::function<void()> onCloseStart, std::function<void()> onClosed);
  void Show() override { GetGameObject()->SetActive(true); }
  void Hide() override { GetGameObject()->SetActive(false); }
  // Enters the run's score, then closes.
  void SaveAndClose(const std::string& name);
  void Close();

 protected:
  void OnInit() override {}

 private:
  std::function<void()> onCloseStart_, onClosed_;
};

class Qvn_Panel_ReplaySave : public ReplaySavePanelBase {
 public:
  bool closeAnimated = true;
  bool mobileInputVisible = false;
  // Writes the recording into a slot; the run flow sets it.
  std::function<bool(int slot)> saver;

  void Show() override;
  void Hide() override { GetGameObject()->SetActive(false); }
  void SetMobileInputVisible(bool visible) { mobileInputVisible = visible; }
  // Saves the recording into the slot; a failed write keeps the panel open.
  bool SaveInto(int slot);
  // Closed without saving.
  void Cancel();

 protected:
  void OnInit() override {}
};

}  // namespace qv
