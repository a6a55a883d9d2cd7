/*
 * Runs the screen of saved records for one character and one difficulty, with play totals and a
 * list that holds either ranked scores or pages of spell cards. Keys and on-screen buttons lead to
 * the same few methods, which change the selection and then refresh from the save store. Refresh
 * redraws the header and totals before the list, while RefreshList redraws the list alone. Open
 * has to create the rows before the first refresh, because the list only fills rows that exist.
 * One tween fades the screen and another slides the rows into place.
 */
#include "menus/player_data_menu.h"

#include <algorithm>
#include <string>

#include "core/stg_util.h"
#include "data/data_manager.h"
#include "data/player_save_store.h"
#include "engine/game_object.h"
#include "engine/render/sprite.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "menus/menu_build_parts.h"
#include "menus/save_panel_common.h"
#include "menus/ui_event_helper.h"
#include "presentation/menu_widgets.h"
#include "stg/menu_input.h"
#include "stg/sound_effects.h"

namespace qv {

namespace {

// The difficulties in the order the screen steps through them.
constexpr GameRank kRanks[] = {GameRank::Easy, GameRank::Normal, GameRank::Hard, GameRank::Lunatic, GameRank::Extra};
// Has to match the length of kRanks, as the stepping wraps around with it.
constexpr int kRankCount = 5;
// Stepping casts numbers from 0 to 3 to PlayerCharacter, so the enum values need to cover that
// range without gaps.
constexpr int kCharacterCount = 4;

// Gives the place in kRanks, or -1 for a rank not listed there. SetSpriteOf takes -1 as no sprite.
int RankIndex(GameRank r) {
  for (int i = 0; i < kRankCount; ++i)
    if (kRanks[i] == r) return i;
  return -1;
}

void SetSpriteOf(const eng::Ref<eng::Image>& image, const std::vector<std::shared_ptr<eng::Sprite>>& sprites,
                 int index) {
  eng::Image* img = image.Get();
  if (!img) return;
  // An index outside the list clears the image instead of leaving the previous sprite up. The size
  // is adjusted only when there is a sprite to take it from.
  const bool inside = index >= 0 && index < static_cast<int>(sprites.size());
  img->SetSprite(inside ? sprites[static_cast<std::size_t>(index)] : nullptr);
  if (img->GetSprite()) img->SetNativeSize();
}

void Tint(const eng::Ref<eng::Text>& label, const eng::Color& c) {
  if (eng::Text* t = label.Get()) t->SetColor(c);
}

}  // namespace

std::string RecordDateText(std::int64_t timestamp) {
  return StgUtil::UnixSecondsToDateTime(timestamp).Format("yyyy/MM/dd  HH:mm");
}

// ---- header bar and statistics ----

void Qvn_PlayerData_PlaneNameBar::SetCharacter(PlayerCharacter character) {
  SetSpriteOf(img_name, nameSprites, static_cast<int>(character));
}

void Qvn_PlayerData_PlaneNameBar::SetDifficulty(GameRank rank) { SetSpriteOf(img_rank, rankSprites, RankIndex(rank)); }

// A null record stands for a combination with no data and shows zeros.
void Qvn_PlayerData_PlayInfoBar::SetPlayInfo(const PlayInfoData* info) {
  SetLabel(lb_PlayCount, std::to_string(info ? info->playCount : 0));
  SetLabel(lb_PlayTime, StgUtil::FormatSecondsHms(info ? info->totalPlayTime : 0));
  SetLabel(lb_ClearCount, std::to_string(info ? info->allClearCount : 0));
  SetLabel(lb_ClearCount_NoContinue, std::to_string(info ? info->allClearCount_NoContinue : 0));
}

// ---- rows ----

const eng::Color Qvn_PlayerData_ScoreItem::kCapturedColor{146.0f / 255.0f, 245.0f / 255.0f, 1.0f, 1.0f};
const eng::Color Qvn_PlayerData_ScoreItem::kNotCapturedColor{240.0f / 255.0f, 240.0f / 255.0f, 240.0f / 255.0f, 1.0f};

void Qvn_PlayerData_ScoreItem::SetVisible(bool visible) {
  if (eng::Transform* content = contentRoot.Get()) content->GetGameObject()->SetActive(visible);
}

// Score and spell layouts share one row, so turning one on always turns the other off. It also
// brings back a row that ShowSpells had hidden.
void Qvn_PlayerData_ScoreItem::ShowLayout(bool score) {
  SetVisible(true);
  if (eng::GameObject* s = scoreRoot.Get()) s->SetActive(score);
  if (eng::GameObject* s = spellRoot.Get()) s->SetActive(!score);
}

// The number is the place shown to the player, counted from 1. A null record keeps its place and
// shows dashes, so the ranking has the same number of rows however few scores exist.
void Qvn_PlayerData_ScoreItem::SetScore(int number, const ScoreRankData* record) {
  ShowLayout(true);
  const ScoreItemComponents& c = scoreComponents;
  SetLabel(c.lb_index, std::to_string(number));
  if (record) {
    SetLabel(c.lb_playerName, record->playerName);
    SetLabel(c.lb_score, std::to_string(record->score));
    SetLabel(c.lb_date, RecordDateText(record->timestamp));
    SetLabel(c.lb_stageProgress, StageProgressText(record->lastStageID, record->allClear));
  } else {
    SetLabel(c.lb_playerName, EmDashes(6));
    SetLabel(c.lb_score, EmDashes(7));
    SetLabel(c.lb_date, EmDashes(6) + "  " + EmDashes(3));
    SetLabel(c.lb_stageProgress, EmDashes(3));
  }
}

// Colours only the score layout. The spell texts are tinted by SetSpell, so switching between the
// lists does not disturb the row's gradient.
void Qvn_PlayerData_ScoreItem::SetScoreColor(const eng::Color& color) {
  const ScoreItemComponents& c = scoreComponents;
  for (const auto* label : {&c.lb_index, &c.lb_playerName, &c.lb_score, &c.lb_date, &c.lb_stageProgress})
    Tint(*label, color);
}

void Qvn_PlayerData_ScoreItem::SetSpell(int number, const SpellPlayInfoData* record) {
  ShowLayout(false);
  const SpellItemComponents& c = spellComponents;
  SetLabel(c.lb_index, std::to_string(number));
  if (record) {
    SetLabel(c.lb_spellName,
             SpellCardCatalog::GetSpellCardTitle(record->spellID, static_cast<GameRank>(record->gameRank)));
    // Bonuses come first and attempts second, so 3 bonuses in 10 plays reads 3/10.
    SetLabel(c.lb_spellPlayInfo, std::to_string(record->bonusCount) + "/" + std::to_string(record->playCount));
  } else {
    SetLabel(c.lb_spellName, "？？？？？？？？？");
    SetLabel(c.lb_spellPlayInfo, "0/0");
  }
  // One bonus is enough for the captured colour. A missing record gets the other colour, as does
  // one with plays but no bonus.
  const eng::Color& color = record && record->bonusCount > 0 ? kCapturedColor : kNotCapturedColor;
  for (const auto* label : {&c.lb_index, &c.lb_spellName, &c.lb_spellPlayInfo}) Tint(*label, color);
}

// ---- the list ----

Qvn_PlayerData_ScoreItem* Qvn_PlayerData_ScoreList::Row(int index) const {
  if (index < 0 || index >= static_cast<int>(rows_.size())) return nullptr;
  return rows_[static_cast<std::size_t>(index)].Get();
}

void Qvn_PlayerData_ScoreList::InitOnce() {
  if (initialised_) return;
  // Set before the checks below, so the holder and itemPF must be in place at the first call; a
  // later call does not try again.
  initialised_ = true;
  eng::Transform* holder = itemHolder.Get();
  if (!holder || !itemPF) return;
  for (int i = 0; i < kRowCount; ++i) {
    Qvn_PlayerData_ScoreItem* row = itemPF(holder->GetGameObject());
    if (!row) continue;
    row->GetGameObject()->SetName("item_" + std::to_string(i + 1));
    row->GetGameObject()->SetActive(true);
    // Blends from topColor on the first row to bottomColor on the last. The divisor is kRowCount -
    // 1, so the count has to be above 1.
    row->SetScoreColor(eng::Color::Lerp(topColor, bottomColor, static_cast<float>(i) / (kRowCount - 1)));
    rows_.emplace_back(row);
  }
  // The rows need their laid-out positions now, because the start point below is taken from the
  // first one.
  if (auto* rt = dynamic_cast<eng::RectTransform*>(holder)) eng::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
  if (rows_.empty() || !rows_.front()) return;
  Qvn_PlayerData_ScoreItem* first = rows_.front().Get();
  eng::Vec3 local = first->contentRoot ? first->contentRoot->GetLocalPosition() : eng::Vec3(0.0f);
  // The common starting point lies 10 units above the first row's content and is stored in world
  // space, so rows at different heights can share it.
  local.y += 10.0f;
  const eng::Vec3 start = first->GetTransform()->TransformPoint(local);
  for (const auto& ref : rows_)
    if (Qvn_PlayerData_ScoreItem* row = ref.Get()) row->showStartPos = start;
}

void Qvn_PlayerData_ScoreList::ShowScores(const std::vector<ScoreRankData>& records) {
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
    if (Qvn_PlayerData_ScoreItem* row = Row(i))
      row->SetScore(i + 1, i < static_cast<int>(records.size()) ? &records[static_cast<std::size_t>(i)] : nullptr);
  PlayRowAnimation();
}

// Rows past the end of the page are hidden, while a null entry within it still shows as an unknown
// card. With pageStart at 10, the first row is numbered 11.
void Qvn_PlayerData_ScoreList::ShowSpells(const std::vector<const SpellPlayInfoData*>& records, int pageStart) {
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
    Qvn_PlayerData_ScoreItem* row = Row(i);
    if (!row) continue;
    if (i < static_cast<int>(records.size())) {
      row->SetSpell(pageStart + i + 1, records[static_cast<std::size_t>(i)]);
    } else {
      row->SetVisible(false);
    }
  }
  PlayRowAnimation();
}

