#pragma once
// The HUD panel with its score panel and star gauge. The counters shown are
// taken from the player status when a refresh is asked for: the panel
// manager hands the HUD every player status change.

#include <cstdint>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "presentation/ui_mgr.h"
#include "stg/game_events.h"
#include "stg/item_types.h"

namespace qv {

class ScorePanelCtrl : public eng::Behaviour {
 public:
  struct Shown {
    std::int32_t lives = 0;
    std::int32_t lifeFragments = 0;
    std::int32_t spellcards = 0;
    std::int32_t spellcardFragments = 0;
    // Hidden when the quota is 0; else borderMax marks, the first borderCount lit.
    bool borderVisible = false;
    std::int32_t borderMax = 0;
    std::int32_t borderLit = 0;
    std::int32_t power = 0;
    std::int32_t maxPoint = 0;
    std::int32_t graze = 0;
  };

  void RefreshAll();
  void RefreshLives();
  void RefreshSpellcards();
  void RefreshBorder();
  void RefreshPower();
  void RefreshMaxPoint();
  void RefreshGraze();

  const Shown& GetShown() const { return shown_; }
  std::int32_t RefreshCount() const { return refreshes_; }

 private:
  Shown shown_;
  std::int32_t refreshes_ = 0;
};

class StarPointBarCtrl : public eng::Behaviour {
 public:
  void SetStarType(StarShardColor color, bool animate);
  // Fill = star points / 3000.
  void RefreshFill();

  StarShardColor GetShownColor() const { return color_; }
  float GetShownFill() const { return fill_; }

 private:
  StarShardColor color_ = StarShardColor::Red;
  float fill_ = 0.0f;
};

class Panel_PlayUI : public BasePanel {
 public:
  eng::Ref<ScorePanelCtrl> scorePanel;
  eng::Ref<StarPointBarCtrl> starPointBar;

  // Redraws what a player status setter changed. The stage's last-spell
  // quota is redrawn only while the HUD shows.
  void ShowStatusChange(PlayerStatusField field);

  // The end of a replay: pauses and marks the pause menu open, without the
  // title and without resume.
  void OpenPauseMenuWithoutResume();
  bool IsPauseMenuOpen() const { return pauseMenuOpen_; }
  bool IsResumeAllowed() const { return resumeAllowed_; }

 private:
  bool pauseMenuOpen_ = false;
  bool resumeAllowed_ = false;
};

}  // namespace qv
