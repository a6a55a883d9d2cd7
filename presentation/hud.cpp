/*
 * Draws the play screen's status and decides when its menus may open. Panel_PlayUI is the entry
 * point: it passes each changed status field to the one refresh that draws it, shows music names,
 * and opens menus after pausing time. The score panel copies values from PlayerStatus into its
 * images and labels, while the score itself rolls towards its target over repeated calls. Tweens
 * fade the panel in and run the stage clear note. The camera fit is separate and keeps the main
 * camera's viewport on the marked screen area.
 */
#include "presentation/hud.h"

#include <algorithm>
#include <string>

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/number_format.h"
#include "engine/ui/rect_transform.h"
#include "presentation/hud_links.h"
#include "presentation/sound_mgr.h"
#include "presentation/ui_camera.h"
#include "stg/game_context_app.h"
#include "stg/game_context_replay.h"
#include "stg/game_context_run.h"
#include "stg/game_context_stage.h"
#include "stg/menu_input.h"
#include "stg/player_status.h"
#include "stg/time_controller.h"

namespace qv {

namespace {

// Hidden pieces are switched off with their object, captions included.
void ShowGraphic(eng::Graphic* g, bool on) {
  if (g) g->GetGameObject()->SetActive(on);
}
void ShowImage(const eng::Ref<eng::Image>& image, bool on) { ShowGraphic(image.Get(), on); }

void SetGraphicAlpha(eng::Graphic* g, float alpha) {
  if (!g) return;
  eng::Color c = g->GetColor();
  c.a = std::clamp(alpha, 0.0f, 1.0f);
  g->SetColor(c);
}

void SetText(const eng::Ref<eng::Text>& text, const std::string& value) {
  if (eng::Text* t = text.Get()) t->SetText(value);
}

eng::Tween AlphaTween(eng::Graphic* graphic, float to, float seconds) {
  // The tween holds a Ref and not the raw pointer, so a graphic destroyed during the fade reads as
  // alpha 0 and the setter does nothing.
  eng::Ref<eng::Graphic> ref(graphic);
  return eng::Tweens::To<float>([ref] { return ref ? ref->GetColor().a : 0.0f; },
                                [ref](float a) { SetGraphicAlpha(ref.Get(), a); }, to, seconds)
      .SetEase(eng::Ease::Linear);
}

}  // namespace

// ---- items ----

namespace {
// Only the image of n fragments (1 to N), or only the whole one.
template <std::size_t N>
void ShowPieces(const std::array<eng::Ref<eng::Image>, N>& parts, const eng::Ref<eng::Image>& full, int n, bool whole) {
  // Index 0 is the image for one fragment, so n = 2 shows only parts[1]. With n = 0, or n above N,
  // no fragment image shows at all.
  for (std::size_t i = 0; i < N; ++i) ShowImage(parts[i], !whole && n == static_cast<int>(i) + 1);
  ShowImage(full, whole);
}
}  // namespace

void ScorePanel_LifeItem::SetFull() { ShowPieces(life, life_full, 0, true); }
void ScorePanel_LifeItem::SetFragments(int n) { ShowPieces(life, life_full, n, false); }
void ScorePanel_SpellcardItem::SetFull() { ShowPieces(sc, sc_full, 0, true); }
void ScorePanel_SpellcardItem::SetFragments(int n) { ShowPieces(sc, sc_full, n, false); }

void ScorePanel_BorderItem::SetFilled(bool filled) {
  ShowImage(img_bg, !filled);
  ShowImage(img_full, filled);
}

// ---- ScorePanelCtrl ----

void ScorePanelCtrl::TweenTargetInfo::SetAlpha(float alpha) const {
  for (const auto& g : graphics) SetGraphicAlpha(g.Get(), alpha);
  for (const auto& group : canvasGroups)
    if (eng::CanvasGroup* cg = group.Get()) cg->alpha = alpha;
}

void ScorePanelCtrl::CollectItems() {
  eng::Transform* t = GetTransform();
  // Child order becomes list order, and the refreshes count along it, so rearranging the children
  // changes which item fills first. Children without the component are skipped, and a missing
  // holder leaves the list empty.
  auto collect = [t]<typename Item>(const char* name, std::vector<eng::Ref<Item>>& out) {
    out.clear();
    eng::Transform* holder = t->Find(name);
    if (!holder) return;
    for (int i = 0; i < holder->GetChildCount(); ++i)
      if (auto* item = holder->GetChild(i)->GetGameObject()->GetComponent<Item>()) out.emplace_back(item);
  };
  collect("life", lifeItems_);
  collect("spellcard", bombItems_);
  collect("border", borderItems_);
}

void ScorePanelCtrl::RefreshAll() {
  shownScore_ = PlayerStatus::score;
  // The high score is never shown below the current score, even when the stored one is lower. Both
  // shown values jump straight to their targets here instead of rolling.
  shownHiScore_ = std::max(HudLinks::HighScore(PlayerStatus::character, GameContext::gameRank), shownScore_);
  RefreshRank();
  RefreshLives();
  RefreshSpellcards();
  RefreshBorder();
  RefreshPower();
  RefreshHiScore();
  RefreshScore();
  RefreshMaxPoint();
  RefreshGraze();
  ShowImage(img_autoSpell, GameContext::autoPreDeadSpell);
}

void ScorePanelCtrl::RefreshRank() {
  eng::Image* img = img_rank.Get();
  if (!img) return;
  int index = -1;
  switch (GameContext::gameRank) {
    case GameRank::Easy: index = 0; break;
    case GameRank::Normal: index = 1; break;
    case GameRank::Hard: index = 2; break;
    case GameRank::Lunatic: index = 3; break;
    case GameRank::Extra: index = 4; break;
  }
  // A rank outside the switch clears the sprite instead of indexing the array with -1.
  img->SetSprite(index >= 0 ? rankSprites[static_cast<std::size_t>(index)] : nullptr);
  img->SetNativeSize();
}

namespace {
// Items before the count show whole, the next one the fragments, the rest nothing.
template <typename Item>
void ShowCounted(const std::vector<eng::Ref<Item>>& items, std::int32_t whole, std::int32_t fragments) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    Item* item = items[i].Get();
    if (!item) continue;
    const auto n = static_cast<std::int32_t>(i);
    // With 2 whole and 1 fragment over five items, items 0 and 1 show full, item 2 shows its
    // one-fragment image, and items 3 and 4 show nothing. When the whole count reaches the number
    // of items, the fragments have no place and are not drawn.
    if (n < whole)
      item->SetFull();
    else
      item->SetFragments(n == whole ? fragments : 0);
  }
}
}  // namespace