void Qvn_PlayerData_ScoreList::PlayRowAnimation() {
  // The old slide is stopped first, or two tweens would move the same rows.
  slide_.Kill();
  for (const auto& ref : rows_)
    if (Qvn_PlayerData_ScoreItem* row = ref.Get())
      if (eng::Transform* content = row->contentRoot.Get()) content->SetPosition(row->showStartPos);
  eng::Ref<Qvn_PlayerData_ScoreList> self(this);
  slide_ = eng::Tweens::Float(0.0f, 1.0f, kSlideTime,
                              [self](float v) {
                                auto* list = self.Get();
                                if (!list) return;
                                for (const auto& ref : list->rows_) {
                                  Qvn_PlayerData_ScoreItem* row = ref.Get();
                                  eng::Transform* content = row ? row->contentRoot.Get() : nullptr;
                                  if (!content) continue;
                                  // The resting place is read again at each step, so the slide
                                  // still ends on the row if the layout moves meanwhile. At v = 0
                                  // the content is at the start point, at v = 1 on its row.
                                  const eng::Vec3 rest = row->GetTransform()->GetPosition();
                                  content->SetPosition(row->showStartPos + v * (rest - row->showStartPos));
                                }
                              })
               .SetLink(self)
               .OnComplete([self] {
                 if (auto* list = self.Get()) list->slide_ = {};
               });
}

