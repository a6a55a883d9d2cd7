#include "presentation/hud.h"

#include "stg/player_status.h"
#include "stg/time_controller.h"
#include "presentation/sound_mgr.h"

namespace qv {

void ScorePanelCtrl::RefreshAll() {
  RefreshLives();
  RefreshSpellcards();
  RefreshBorder();
  RefreshPower();
  RefreshMaxPoint();
  RefreshGraze();
}

void ScorePanelCtrl::RefreshLives() {
  shown_.lives = PlayerStatus::lifeCount;
  shown_.lifeFragments = PlayerStatus::lifeFragmentCount;
  ++refreshes_;
}

void ScorePanelCtrl::RefreshSpellcards() {
  shown_.spellcards = PlayerStatus::spellcardCount;
  shown_.spellcardFragments = PlayerStatus::spellcardFragmentCount;
  ++refreshes_;
}

void ScorePanelCtrl::RefreshBorder() {
  shown_.borderVisible = PlayerStatus::borderMax != 0;
  shown_.borderMax = PlayerStatus::borderMax;
  shown_.borderLit = PlayerStatus::borderCount;
  ++refreshes_;
}

void ScorePanelCtrl::RefreshPower() {
  shown_.power = PlayerStatus::power;
  ++refreshes_;
}

void ScorePanelCtrl::RefreshMaxPoint() {
  shown_.maxPoint = PlayerStatus::maxItemScore;
  ++refreshes_;
}

void ScorePanelCtrl::RefreshGraze() {
  shown_.graze = PlayerStatus::graze;
  ++refreshes_;
}

void StarPointBarCtrl::SetStarType(StarShardColor color, bool animate) { color_ = color; }

void StarPointBarCtrl::RefreshFill() {
  fill_ = static_cast<float>(PlayerStatus::starPoint) / static_cast<float>(PlayerStatus::MaxStarPoint);
}

void Panel_PlayUI::ShowStatusChange(PlayerStatusField field) {
  ScorePanelCtrl* score = scorePanel.Get();
  StarPointBarCtrl* bar = starPointBar.Get();
  switch (field) {
    case PlayerStatusField::All:
      if (score) score->RefreshAll();
      if (bar) bar->RefreshFill();
      break;
    case PlayerStatusField::Lives:
      if (score) score->RefreshLives();
      break;
    case PlayerStatusField::Spellcards:
      if (score) score->RefreshSpellcards();
      break;
    case PlayerStatusField::Border:
      if (score) score->RefreshBorder();
      break;
    case PlayerStatusField::BorderQuota:
      if (score && IsShowing()) score->RefreshBorder();
      break;
    case PlayerStatusField::Power:
      if (score) score->RefreshPower();
      break;
    case PlayerStatusField::MaxPoint:
      if (score) score->RefreshMaxPoint();
      break;
    case PlayerStatusField::Graze:
      if (score) score->RefreshGraze();
      break;
    case PlayerStatusField::StarFill:
      if (bar) bar->RefreshFill();
      break;
    case PlayerStatusField::StarType:
      if (bar) bar->SetStarType(PlayerStatus::starPointType, true);
      break;
  }
}

void Panel_PlayUI::OpenPauseMenuWithoutResume() {
  if (TimeController* time = TimeController::GetInstance()) time->Pause();
  pauseMenuOpen_ = true;
  resumeAllowed_ = false;
  SoundEffects::QueueSE("se_pause");
}

}  // namespace qv
