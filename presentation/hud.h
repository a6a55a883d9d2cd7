#pragma once
// The HUD panel shown during a stage: the score panel, the stage-clear note,
// the star gauge and the three in-game menus. The player status setters call
// the score panel's refreshers; only the score is rolled toward its target,
// once per fixed step, so it stands still while the game is paused.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "presentation/pause_menus.h"
#include "presentation/star_gauge.h"
#include "presentation/ui_mgr.h"
#include "stg/game_events.h"
#include "stg/item_types.h"

namespace eng {
class Sprite;
class Camera;
}  // namespace eng

namespace qv {

class ScorePanel_LifeItem : public eng::Behaviour {
 public:
  // A life with 1 to 4 of its 5 fragments, then the whole one.
  std::array<eng::Ref<eng::Image>, 4> life;
  eng::Ref<eng::Image> life_full;

  void SetFull();
  // 1 to 4 shows that image; any other count shows nothing.
  void SetFragments(int n);
};

class ScorePanel_SpellcardItem : public eng::Behaviour {
 public:
  std::array<eng::Ref<eng::Image>, 3> sc;
  eng::Ref<eng::Image> sc_full;

  void SetFull();
  void SetFragments(int n);
};

class ScorePanel_BorderItem : public eng::Behaviour {
 public:
  eng::Ref<eng::Image> img_bg;
  eng::Ref<eng::Image> img_full;

  void SetFilled(bool filled);
};

class ScorePanelCtrl : public eng::Behaviour {
 public:
  // What the counters last refreshed to.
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

  struct TweenTargetInfo {
    std::vector<eng::Ref<eng::Graphic>> graphics;
    std::vector<eng::Ref<eng::CanvasGroup>> canvasGroups;
    void SetAlpha(float alpha) const;
  };

  static constexpr float kIntroFade = 0.5f;
  static constexpr float kIntroStagger = 0.2f;

  eng::Ref<eng::Image> img_rank;
  eng::Ref<eng::Image> img_autoSpell;
  eng::Ref<eng::Image> img_border;
  eng::Ref<eng::Text> lb_HighestScore;
  eng::Ref<eng::Text> lb_Score;
  eng::Ref<eng::Text> lb_Power;
  eng::Ref<eng::Text> lb_HighestPoint;
  eng::Ref<eng::Text> lb_Graze;
  // Easy, Normal, Hard, Lunatic, Extra.
  std::array<std::shared_ptr<eng::Sprite>, 5> rankSprites;
  TweenTargetInfo tt_Rank, tt_HScore, tt_Score, tt_Life, tt_SpellCard, tt_Border, tt_Power, tt_HPoint, tt_Graze;

  void RefreshAll();
  void RefreshRank();
  void RefreshLives();
  void RefreshSpellcards();
  void RefreshBorder();
  void RefreshPower();
  void RefreshMaxPoint();
  void RefreshGraze();
  void RefreshScore();
  void RefreshHiScore();
  // One step of the shown score toward the run's score.
  void RollScore();
  // The nine groups fade in one after another on real time.
  void PlayIntro();
  void StopIntro();
  bool IsIntroPlaying() const { return intro_.IsActive(); }

  // Fills the item lists from the children of "life", "spellcard" and
  // "border", in child order.
  void CollectItems();

  std::int64_t ShownScore() const { return shownScore_; }
  std::int64_t ShownHiScore() const { return shownHiScore_; }
  const Shown& GetShown() const { return shown_; }
  std::int32_t RefreshCount() const { return refreshes_; }

  // Ten digits in groups of three; the last digit of the score (always 0
  // otherwise) shows the continues used.
  static std::string FormatScore(std::int64_t score, std::int32_t continues);

 protected:
  void Awake() override { CollectItems(); }
  void FixedUpdate() override { RollScore(); }
  void OnDisable() override { StopIntro(); }

 private:
  std::vector<TweenTargetInfo*> IntroOrder();

