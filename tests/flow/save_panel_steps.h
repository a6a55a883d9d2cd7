#pragma once
// The end-of-run panels worked through their own handlers, as a click on a
// row, a finished name and a click on OK reach them. Each answers false
// while the panel could not take the step (closed, fading, another state).

#include <string>

#include "menus/replay_save_panel.h"
#include "menus/score_save_panel.h"

namespace qv::testing {

// Names the new record (when there is one) and confirms with OK.
inline bool NameAndConfirmScore(Qvn_Panel_ScoreSave& panel, const std::string& name) {
  if (!panel.IsShowing() || !panel.AcceptsInput()) return false;
  if (Qvn_ScoreSavePanelItem* row = panel.GetNewRow()) {
    if (panel.GetState() == Qvn_Panel_ScoreSave::SaveState::ChooseSlot) panel.OnItemClick(row);
    if (panel.GetState() != Qvn_Panel_ScoreSave::SaveState::EnterName) return false;
    panel.OnNameEntered(row, name);
  }
  if (panel.GetState() != Qvn_Panel_ScoreSave::SaveState::ChooseSlot) return false;
  panel.OnOkClick();
  return panel.GetState() == Qvn_Panel_ScoreSave::SaveState::FinishSave;
}

// Chooses the slot's row and enters the name; true when it was written.
inline bool SaveReplayAs(Qvn_Panel_ReplaySave& panel, int slot, const std::string& name) {
  if (!panel.IsShowing() || !panel.AcceptsInput()) return false;
  if (panel.GetState() != Qvn_Panel_ReplaySave::SaveState::ChooseReplaySlot) return false;
  Qvn_ReplaySavePanelItem* row = panel.GetRow(slot - 1);
  if (!row) return false;
  panel.OnItemClick(row);
  panel.OnNameEntered(row, name);
  return panel.GetState() == Qvn_Panel_ReplaySave::SaveState::FinishSave;
}

}  // namespace qv::testing
