#pragma once
// The title's road to a saved replay as a player takes it, by clicks: the
// Replay button, a slot's row, then a stage's row of the detail. Each step
// waits for the screen it opens to settle and answers false when it did not.

#include <cstdint>

#include "engine/testing.h"
#include "menus/replay_menu.h"
#include "menus/title_menu.h"
#include "presentation/menu_widgets.h"
#include "presentation/ui_mgr.h"

namespace qv::testing {

// A row's click right after its own selection is dropped: frames to wait first.
constexpr int kRowClickGuardFrames = 15;

inline Qvn_Panel_MainMenu* ShownTitle() {
  UIMgr* ui = UIMgr::PeekInstance();
  auto* title = ui ? ui->GetPanel<Qvn_Panel_MainMenu>() : nullptr;
  return title && title->IsShowing() ? title : nullptr;
}

// From the settled title to the slot's detail panel.
inline bool OpenReplayDetail(eng::EngineTestScope& engine, std::int32_t slot) {
  Qvn_Panel_MainMenu* title = ShownTitle();
  Qvn_ReplayMenuCtrl* browser = title ? title->replayMenuCtrl.Get() : nullptr;
  if (!browser || !engine.FramesUntil([&] { return title->AcceptsInput(); }, 60 * 5)) return false;
  title->menuButtonCtrl->Find("btn_replay")->GetButton()->onClick.Invoke();
  if (!engine.FramesUntil([&] { return browser->GetGameObject()->ActiveSelf() && title->AcceptsInput(); }, 120))
    return false;
  engine.Frames(kRowClickGuardFrames);
  Qvn_ReplayMenuItem* row = browser->GetRow(slot - 1);
  if (!row || row->GetFileName().empty()) return false;
  row->menuBtn->GetButton()->onClick.Invoke();
  Qvn_ReplayDetailPanel* detail = browser->replayDetailPanel.Get();
  if (!engine.FramesUntil([&] { return detail->GetGameObject()->ActiveSelf() && title->AcceptsInput(); }, 120))
    return false;
  engine.Frames(kRowClickGuardFrames);
  return true;
}

// Clicks the open detail's row of the stage; true once the title has faded
// and hidden for the start.
inline bool ChooseReplayStage(eng::EngineTestScope& engine, std::int32_t stage) {
  Qvn_Panel_MainMenu* title = ShownTitle();
  Qvn_ReplayDetailPanel* detail =
      title && title->replayMenuCtrl ? title->replayMenuCtrl->replayDetailPanel.Get() : nullptr;
  if (!detail) return false;
  bool clicked = false;
  for (const auto& ref : detail->StageRows())
    if (Qvn_ReplayStageItem* row = ref.Get(); row && row->GetStageId() == stage) {
      row->menuBtn->GetButton()->onClick.Invoke();
      clicked = true;
    }
  return clicked && engine.FramesUntil([] { return ShownTitle() == nullptr; }, 60 * 5);
}

}  // namespace qv::testing
