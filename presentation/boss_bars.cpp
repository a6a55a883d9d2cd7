/*
 * Turns the values a boss fight pushes in into a life bar, timer, spare-life icons and spell card
 * banner. ShowWithMode puts the status bar in the Begin state, where Update grows the fill and
 * SetLife only moves its goal; once the goal is reached, SetLife writes the fill directly. Hiding
 * the status bar also hides its banner. Widget references are checked where they are used, so a
 * missing one costs only its own part of the display. The position marker is not pushed any value:
 * it polls GameContext::currentBoss itself.
 */
#include "presentation/boss_bars.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "actors/boss_common_base.h"
#include "data/data_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/tween/ease.h"
#include "engine/ui/rect_transform.h"
#include "presentation/ui_mgr.h"
#include "stg/game_context_fight.h"
#include "stg/game_context_run.h"
#include "stg/player_status.h"

namespace qv {

// ---- BossLifeCountBar ----

void BossLifeCountBar::SetCount(std::int32_t n) {
  // A negative count is taken as zero before the unsigned conversion, which would otherwise turn
  // -1 into a huge number of icons.
  const std::size_t want = n > 0 ? std::size_t(n) : 0;
  while (shown_.size() > want) {
    eng::Image* icon = shown_.back().Get();
    shown_.pop_back();
    // An icon destroyed elsewhere reads as null; its entry is dropped without being kept as a
    // spare.
    if (icon) ReleaseIcon(icon);
  }
  while (shown_.size() < want) {
    eng::Image* icon = AcquireIcon();
    // With no usable template the row stays short; going on would loop forever, since shown_ could
    // not grow.
    if (!icon) return;
    // The size before the append is the slot number, so icons land at 0, 36, 72 with the default
    // spacing. Reused icons are placed again because they may come from another slot.
    icon->GetTransform()->SetLocalPosition({iconSpacing * float(shown_.size()), 0.0f, 0.0f});
    shown_.emplace_back(icon);
  }
}

// Only parks the icon for reuse. The caller must already have taken it out of shown_, as SetCount
// does, or one icon would be in both lists.
void BossLifeCountBar::ReleaseIcon(eng::Image* icon) {
  icon->GetGameObject()->SetActive(false);
  spare_.emplace_back(icon);
}

eng::Image* BossLifeCountBar::AcquireIcon() {
  while (!spare_.empty()) {
    eng::Image* icon = spare_.back().Get();
    spare_.pop_back();
    if (!icon) continue;
    icon->GetGameObject()->SetActive(true);
    return icon;
  }
  std::shared_ptr<eng::ObjectTemplate> tpl = lifeItemPF.Get();
  if (!tpl) return nullptr;
  eng::GameObject* go = tpl->Instantiate(GetTransform());
  ++instantiated_;
  go->SetActive(true);
  auto* image = go->GetComponent<eng::Image>();
  // A copy without an Image cannot serve as an icon, so it is removed instead of being left under
  // the bar, and the null result stops SetCount.
  if (!image) eng::Destroy(go);
  return image;
}

// ---- BossSCbar ----

void BossSCbar::Awake() { LoadSprites(); }

void BossSCbar::LoadSprites() {
  if (loaded_) return;
  std::shared_ptr<eng::SpriteSheet> sheet = scNameSheet.Get();
  if (!sheet) return;
  // Set only once the sheet is there: a missing sheet is tried again at the next title lookup,
  // while a loaded one is never appended twice.
  loaded_ = true;
  for (const auto& s : sheet->Sprites()) scNameSprites.push_back(s);
}

std::shared_ptr<eng::Sprite> BossSCbar::FindTitleSprite(const std::string& title) {
  LoadSprites();
  for (const auto& s : scNameSprites)
    if (s && s->Name() == title) return s;
  return nullptr;
}

void BossSCbar::ShowSpellCard(const std::string& title, const std::string& key) {
  std::shared_ptr<eng::Sprite> sprite = FindTitleSprite(title);
  // A missing picture does not cancel the banner: the null sprite goes on, and the history and
  // show animation still appear.
  if (!sprite) eng::Log::Warn("not find scNameSprite! scName = {0}", title);
  ShowWithSprite(std::move(sprite), key);
}

void BossSCbar::ShowWithSprite(std::shared_ptr<eng::Sprite> sprite, const std::string& key) {
  if (eng::Text* name = lb_sc_name.Get()) {
    name->SetText("");
    name->GetGameObject()->SetActive(false);
  }
  if (eng::Image* image = img_sc_name.Get()) {
    // Read before the move, which leaves `sprite` empty.
    const bool has = bool(sprite);
    image->SetSprite(std::move(sprite));
    if (has) image->SetNativeSize();
    image->GetGameObject()->SetActive(has);
  }
  RefreshHistory(key);
  if (eng::GameObject* r = root.Get()) r->SetActive(true);
  if (eng::Animator* a = anim.Get(); a && a->GetController()) a->Play(kShowState, 0, 0.0f);
  showing_ = true;
}

// Three outcomes: an empty label without a data manager, "0/0" for a card with no record, and
// otherwise, say, "2/7" for 2 bonuses in 7 plays.
void BossSCbar::RefreshHistory(const std::string& key) {
  eng::Text* label = lb_History.Get();
  if (!label) return;
  DataManager* data = DataManager::PeekInstance();
  if (!data) {
    label->SetText("");
    return;
  }
  const SpellPlayInfoData* info =
      data->GetPlayerSaveStore().FindSpellPlayInfo(PlayerStatus::character, GameContext::gameRank, key);
  label->SetText(info ? fmt::format("{0}/{1}", info->bonusCount, info->playCount) : std::string("0/0"));
}

void BossSCbar::SetBonusScore(std::int64_t value) {
  if (eng::Text* label = lb_BonusScore.Get()) label->SetText(std::to_string(value));
}

// The word replaces the score in the same label and stays until the next SetBonusScore; passing
// false does not bring the score back.
void BossSCbar::SetFailed(bool failed) {
  if (!failed) return;
  if (eng::Text* label = lb_BonusScore.Get()) label->SetText("Failed");
}

void BossSCbar::Hide() {
  if (eng::GameObject* r = root.Get()) r->SetActive(false);
  showing_ = false;
}

// ---- BossStatusBar ----

void BossStatusBar::Awake() { published_ = this; }

void BossStatusBar::OnDestroy() {
  fade_.Kill();
  // Withdraws only its own entry, so a bar published later survives the destruction of an older
  // one.
  if (published_.Get() == this) published_.Reset();
}

void BossStatusBar::SetMode(BarMode mode) {
  mode_ = mode;
  if (eng::GameObject* s = separator.Get()) s->SetActive(mode == BarMode::Double);
}

void BossStatusBar::ShowWithMode(BarMode mode) {
  SetMode(mode);
  // Only a hidden bar fades in; one already visible keeps its alpha and just refills. Alpha is
  // zeroed at once so that the bar does not start out with its old opacity.
  if (!GetGameObject()->ActiveSelf()) {
    GetGameObject()->SetActive(true);
    fade_.Kill();
    SetBarAlpha(0.0f);
    // The tween callback holds a Ref, not a raw pointer, so a step after the bar is gone finds
    // null.
    eng::Ref<BossStatusBar> self(this);
    fade_ = eng::Tweens::Float(0.0f, 1.0f, 0.5f,
                               [self](float a) {
                                 if (BossStatusBar* bar = self.Get()) bar->SetBarAlpha(a);
                               })
                .SetEase(eng::Ease::Linear)
                .SetLink(self);
  }
  fillState_ = FillState::Begin;
  shownFill_ = 0.0f;
  // A full bar is the goal until SetLife gives another.
  targetFill_ = 1.0f;
  ApplyFill(shownFill_);
}

float BossStatusBar::ComputeFill(float first, float second) const {
  switch (mode_) {
    case BarMode::Single: return first;
    // With separatorPercent 0.25 the first value owns the upper 75% and the second the lower 25%:
    // (1, 1) gives 1.0, (0.5, 1) gives 0.625 and (0, 1) gives 0.25, where the second attack's
    // share begins.
    case BarMode::Double: return separatorPercent * second + (1.0f - separatorPercent) * first;
  }
  return 1.0f;
}

void BossStatusBar::SetLife(float first, float second) {
  const float fill = ComputeFill(first, second);
  if (fillState_ == FillState::Update) {
    shownFill_ = fill;
    targetFill_ = fill;
    ApplyFill(fill);
  } else {
    // Damage during the fill-in lowers only the goal, so the bar does not jump ahead to it.
    targetFill_ = fill;
  }
}

void BossStatusBar::Update() {
  if (fillState_ != FillState::Begin) return;
  // At speed 1.0 a goal of 0.8 is reached after 0.8 seconds.
  shownFill_ += beginFillSpeed * eng::Time::DeltaTime();
  if (shownFill_ < targetFill_) {
    ApplyFill(shownFill_);
    return;
  }
  // Drops the overshoot of the last step; a goal that fell below the shown fill is also taken over
  // here.
  shownFill_ = targetFill_;
  fillState_ = FillState::Update;
  ApplyFill(shownFill_);
}

void BossStatusBar::ApplyFill(float fill) {
  if (eng::Image* bar = lifeBar.Get()) bar->fillAmount = fill;
}

void BossStatusBar::SetTimeVisible(bool visible) {
  if (eng::Text* t = lb_time.Get()) t->GetGameObject()->SetActive(visible);
}

// Sixty frames make a second, and the display stops at 99: 6000 frames show as 99.0, not 100.0.
void BossStatusBar::SetTimeFrames(std::int32_t frames) { SetTimeSeconds(std::min(float(frames) / 60.0f, 99.0f)); }

void BossStatusBar::SetTimeSeconds(float seconds) {
  const int whole = int(seconds);
  // Digits are cut, not rounded: 12.34 gives 12 and 3. The tint uses the uncut seconds, so it
  // changes exactly below 10 and below 5.
  const int tenths = int(seconds * 10.0f) % 10;
  const eng::Color tint = seconds >= 10.0f  ? eng::Color(1.0f, 1.0f, 1.0f, 1.0f)
                          : seconds >= 5.0f ? eng::Color(1.0f, 0.75f, 0.75f, 1.0f)
                                            : eng::Color(1.0f, 0.51f, 0.51f, 1.0f);
  if (eng::Text* t = lb_time.Get()) {
    t->SetText(std::to_string(whole));
    t->SetColor(tint);
  }
  if (eng::Text* t = lb_time_decimals.Get()) {
    t->SetText(std::to_string(tenths));
    t->SetColor(tint);
  }
  if (eng::Text* t = lb_time_point.Get()) t->SetColor(tint);
}

void BossStatusBar::Hide() {
  if (GetGameObject()->ActiveSelf()) {
    fade_.Kill();
    GetGameObject()->SetActive(false);
  }
  // Outside the check above, so the banner closes even when the bar is already hidden.
  if (BossSCbar* sc = bossSCBar.Get()) sc->Hide();
}

void BossStatusBar::SetBarAlpha(float alpha) {
  if (eng::CanvasGroup* g = barCanvasGroup.Get()) g->alpha = alpha;
}

// ---- BossPositionMarker ----

void BossPositionMarker::LateUpdate() {
  eng::Image* marker = img_marker.Get();
  if (!marker) return;
  if (GameContext::currentBoss.Get()) {
    if (!shown_) {
      shown_ = true;
      marker->GetGameObject()->SetActive(true);
    }
    FollowBoss();
  } else if (shown_) {
    shown_ = false;
    marker->GetGameObject()->SetActive(false);
    eng::Transform* t = marker->GetTransform();
    const eng::Vec3 p = t->GetPosition();
    // Back to the centre line, so a later boss's marker does not start from the old position if
    // FollowBoss cannot place it.
    t->SetPosition({0.0f, p.y, p.z});
  }
}

// Projects the boss through the main camera to the screen, then through the UI camera onto the
// marker's plane. Only x is taken, so the marker keeps its height and depth; if a step fails it
// stays where it was.
void BossPositionMarker::FollowBoss() {
  BossCommonBase* boss = GameContext::currentBoss.Get();
  eng::Camera* main = eng::Camera::GetMain();
  UIMgr* ui = UIMgr::PeekInstance();
  eng::Image* marker = img_marker.Get();
  if (!boss || !main || !ui || !marker) return;
  const eng::Vec3 screen = main->WorldToScreenPoint(boss->GetTransform()->GetPosition());
  eng::Vec3 world;
  if (!eng::RectTransformUtility::ScreenPointToWorldPointInRectangle(marker->GetRectTransform(), {screen.x, screen.y},
                                                                     ui->GetUICamera(), world))
    return;
  eng::Transform* t = marker->GetTransform();
  const eng::Vec3 p = t->GetPosition();
  t->SetPosition({world.x, p.y, p.z});
}

void RegisterBossBarTypes() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  ENG_REGISTER_COMPONENT(BossLifeCountBar);
  ENG_REGISTER_COMPONENT(BossSCbar);
  ENG_REGISTER_COMPONENT(BossStatusBar);
  ENG_REGISTER_COMPONENT(BossPositionMarker);
}

}  // namespace qv