  Shown shown_;
  std::int32_t refreshes_ = 0;
  std::vector<eng::Ref<ScorePanel_LifeItem>> lifeItems_;
  std::vector<eng::Ref<ScorePanel_SpellcardItem>> bombItems_;
  std::vector<eng::Ref<ScorePanel_BorderItem>> borderItems_;
  std::int64_t shownScore_ = 0;
  std::int64_t shownHiScore_ = 0;
  eng::Sequence intro_;
};

class ScoreNoteCtrl : public eng::Behaviour {
 public:
  static constexpr int kOutWaitFrames = 180;
  eng::Ref<eng::Image> img_StageClear;
  eng::Ref<eng::Text> lb_StageBonusScore;

  // Returns the frames the caller waits.
  int ShowStageClear(std::int64_t bonus, std::function<void()> action);
  void Hide();
  bool IsPlaying() const { return seq_.IsActive(); }

 protected:
  void OnDisable() override { seq_.Kill(); }

 private:
  eng::Sequence seq_;
};

// Outlines the play field inside the HUD.
class PlayUIScreenAreaMark : public eng::Behaviour {
 public:
  // The marker's rect in screen pixels through the UI camera under the
  // HUD's root (an overlay's world is the screen).
  eng::Rect GetScreenRect() const;
};

// Fits the main camera to the marked play field at start and whenever the
// window or the camera changes, keeping the field's 384:448 aspect.
class PlayFieldCameraFit : public eng::Behaviour {
 public:
  static constexpr float kFieldWidth = 384.0f;
  static constexpr float kFieldHeight = 448.0f;
  eng::Ref<PlayUIScreenAreaMark> mark;

  // The viewport (fractions of the screen) for a field rect in pixels.
  static eng::Rect FitViewport(eng::Rect fieldPixels, eng::Vec2 screenPixels);
  void FitNow();

 protected:
  void LateUpdate() override;

 private:
  eng::Vec2 seenScreen_{-1.0f, -1.0f};
  eng::Ref<eng::Camera> seenCamera_;
};

class Panel_PlayUI : public BasePanel {
 public:
  eng::Ref<ScorePanelCtrl> scorePanel;
  eng::Ref<ScoreNoteCtrl> scoreNote;
  eng::Ref<StarPointBarCtrl> starPointBar;
  eng::Ref<MusicNameCtrl> musicNameCtrl;
  eng::Ref<PauseMenuCtrl> pauseMenu;
  eng::Ref<PauseMenuCtrl_DeadAndContinuePlay> pauseMenu_DeadAndContinuePlay;
  eng::Ref<PauseMenuCtrl_ToBeContinue> pauseMenu_ToBeContinue;

  void Show() override;
  void Hide() override;
  bool AcceptsInput() const override;

  void OpenPauseMenu(bool showTitle, bool showResume);
  // The end of a replay and of an Extra run: no title, no resume.
  void OpenPauseMenuWithoutResume() { OpenPauseMenu(false, false); }
  void OpenContinueMenu();
  void OpenToBeContinueMenu();
  bool IsAnyMenuOpen() const;
  void RefreshHUD();
  // Redraws what a player status setter changed. The stage's last-spell
  // quota is redrawn only while the HUD shows.
  void ShowStatusChange(PlayerStatusField field);
  // Shows the title of the music that has just started.
  void OnBGMStarted(const std::string& name);

  // The pause menu is open (or, on a HUD built without one, was asked for)
  // and with which resume option.
  bool IsPauseMenuOpen() const;
  bool IsResumeAllowed() const { return resumeAllowed_; }
  // A panel initialised but never shown is destroyed without OnDestroy.
  ~Panel_PlayUI() override;

 protected:
  void OnInit() override;
  void OnDestroy() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;

 private:
  bool CanPauseNow() const;
  // Nothing sets it; kept so the gate reads as the HUD's own.
  bool inputBlocked_ = false;
  std::uint64_t bgmListener_ = 0;
  bool pauseRequested_ = false;
  bool resumeAllowed_ = false;
};

}  // namespace qv