void Qvn_PlayerData_ScoreList::OnDisable() {
  if (!slide_.IsActive()) return;
  slide_.Kill();
  slide_ = {};
}

// ---- the screen ----

void Qvn_PlayerDataMenuCtrl::Awake() { Hook(); }

void Qvn_PlayerDataMenuCtrl::Hook() {
  // Called from both Awake and Open. The flag keeps the button actions from being added twice.
  if (hooked_) return;
  hooked_ = true;
  if (MenuButton* close = btn_close.Get()) close->onCancel = [this](MenuButton*) { OnCloseCancel(); };
  const auto hook = [this](const eng::Ref<eng::Button>& button, void (Qvn_PlayerDataMenuCtrl::*action)()) {
    if (eng::Button* b = button.Get())
      b->onClick.Add([this, action] {
        // Checked at the time of the click, not when the action is connected.
        if (UIEventHelper::CanSendUIOperation()) (this->*action)();
      });
  };
  hook(btn_NameLeft, &Qvn_PlayerDataMenuCtrl::PreviousCharacter);
  hook(btn_NameRight, &Qvn_PlayerDataMenuCtrl::NextCharacter);
  hook(btn_RankLeft, &Qvn_PlayerDataMenuCtrl::PreviousDifficulty);
  hook(btn_RankRight, &Qvn_PlayerDataMenuCtrl::NextDifficulty);
  hook(btn_Switch, &Qvn_PlayerDataMenuCtrl::SwitchPage);
}

