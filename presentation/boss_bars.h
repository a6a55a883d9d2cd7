#pragma once
// What the HUD shows of a fighting boss: the life bar that fills in at each
// new life and then follows the attacks' hit points, the attack timer, the
// icons of the lives still to come, the spell card banner, and a marker
// under the boss's horizontal position. Everything here runs on scaled
// rendered frames and only shows what the fight tells it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/render/sprite.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace qv {

class BossLifeCountBar : public eng::Behaviour {
 public:
  eng::ResourceRef<eng::ObjectTemplate> lifeItemPF;
  // Icons sit this far apart, from the bar's own origin.
  float iconSpacing = 36.0f;

  static void Describe(eng::FieldList<BossLifeCountBar>& f) {
    f.Add("lifeItemPF", &BossLifeCountBar::lifeItemPF).Add("iconSpacing", &BossLifeCountBar::iconSpacing);
  }

  void SetCount(std::int32_t n);
  void Clear() { SetCount(0); }
  void ReleaseIcon(eng::Image* icon);
  eng::Image* AcquireIcon();

  std::size_t ShownCount() const { return shown_.size(); }
  std::size_t SpareCount() const { return spare_.size(); }
  std::int32_t InstantiatedCount() const { return instantiated_; }

 private:
  std::vector<eng::Ref<eng::Image>> shown_;
  std::vector<eng::Ref<eng::Image>> spare_;
  std::int32_t instantiated_ = 0;
};

class BossSCbar : public eng::Behaviour {
 public:
  static constexpr const char* kShowState = "SCBar_show";

  eng::Ref<eng::Animator> anim;
  eng::Ref<eng::GameObject> root;
  eng::Ref<eng::Text> lb_sc_name;
  eng::Ref<eng::Image> img_sc_name;
  eng::Ref<eng::Text> lb_BonusScore;
  eng::Ref<eng::Text> lb_History;
  // Title pictures named by the exact title; every sprite of the sheet.
  eng::ResourceRef<eng::SpriteSheet> scNameSheet;
  std::vector<std::shared_ptr<eng::Sprite>> scNameSprites;

  static void Describe(eng::FieldList<BossSCbar>& f) {
    f.Add("anim", &BossSCbar::anim)
        .Add("root", &BossSCbar::root)
        .Add("lb_sc_name", &BossSCbar::lb_sc_name)
        .Add("img_sc_name", &BossSCbar::img_sc_name)
        .Add("lb_BonusScore", &BossSCbar::lb_BonusScore)
        .Add("lb_History", &BossSCbar::lb_History)
        .Add("scNameSheet", &BossSCbar::scNameSheet);
  }

  // The title picture named `title`; without one a warning and no picture.
  void ShowSpellCard(const std::string& title, const std::string& key);
  void ShowWithSprite(std::shared_ptr<eng::Sprite> sprite, const std::string& key);
  // Captures / attempts of the card for the run's character and difficulty.
  void RefreshHistory(const std::string& key);
  void SetBonusScore(std::int64_t value);
  void SetFailed(bool failed);
  void Hide();
  bool IsShowing() const { return showing_; }
  std::shared_ptr<eng::Sprite> FindTitleSprite(const std::string& title);

 protected:
  void Awake() override;

 private:
  void LoadSprites();
  bool showing_ = false;
  bool loaded_ = false;
};

class BossStatusBar : public eng::Behaviour {
 public:
  enum class FillState : std::int32_t { Begin = 0, Update = 1 };
  enum class BarMode : std::int32_t { Single = 0, Double = 1 };

  eng::Ref<eng::Image> lifeBar;
  eng::Ref<eng::GameObject> separator;
  eng::Ref<eng::CanvasGroup> barCanvasGroup;
  eng::Ref<eng::Text> lb_time;
  eng::Ref<eng::Text> lb_time_decimals;
  eng::Ref<eng::Text> lb_time_point;
  float separatorPercent = 0.25f;
  float beginFillSpeed = 1.0f;
  eng::Ref<BossLifeCountBar> lifeCountBar;
  eng::Ref<BossSCbar> bossSCBar;

  static void Describe(eng::FieldList<BossStatusBar>& f) {
    f.Add("lifeBar", &BossStatusBar::lifeBar)
        .Add("separator", &BossStatusBar::separator)
        .Add("barCanvasGroup", &BossStatusBar::barCanvasGroup)
        .Add("lb_time", &BossStatusBar::lb_time)
        .Add("lb_time_decimals", &BossStatusBar::lb_time_decimals)
        .Add("lb_time_point", &BossStatusBar::lb_time_point)
        .Add("separatorPercent", &BossStatusBar::separatorPercent)
        .Add("beginFillSpeed", &BossStatusBar::beginFillSpeed)
        .Add("lifeCountBar", &BossStatusBar::lifeCountBar)
        .Add("bossSCBar", &BossStatusBar::bossSCBar);
  }

  // The one built into the UI root, or null.
  static BossStatusBar* Published() { return published_.Get(); }
  static void SetPublished(BossStatusBar* b) { published_ = b; }

  // A new life: shows the bar (fading in when it was hidden) and fills it
  // in from empty.
  void ShowWithMode(BarMode mode);
  void SetMode(BarMode mode);
  BarMode Mode() const { return mode_; }
  void SetLife(float first, float second);
  float ComputeFill(float first, float second) const;
  void SetTimeVisible(bool visible);
  void SetTimeFrames(std::int32_t frames);
  void SetTimeSeconds(float seconds);
  void Hide();
  void SetBarAlpha(float alpha);

  FillState GetFillState() const { return fillState_; }
  float ShownFill() const { return shownFill_; }
  float TargetFill() const { return targetFill_; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void ApplyFill(float fill);
  static inline eng::Ref<BossStatusBar> published_;
  float shownFill_ = 0.0f;
  float targetFill_ = 1.0f;
  FillState fillState_ = FillState::Update;
  BarMode mode_ = BarMode::Double;
  eng::Tween fade_;
};

// Follows the live boss along the field's foot.
class BossPositionMarker : public eng::Behaviour {
 public:
  eng::Ref<eng::Image> img_marker;

  static void Describe(eng::FieldList<BossPositionMarker>& f) { f.Add("img_marker", &BossPositionMarker::img_marker); }

  bool IsShown() const { return shown_; }

 protected:
  void LateUpdate() override;

 private:
  void FollowBoss();
  bool shown_ = false;
};

// Registers the boss bar components for templates. Safe to repeat.
void RegisterBossBarTypes();

}  // namespace qv