void ScorePanelCtrl::RefreshLives() {
  // shown_ keeps the values as last drawn, and the drawing below reads from it, so the record and
  // the screen agree.
  shown_.lives = PlayerStatus::lifeCount;
  shown_.lifeFragments = PlayerStatus::lifeFragmentCount;
  ++refreshes_;
  ShowCounted(lifeItems_, shown_.lives, shown_.lifeFragments);
}

void ScorePanelCtrl::RefreshSpellcards() {
  shown_.spellcards = PlayerStatus::spellcardCount;
  shown_.spellcardFragments = PlayerStatus::spellcardFragmentCount;
  ++refreshes_;
  ShowCounted(bombItems_, shown_.spellcards, shown_.spellcardFragments);
}

void ScorePanelCtrl::RefreshBorder() {
  shown_.borderVisible = PlayerStatus::borderMax > 0;
  shown_.borderMax = PlayerStatus::borderMax;
  shown_.borderLit = PlayerStatus::borderCount;
  ++refreshes_;
  ShowImage(img_border, shown_.borderVisible);
  for (std::size_t i = 0; i < borderItems_.size(); ++i) {
    ScorePanel_BorderItem* item = borderItems_[i].Get();
    if (!item) continue;
    const auto n = static_cast<std::int32_t>(i);
    // Two limits apply. With borderMax 3 and borderCount 1, the first item is filled, the next two
    // are active but empty, and the rest are switched off.
    const bool show = n < shown_.borderMax;
    item->SetFilled(show && n < shown_.borderLit);
    item->GetGameObject()->SetActive(show);
  }
}