const PlayerSaveStore* Qvn_PlayerDataMenuCtrl::Store() const {
  DataManager* data = DataManager::PeekInstance();
  return data ? &data->GetPlayerSaveStore() : nullptr;
}

void Qvn_PlayerDataMenuCtrl::Open(std::function<void()> back) {
  Hook();
  GetGameObject()->SetActive(true);
  // Must come before ResetSelection, whose refresh would otherwise find no rows to fill.
  if (Qvn_PlayerData_ScoreList* list = scoreList.Get()) list->InitOnce();
  onBack_ = std::move(back);
  if (MenuButton* close = btn_close.Get()) close->Select();
  ResetSelection();
  eng::CanvasGroup* group = rootCanvasGroup.Get();
  if (group) group->SetAlpha(0.0f);
  // A closing fade may still be running, and its EndFade(true) would deactivate the screen that is
  // being opened.
  fade_.Kill();
  // Update ignores the keys until the fade ends, so the press that opened the screen does not also
  // act in it.
  isBusy_ = true;
  eng::Ref<Qvn_PlayerDataMenuCtrl> self(this);
  fade_ = menu_parts::FadeGroup(group, 1.0f, kFadeTime).SetLink(self).OnComplete([self] {
    if (auto* m = self.Get()) m->EndFade(false);
  });
}

void Qvn_PlayerDataMenuCtrl::Close(bool animated) {
  // Drops the callback without calling it; only OnCloseCancel runs it.
  onBack_ = nullptr;
  fade_.Kill();
  fade_ = {};
  if (!animated) {
    isBusy_ = false;
    GetGameObject()->SetActive(false);
    return;
  }
  isBusy_ = true;
  eng::Ref<Qvn_PlayerDataMenuCtrl> self(this);
  fade_ = menu_parts::FadeGroup(rootCanvasGroup.Get(), 0.0f, kFadeTime).SetLink(self).OnComplete([self] {
    if (auto* m = self.Get()) m->EndFade(true);
  });
}

void Qvn_PlayerDataMenuCtrl::EndFade(bool hide) {
  fade_ = {};
  isBusy_ = false;
  if (hide) GetGameObject()->SetActive(false);
}

// Being disabled partway through a fade must not leave isBusy_ set, or Update would ignore the
// keys after the next activation.
void Qvn_PlayerDataMenuCtrl::OnDisable() {
  fade_.Kill();
  fade_ = {};
  isBusy_ = false;
}

void Qvn_PlayerDataMenuCtrl::OnCloseCancel() {
  SoundEffects::PlaySE("se_cancel00");
  // Taken out before Close, which clears onBack_. The callback then runs while the fade-out is
  // still under way.
  std::function<void()> back = std::move(onBack_);
  Close(true);
  if (back) back();
}

void Qvn_PlayerDataMenuCtrl::ResetSelection() {
  listMode_ = ListMode::Score;
  pageStart_ = 0;
  character_ = PlayerCharacter::Velda;
  difficulty_ = GameRank::Normal;
  Refresh();
}

// Handles one action per frame, with horizontal first, then vertical, then the page switch. Up
// steps to the previous difficulty and down to the next.
void Qvn_PlayerDataMenuCtrl::Update() {
  if (isBusy_) return;
  if (MenuInput::IsHorizontalPressed()) {
    if (MenuInput::GetHorizontalAxis() > 0) {
      NextCharacter();
    } else {
      PreviousCharacter();
    }
  } else if (MenuInput::IsVerticalPressed()) {
    if (MenuInput::GetVerticalAxis() > 0) {
      PreviousDifficulty();
    } else {
      NextDifficulty();
    }
  } else if (MenuInput::IsSubmitPressed() || MenuInput::keyZ.isDown) {
    SwitchPage();
  }
}

