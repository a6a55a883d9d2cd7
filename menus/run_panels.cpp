/*
 * Closes the score-save panel for the run flow: a name goes into the score store, then the start
 * action, the hiding and the closed action follow in that order.
 */
#include "menus/run_panels.h"

#include <utility>

#include "data/data_manager.h"
#include "engine/game_object.h"

namespace qv {

namespace {
// The action is emptied before it is called, so it runs once and may itself set a new one.
void RunOnce(std::function<void()>& action) {
  if (auto run = std::exchange(action, nullptr)) run();
}
}  // namespace

void Qvn_Panel_ScoreSave::SetCloseCallbacks(std::function<void()> onCloseStart, std::function<void()> onClosed) {
  onCloseStart_ = std::move(onCloseStart);
  onClosed_ = std::move(onClosed);
}

void Qvn_Panel_ScoreSave::SaveAndClose(const std::string& name) {
  // Without a data manager nothing is stored, yet the panel still closes.
  if (DataManager* data = DataManager::PeekInstance()) data->GetPlayerSaveStore().AddScoreEntry(name);
  Close();
}

void Qvn_Panel_ScoreSave::Close() {
  RunOnce(onCloseStart_);
  Hide();
  RunOnce(onClosed_);
}

void Qvn_Panel_ReplaySave::Show() {
  closeAnimated = true;
  GetGameObject()->SetActive(true);
}

bool Qvn_Panel_ReplaySave::SaveInto(int slot) {
  if (!saver || !saver(slot)) return false;
  auto saved = std::exchange(onSaved, nullptr);
  onCancel = nullptr;
  Hide();
  if (saved) saved();
  return true;
}

void Qvn_Panel_ReplaySave::Cancel() {
  auto cancel = std::exchange(onCancel, nullptr);
  onSaved = nullptr;
  Hide();
  if (cancel) cancel();
}

}  // namespace qv