void ScorePanelCtrl::RefreshPower() {
  shown_.power = PlayerStatus::power;
  ++refreshes_;
  // Power is stored in hundredths: 128 is shown as 1.28.
  SetText(lb_Power, eng::NumberFormat::Format(static_cast<double>(shown_.power) / 100.0, "F2"));
}

void ScorePanelCtrl::RefreshMaxPoint() {
  shown_.maxPoint = PlayerStatus::maxItemScore;
  ++refreshes_;
  SetText(lb_HighestPoint, eng::NumberFormat::Grouped(shown_.maxPoint));
}

void ScorePanelCtrl::RefreshGraze() {
  shown_.graze = PlayerStatus::graze;
  ++refreshes_;
  SetText(lb_Graze, eng::NumberFormat::Grouped(shown_.graze));
}

std::string ScorePanelCtrl::FormatScore(std::int64_t score, std::int32_t continues) {
  // Adding ten billion forces eleven digits, and cutting off the leading 1 leaves ten with zeros
  // in front. A score of 1,234,560 with 2 continues gives the digits 0001234562, so the continues
  // appear in the last digit. This holds while score plus continues is from 0 to 9,999,999,999;
  // above that the cut removes a digit that counts.
  std::string s = eng::NumberFormat::Grouped(score + continues + 10'000'000'000LL);
  return s.substr(1);
}

void ScorePanelCtrl::RefreshScore() { SetText(lb_Score, FormatScore(shownScore_, PlayerStatus::continuePlay)); }
void ScorePanelCtrl::RefreshHiScore() { SetText(lb_HighestScore, FormatScore(shownHiScore_, 0)); }

void ScorePanelCtrl::RollScore() {
  const std::int64_t target = PlayerStatus::score;
  if (target == shownScore_) return;
  // A score that went down, as after a reset, is taken over at once; only rises are rolled.
  if (target < shownScore_) {
    shownScore_ = target;
  } else {
    const std::int64_t gap = target - shownScore_;
    // Each call closes a fifth of the gap, cut to a multiple of ten: from 0 to 5,000 it shows
    // 1,000, 1,800, 2,440 and so on. A fifth of a gap of 1,000 or more is at least 200, so the
    // rounding can't stall it. Below 1,000 the fixed step overshoots or just reaches the target,
    // and the next line clamps it.
    shownScore_ = gap < 1'000 ? shownScore_ + 1'000 : (shownScore_ + gap / 5) / 10 * 10;
    if (target < shownScore_) shownScore_ = target;
  }
  RefreshScore();
  // Compared with the rolled value and not the target, so the high score climbs in step with the
  // score display.
  if (shownScore_ > shownHiScore_) {
    shownHiScore_ = shownScore_;
    RefreshHiScore();
  }
}

std::vector<ScorePanelCtrl::TweenTargetInfo*> ScorePanelCtrl::IntroOrder() {
  // The position in this list sets when a group fades in, so reordering it changes the intro.
  return {&tt_HScore, &tt_Score, &tt_Life, &tt_SpellCard, &tt_Border, &tt_Power, &tt_HPoint, &tt_Graze, &tt_Rank};
}

void ScorePanelCtrl::PlayIntro() {
  // An earlier intro has to end first, or its tweens would go on writing the same alphas as the
  // new ones.
  StopIntro();
  const auto order = IntroOrder();
  // Every group is hidden now because the later ones start only after their stagger and would stay
  // visible until then.
  for (TweenTargetInfo* group : order) group->SetAlpha(0.0f);
  eng::Ref<ScorePanelCtrl> self(this);
  intro_ = eng::Tweens::NewSequence().SetUpdate(true).SetLink(self);
  for (std::size_t i = 0; i < order.size(); ++i) {
    TweenTargetInfo* group = order[i];
    intro_.Insert(kIntroStagger * static_cast<float>(i),
                  eng::Tweens::Float(0.0f, 1.0f, kIntroFade, [self, group](float a) {
                    // group points at a member of this panel, so it is valid only while the panel
                    // is. That is why self is tested before the pointer is used.
                    if (self) group->SetAlpha(a);
                  }).SetEase(eng::Ease::Linear));
  }
}

void ScorePanelCtrl::StopIntro() {
  intro_.Kill();
  intro_ = {};
}

// ---- ScoreNoteCtrl ----

int ScoreNoteCtrl::ShowStageClear(std::int64_t bonus, std::function<void()> action) {
  seq_.Kill();
  eng::Image* image = img_StageClear.Get();
  eng::Text* label = lb_StageBonusScore.Get();
  const bool withLabel = bonus > 0 && label;
  ShowGraphic(image, true);
  ShowGraphic(label, bonus > 0);
  if (withLabel) label->SetText(std::to_string(bonus));
  SetGraphicAlpha(image, 0.0f);
  SetGraphicAlpha(label, 0.0f);
  eng::Ref<ScoreNoteCtrl> self(this);
  seq_ = eng::Tweens::NewSequence().SetLink(self);
  // The picture fades in over 0 to 0.5 s, holds, and fades out from 2 to 3 s. The number comes in
  // from 0.3 to 0.65 s and is gone by 2.4 s, so with a picture present the sequence lasts 3 s.
  if (image) {
    seq_.Insert(0.0f, AlphaTween(image, 1.0f, 0.5f));
    seq_.Insert(2.0f, AlphaTween(image, 0.0f, 1.0f));
  }
  if (withLabel) {
    seq_.Insert(0.3f, AlphaTween(label, 1.0f, 0.35f));
    seq_.Insert(2.0f, AlphaTween(label, 0.0f, 0.4f));
  }
  seq_.OnComplete([self, action = std::move(action)] {
    ScoreNoteCtrl* note = self.Get();
    if (!note) return;
    // The handle is cleared and the pieces are hidden before the action runs, so an action that
    // shows another note is not undone by this cleanup.
    note->seq_ = {};
    ShowImage(note->img_StageClear, false);
    ShowGraphic(note->lb_StageBonusScore.Get(), false);
    if (action) action();
  });
  return kOutWaitFrames;
}

void ScoreNoteCtrl::Hide() {
  seq_.Kill();
  seq_ = {};
  ShowImage(img_StageClear, false);
  ShowGraphic(lb_StageBonusScore.Get(), false);
}

// ---- PlayUIScreenAreaMark and the camera fit ----

eng::Rect PlayUIScreenAreaMark::GetScreenRect() const {
  auto* rt = dynamic_cast<eng::RectTransform*>(GetTransform());
  if (!rt) return {};
  eng::Transform* root = rt->GetRoot();
  // The search includes inactive objects. With no marker found, the camera passed on is null.
  UICamera* marker = root ? root->GetGameObject()->GetComponentInChildren<UICamera>(true) : nullptr;
  const eng::Camera* camera = marker ? marker->GetCamera() : nullptr;
  const auto corners = rt->GetWorldCorners();
  // Two opposite corners are enough for an upright rectangle; a rotated mark would not be
  // described by them.
  const eng::Vec2 a = eng::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
  const eng::Vec2 b = eng::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

eng::Rect PlayFieldCameraFit::FitViewport(eng::Rect field, eng::Vec2 screen) {
  // A minimised window or an empty mark still gives the camera a pixel.
  screen = glm::max(screen, eng::Vec2(1.0f));
  constexpr float aspect = kFieldWidth / kFieldHeight;
  float w = std::max(field.width, 0.0f), h = std::max(field.height, 0.0f);
  // The larger side is cut so that the result fits inside the field at the play field's aspect. If
  // the aspect were 0.8, a 1000 by 1000 field would give 800 by 1000, and the centring below would
  // move it 100 to the right.
  if (w > h * aspect)
    w = h * aspect;
  else
    h = w / aspect;
  w = std::max(w, 1.0f);
  h = std::max(h, 1.0f);
  const float x = field.x + (field.width - w) * 0.5f;
  const float y = field.y + (field.height - h) * 0.5f;
  // The camera takes its viewport as fractions of the screen, so the pixels are divided by the
  // screen size.
  return {x / screen.x, y / screen.y, w / screen.x, h / screen.y};
}

void PlayFieldCameraFit::FitNow() {
  eng::Camera* camera = eng::Camera::GetMain();
  // Both seen values are stored before the early return, so with no mark or camera LateUpdate does
  // not try again each frame, but waits until the screen size or the main camera changes.
  seenCamera_ = camera;
  seenScreen_ = eng::UIScreenSize();
  PlayUIScreenAreaMark* m = mark.Get();
  if (!camera || !m) return;
  // The canvases must be laid out first, or the mark's corners could still be those from before a
  // resize.
  eng::Canvas::UpdateCanvases();
  camera->SetRect(FitViewport(m->GetScreenRect(), seenScreen_));
  // Orthographic size is half the visible height, so the full field height fills the viewport.
  if (camera->IsOrthographic()) camera->SetOrthographicSize(kFieldHeight * 0.5f);
}

void PlayFieldCameraFit::LateUpdate() {
  if (eng::UIScreenSize() != seenScreen_ || eng::Camera::GetMain() != seenCamera_.Get()) FitNow();
}

// ---- Panel_PlayUI ----

void Panel_PlayUI::OnInit() {
  // The callback captures this panel, so the listener must be removed before the panel goes away.
  // An id of 0 means none is registered.
  bgmListener_ = SoundMgr::AddBgmChangedListener([this](const std::string& name) { OnBGMStarted(name); });
}

void Panel_PlayUI::OnDestroy() {
  if (bgmListener_) SoundMgr::RemoveBgmChangedListener(bgmListener_);
  bgmListener_ = 0;
}

Panel_PlayUI::~Panel_PlayUI() {
  // Covers a panel whose OnDestroy did not run; if it did, the id is already 0 and nothing is
  // removed twice.
  if (bgmListener_) SoundMgr::RemoveBgmChangedListener(bgmListener_);
}

void Panel_PlayUI::Show() {
  GetGameObject()->SetActive(true);
  // The values are drawn before the intro hides and fades the groups, so nothing out of date fades
  // in.
  RefreshHUD();
  if (ScorePanelCtrl* score = scorePanel.Get()) score->PlayIntro();
  // OnBGMStarted ignores changes while the panel is hidden, so a stage tune that is already
  // playing has its name shown here.
  if (SoundMgr* sound = SoundMgr::GetInstance())
    if (const std::string* name = sound->GetPlayingBGMName(BGMChannel::Stage))
      if (MusicNameCtrl* music = musicNameCtrl.Get()) music->Show(*name, 0.5f);
}

void Panel_PlayUI::Hide() {
  // Open menus are closed while the panel is still active, and the pause request is dropped too,
  // so the next Show starts without either.
  if (PauseMenuCtrl* m = pauseMenu.Get(); m && m->IsOpen()) m->Close();
  if (auto* m = pauseMenu_DeadAndContinuePlay.Get(); m && m->IsOpen()) m->Close();
  if (auto* m = pauseMenu_ToBeContinue.Get(); m && m->IsOpen()) m->Close();
  if (ScoreNoteCtrl* note = scoreNote.Get()) note->Hide();
  if (MusicNameCtrl* music = musicNameCtrl.Get()) music->Hide();
  pauseRequested_ = false;
  GetGameObject()->SetActive(false);
}

void Panel_PlayUI::OnBGMStarted(const std::string& name) {
  if (!GetGameObject()->ActiveInHierarchy()) return;
  if (MusicNameCtrl* music = musicNameCtrl.Get()) music->Show(name, 0.0f);
}

void Panel_PlayUI::RefreshHUD() {
  if (ScorePanelCtrl* score = scorePanel.Get()) score->RefreshAll();
  if (StarPointBarCtrl* bar = starPointBar.Get()) bar->ResetAll();
}

bool Panel_PlayUI::AcceptsInput() const {
  if (inputBlocked_) return false;
  if (const auto* m = pauseMenu.Get(); m && m->IsBusy()) return false;
  if (const auto* m = pauseMenu_DeadAndContinuePlay.Get(); m && m->IsBusy()) return false;
  if (const auto* m = pauseMenu_ToBeContinue.Get(); m && m->IsBusy()) return false;
  return true;
}

bool Panel_PlayUI::IsAnyMenuOpen() const {
  if (const auto* m = pauseMenu.Get(); m && m->IsOpen()) return true;
  if (const auto* m = pauseMenu_DeadAndContinuePlay.Get(); m && m->IsOpen()) return true;
  if (const auto* m = pauseMenu_ToBeContinue.Get(); m && m->IsOpen()) return true;
  return false;
}

bool Panel_PlayUI::IsPauseMenuOpen() const {
  if (const PauseMenuCtrl* m = pauseMenu.Get()) return m->IsOpen();
  // With no menu object, the request flag answers instead, so a pause asked for through
  // OpenPauseMenu still counts as open.
  return pauseRequested_;
}

namespace {
void PauseTime() {
  if (TimeController* time = TimeController::GetInstance()) time->Pause();
}
}  // namespace

void Panel_PlayUI::OpenPauseMenu(bool showTitle, bool showResume) {
  PauseTime();
  if (PauseMenuCtrl* m = pauseMenu.Get()) m->Open(showTitle, showResume);
  pauseRequested_ = true;
  resumeAllowed_ = showResume;
  UISound::Play("se_pause");
}

void Panel_PlayUI::OpenContinueMenu() {
  PauseTime();
  if (auto* m = pauseMenu_DeadAndContinuePlay.Get()) m->Open();
}

void Panel_PlayUI::OpenToBeContinueMenu() {
  PauseTime();
  if (auto* m = pauseMenu_ToBeContinue.Get()) m->Open();
  UISound::Play("se_pause");
}

bool Panel_PlayUI::CanPauseNow() const {
  // The open-menu test also covers the continue menus, so neither cancel nor a lost focus can put
  // the pause menu on top of them.
  return GameContext::stageState == GameControllerState::Play && !GameContext::isPaused && !IsAnyMenuOpen();
}

void Panel_PlayUI::Update() {
  if (MenuInput::IsCancelPressed() && CanPauseNow()) OpenPauseMenu(true, true);
}

void Panel_PlayUI::OnApplicationFocus(bool focused) {
  // Gaining focus never resumes the game, and a replay keeps running when the window loses focus.
  if (focused || GameContext::isReplay || !HudLinks::PauseOnFocusLoss()) return;
  if (CanPauseNow()) OpenPauseMenu(true, true);
}

void Panel_PlayUI::ShowStatusChange(PlayerStatusField field) {
  ScorePanelCtrl* score = scorePanel.Get();
  StarPointBarCtrl* bar = starPointBar.Get();
  switch (field) {
    case PlayerStatusField::All:
      if (score) score->RefreshAll();
      // Only the fill is redrawn here, unlike RefreshHUD, which resets the whole bar.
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
      // A quota change while the panel is hidden is skipped without loss, because Show redraws
      // everything.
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

}  // namespace qv