void Qvn_PlayerDataMenuCtrl::ChangeTo(PlayerCharacter c, GameRank r) {
  SoundEffects::PlaySE("se_select00");
  character_ = c;
  difficulty_ = r;
  // A new character or difficulty always returns to the scores. pageStart_ may keep an old value
  // here, since SwitchPage resets it on entering the spell cards.
  listMode_ = ListMode::Score;
  Refresh();
}

void Qvn_PlayerDataMenuCtrl::NextCharacter() {
  ChangeTo(static_cast<PlayerCharacter>((static_cast<int>(character_) + 1) % kCharacterCount), difficulty_);
}

void Qvn_PlayerDataMenuCtrl::PreviousCharacter() {
  // Adding one less than the count steps back without a negative remainder: from 0 it gives (0 +
  // 3) % 4 = 3.
  ChangeTo(static_cast<PlayerCharacter>((static_cast<int>(character_) + kCharacterCount - 1) % kCharacterCount),
           difficulty_);
}

void Qvn_PlayerDataMenuCtrl::NextDifficulty() {
  // A rank missing from kRanks is treated as the first, so the next one is Normal.
  const int i = std::max(RankIndex(difficulty_), 0);
  ChangeTo(character_, kRanks[(i + 1) % kRankCount]);
}

void Qvn_PlayerDataMenuCtrl::PreviousDifficulty() {
  const int i = std::max(RankIndex(difficulty_), 0);
  // Wraps from the first rank to the last: (0 + 4) % 5 = 4, which is Extra.
  ChangeTo(character_, kRanks[(i + kRankCount - 1) % kRankCount]);
}

// Cycles from the scores through the spell pages and back. With 10 rows and 23 cards the pages
// start at 0, 10 and 20; the next step reaches 30 and returns to the scores. With no cards, one
// empty page appears in between.
void Qvn_PlayerDataMenuCtrl::SwitchPage() {
  SoundEffects::PlaySE("se_ok00");
  if (listMode_ == ListMode::Score) {
    listMode_ = ListMode::SpellCard;
    pageStart_ = 0;
  } else {
    const Qvn_PlayerData_ScoreList* list = scoreList.Get();
    pageStart_ += list ? list->RowCount() : Qvn_PlayerData_ScoreList::kRowCount;
    if (pageStart_ >= static_cast<int>(cardIds(difficulty_, character_).size())) listMode_ = ListMode::Score;
  }
  RefreshList();
}

void Qvn_PlayerDataMenuCtrl::Refresh() {
  if (Qvn_PlayerData_PlaneNameBar* bar = planeNameBar.Get()) {
    bar->SetCharacter(character_);
    bar->SetDifficulty(difficulty_);
  }
  const PlayerSaveStore* store = Store();
  if (Qvn_PlayerData_PlayInfoBar* info = playInfoBar.Get())
    info->SetPlayInfo(store && store->GetData() ? store->FindPlayInfo(character_, difficulty_) : nullptr);
  RefreshList();
}

void Qvn_PlayerDataMenuCtrl::RefreshList() {
  Qvn_PlayerData_ScoreList* list = scoreList.Get();
  if (!list) return;
  const PlayerSaveStore* store = Store();
  // Needs both a store and its data. Without them the scores show as dashes and the spell cards as
  // unknown, but the page keeps its length because the card list does not come from the store.
  const bool loaded = store && store->GetData();
  if (listMode_ == ListMode::Score) {
    list->ShowScores(loaded ? store->GetSortedScores(character_, difficulty_) : std::vector<ScoreRankData>{});
    return;
  }
  const SpellCardCatalog::KeyList& keys = cardIds(difficulty_, character_);
  std::vector<const SpellPlayInfoData*> page;
  // Stops at the row count or the last card, whichever comes first, so 23 cards from a start of 20
  // give three entries. Cards without a record are added as null to keep their numbers in step.
  for (int i = 0; i < list->RowCount() && pageStart_ + i < static_cast<int>(keys.size()); ++i)
    page.push_back(
        loaded ? store->FindSpellPlayInfo(character_, difficulty_, keys[static_cast<std::size_t>(pageStart_ + i)])
               : nullptr);
  list->ShowSpells(page, pageStart_);
}

}  // namespace qv
