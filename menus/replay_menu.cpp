/*
 * Drives a replay browser in two levels: a list with one row per save slot, and a detail panel
 * with one row per stage of the chosen replay. Button events pass through a row's handlers to its
 * owner, either the list or the panel. The list hands the panel a copy of the entry and two
 * callbacks, one for a chosen stage and one for going back. Every transition is a 0 to 1 value
 * that sets alphas and slides row contents, and a busy flag held during it and during a click's
 * blink makes clicks and cancels do nothing. Both levels build their rows once, on the first Open,
 * and refill them on later ones.
 */
#include "menus/replay_menu.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>

#include "data/data_manager.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "menus/menu_rows.h"
#include "menus/save_panel_common.h"
#include "presentation/menu_widgets.h"
#include "presentation/ui_mgr.h"
#include "stg/sound_effects.h"

namespace qv {

namespace {

// Null when there is no data manager; the callers then treat every slot as empty.
const ReplayFileStore* Index() {
  DataManager* data = DataManager::PeekInstance();
  return data ? &data->GetReplayFileStore() : nullptr;
}

void SetAlpha(const eng::Ref<eng::CanvasGroup>& group, float a) {
  if (eng::CanvasGroup* g = group.Get()) g->SetAlpha(a);
}

// Moves the content child only. The row stays where the layout put it, which lets PlaceContents
// read the row's own position as the resting place at each step.
template <class Row>
void PlaceContent(Row* row, const eng::Vec3& world) {
  if (eng::Transform* content = row ? row->contentRoot.Get() : nullptr) content->SetPosition(world);
}

// Each row's content from its start point toward the row's own place (v 0 to 1), or back (v 1 to 0).
template <class Row>
void PlaceContents(const std::vector<eng::Ref<Row>>& rows, float v) {
  for (const auto& ref : rows)
    if (Row* row = ref.Get()) {
      // From a start at y 400 to a rest at y 200, v 0.25 puts the content at 400 + 0.25 * (200 -
      // 400) = 350.
      const eng::Vec3 rest = row->GetTransform()->GetPosition();
      PlaceContent(row, row->showStartPos + v * (rest - row->showStartPos));
    }
}

// A value tween from 0 to 1 on scaled time with v clamped, tied to the owner's life; the one in `slot` stops first.
template <class Owner>
eng::Tween RunValue(Owner* owner, eng::Tween& slot, float seconds, std::function<void(float)> step,
                    std::function<void()> done) {
  // The new tween is returned, not stored. The caller has to assign it to the same slot, or a
  // later call could not stop it.
  slot.Kill();
  return eng::Tweens::Float(0.0f, 1.0f, seconds, [step = std::move(step)](float v) { step(std::clamp(v, 0.0f, 1.0f)); })
      .SetLink(eng::Ref<Owner>(owner))
      .OnComplete(std::move(done));
}

// Up and down through the rows' buttons in order, the first row's up leading
// to the last and the last's down to the first.
template <class Row>
void LinkRing(const std::vector<eng::Ref<Row>>& rows) {
  std::vector<eng::Button*> buttons;
  for (const auto& ref : rows) {
    MenuButton* b = ref ? ref->menuBtn.Get() : nullptr;
    // A missing button keeps its place as null, so indices still match the rows. Its neighbours
    // simply get no link in that direction.
    buttons.push_back(b ? b->GetButton() : nullptr);
  }
  const std::size_t n = buttons.size();
  // A lone row would only link to itself, so its navigation is left as it was.
  if (n < 2) return;
  for (std::size_t i = 0; i < n; ++i) {
    if (!buttons[i]) continue;
    eng::Navigation nav;
    nav.mode = eng::Navigation::Mode::Explicit;
    // Adding n before subtracting keeps the unsigned index from wrapping below zero: with 7 rows,
    // row 0 gets (0 + 7 - 1) % 7 = 6 as its upper neighbour.
    nav.selectOnUp = buttons[(i + n - 1) % n];
    nav.selectOnDown = buttons[(i + 1) % n];
    buttons[i]->navigation = nav;
  }
}

// All rows share one world point, so their contents fan out from it when shown and gather there
// when hidden.
template <class Row>
void SetShowStart(const std::vector<eng::Ref<Row>>& rows, const eng::Vec3& start) {
  for (const auto& ref : rows)
    if (Row* row = ref.Get()) row->showStartPos = start;
}

// Click, select and cancel of the row to the owner's handlers; deselect and
// submit to nothing (a submit on a button still produces its click).
template <class Owner, class Row>
void HookRowTo(Owner* owner, Row* row, void (Owner::*click)(Row*), void (Owner::*select)(Row*),
               void (Owner::*cancel)(Row*)) {
  // The handlers look the owner up at each call, so a row that outlives its owner does nothing.
  eng::Ref<Owner> self(owner);
  auto to = [self](void (Owner::*handler)(Row*)) {
    return [self, handler](Row* r) {
      if (Owner* o = self.Get()) (o->*handler)(r);
    };
  };
  row->onClick = to(click);
  row->onSelect = to(select);
  row->onCancel = to(cancel);
  row->onDeselect = [](Row*) {};
  row->onSubmit = [](Row*) {};
}

}  // namespace

std::string ReplayDateText(std::int64_t timestamp) {
  // Broken down as UTC, so the text doesn't change with the machine's time zone.
  const std::time_t t = static_cast<std::time_t>(timestamp);
  std::tm tm{};
  // A stamp beyond what the calendar can break down reads as no date.
  if (!gmtime_r(&t, &tm)) return EmDashes(5) + "  " + EmDashes(3);
  // Two digits of the year: 2025 gives 25. The second + 100 and % 100 keep years before 0 in
  // range, as -1 % 100 is -1 in C++ and becomes 99.
  const int year = ((tm.tm_year + 1900) % 100 + 100) % 100;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d    %02d:%02d", year, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min);
  return buf;
}

// ---- rows ----

template <class Self>
void ReplayListRow<Self>::Hook(eng::Text* base) {
  // Only the first call counts. It reads the label's colour before any blink has changed it;
  // reading it again later could take a darkened colour as the base.
  if (hooked_) return;
  hooked_ = true;
  if (base) baseColor_ = base->GetColor();
  MenuButton* b = menuBtn.Get();
  if (!b) return;
  eng::Ref<Self> self(static_cast<Self*>(this));
  // tint: 0 none, 1 the selected colour, 2 the normal colour, before the handler.
  auto pass = [self](Handler ReplayListRow::*handler, int tint) {
    // The handler is looked up when the event arrives, so an owner may set or replace it after
    // hooking. An empty one is skipped, as with the panel's header row, which is hooked without
    // handlers.
    return [self, handler, tint](MenuButton* button) {
      Self* row = self.Get();
      if (!row) return;
      if (eng::Button* ub = tint ? button->GetButton() : nullptr)
        row->SetTextColor(tint == 1 ? ub->colors.selectedColor : ub->colors.normalColor);
      if (row->*handler) (row->*handler)(row);
    };
  };
  b->onClick = pass(&ReplayListRow::onClick, 0);
  b->onSubmit = pass(&ReplayListRow::onSubmit, 0);
  b->onCancel = pass(&ReplayListRow::onCancel, 0);
  b->onSelect = pass(&ReplayListRow::onSelect, 1);
  b->onDeselect = pass(&ReplayListRow::onDeselect, 2);
  b->onSetColor = [self](MenuButton*, const eng::Color& color) {
    if (Self* row = self.Get()) row->ApplyButtonColor(color);
  };
}

// The select tint goes to the renderer colour while the blink goes to the text's own colour in
// ApplyButtonColor, so neither overwrites the other.
template <class Self>
void ReplayListRow<Self>::SetTextColor(const eng::Color& color) {
  for (const auto& text : tintedTexts)
    if (eng::Text* t = text.Get()) t->SetRendererColor(color);
}

template <class Self>
void ReplayListRow<Self>::ApplyButtonColor(const eng::Color& color) {
  // The button's own colour is the row's background, so the blink is taken
  // relative to it: its black darkens the labels, its rest colour gives them
  // back their own.
  MenuButton* b = menuBtn.Get();
  // Without a button the rest colour is white, which leaves the incoming colour unchanged.
  const eng::Color rest = b ? b->GetRestColor() : eng::Color(1.0f, 1.0f, 1.0f, 1.0f);
  // With a rest value of 0.5, an incoming 0.5 gives 1 (label unchanged), 0.25 gives 0.5 and 0
  // gives black. Brighter values are capped at 1, and a rest of 0 passes the value through to
  // avoid dividing by zero.
  const auto rel = [](float c, float r) { return r > 0.0f ? std::min(c / r, 1.0f) : c; };
  const eng::Color blink{rel(color.r, rest.r), rel(color.g, rest.g), rel(color.b, rest.b), rel(color.a, rest.a)};
  for (const auto& text : tintedTexts)
    if (eng::Text* t = text.Get()) t->SetColor(blink * baseColor_);
}

// Hides what the row shows but not the row itself, so it keeps its place in the layout and can
// still be selected.
template <class Self>
void ReplayListRow<Self>::SetContentVisible(bool visible) {
  if (eng::Transform* content = contentRoot.Get()) content->GetGameObject()->SetActive(visible);
}

template <class Self>
void ReplayListRow<Self>::Select() {
  if (MenuButton* b = menuBtn.Get()) b->Select();
}

// The member bodies live in this source file, so each row type needs an explicit instantiation
// here to link from elsewhere.
template class ReplayListRow<Qvn_ReplayMenuItem>;
template class ReplayListRow<Qvn_ReplayStageItem>;

std::string Qvn_ReplayMenuItem::ProgressText(const ReplayFileStore::ReplayEntry& entry) {
  return StageProgressText(entry.header.lastStageID, entry.header.allClear);
}

// replayIndex must be set first, since it is the number shown. A null entry means an empty slot;
// the cleared file name is what makes OnItemClick ignore the row.
void Qvn_ReplayMenuItem::SetReplay(const ReplayFileStore::ReplayEntry* entry) {
  SetLabel(lb_index, TwoDigits(replayIndex));
  if (entry) {
    fileName_ = entry->fileName;
    ShowReplaySlotTexts(this, entry->header, ReplayDateText(entry->header.timestamp));
  } else {
    fileName_.clear();
    SetLabel(lb_playerName, EmDashes(6));
    SetLabel(lb_date, EmDashes(5) + "  " + EmDashes(3));
    SetLabel(lb_plane, EmDashes(4));
    SetLabel(lb_rank, EmDashes(4));
    SetLabel(lb_stageProgress, EmDashes(3));
  }
}

void Qvn_ReplayStageItem::SetScore(std::int64_t score) {
  SetLabel(lb_stage, StageLabel());
  char buf[32];
  // Padded on the left to 11 characters so the digits line up: 12345 gets six spaces. A longer
  // score is printed whole.
  std::snprintf(buf, sizeof buf, "%11lld", static_cast<long long>(score));
  SetLabel(lb_score, buf);
  hasScore_ = true;
}

void Qvn_ReplayStageItem::SetEmpty() {
  SetLabel(lb_stage, StageLabel());
  SetLabel(lb_score, EmDashes(7));
  // OnStageClick refuses a row without a score, so a stage absent from the replay can be focused
  // but not started.
  hasScore_ = false;
}

// Id 100 is the one BuildStageItems gives to the extra row.
std::string Qvn_ReplayStageItem::StageLabel() const {
  return stageId_ == 100 ? std::string("StageEx") : "Stage" + TwoDigits(stageId_);
}

// ---- detail panel ----

void Qvn_ReplayDetailPanel::Slide(std::function<void(float v)> step, std::function<void()> done) {
  // Busy from here until the slide completes. The flag is lowered before done runs, so done may
  // open the way for input or start another step. If the panel is gone by then, done is not
  // called.
  isBusy_ = true;
  eng::Ref<Qvn_ReplayDetailPanel> self(this);
  slide_ = RunValue(this, slide_, kSlideTime, std::move(step), [self, done = std::move(done)] {
    Qvn_ReplayDetailPanel* p = self.Get();
    if (!p) return;
    p->slide_ = {};
    p->isBusy_ = false;
    if (done) done();
  });
}

void Qvn_ReplayDetailPanel::Hook(Qvn_ReplayStageItem* row) {
  // The owner's handlers go in first, then the row is tied to its button, with the stage label's
  // colour as the base for the blink.
  HookRowTo(this, row, &Qvn_ReplayDetailPanel::OnStageClick, &Qvn_ReplayDetailPanel::OnStageSelect,
            &Qvn_ReplayDetailPanel::OnCancel);
  row->Hook(row->lb_stage.Get());
}

void Qvn_ReplayDetailPanel::InitOnce() {
  if (initialised_) return;
  initialised_ = true;
  BuildStageItems();
  SetupNavigation();
  if (Qvn_ReplayMenuItem* header = replayItem.Get()) {
    header->Hook(header->lb_playerName.Get());
    // Read once, before Open first moves the header to the list row's place. Every later slide
    // ends at this point.
    headerHome_ = header->GetTransform()->GetPosition();
  }
}

// Fills rows_ with stages 1 to 6 from the maker, then the extra row. Without a maker the list
// holds the extra row alone.
void Qvn_ReplayDetailPanel::BuildStageItems() {
  eng::GameObject* holder = itemHolder ? itemHolder->GetGameObject() : GetGameObject();
  for (std::int32_t id = 1; id <= 6 && stageRowMaker; ++id) {
    Qvn_ReplayStageItem* row = stageRowMaker(holder);
    if (!row) continue;
    row->GetGameObject()->SetName("St" + std::to_string(id));
    row->GetGameObject()->SetActive(true);
    row->SetStageId(id);
    Hook(row);
    rows_.emplace_back(row);
  }
  if (Qvn_ReplayStageItem* extra = baseItem.Get()) {
    // Last among its siblings, so the order on screen matches rows_, which the up and down links
    // follow.
    extra->GetTransform()->SetAsLastSibling();
    extra->GetGameObject()->SetName("StEx");
    extra->GetGameObject()->SetActive(true);
    extra->SetStageId(100);
    Hook(extra);
    rows_.emplace_back(extra);
  }
  // The layout has to run now, because the start point below is computed from the first row's
  // final position.
  if (auto* rt = dynamic_cast<eng::RectTransform*>(itemHolder.Get()))
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
  if (rows_.empty() || !rows_.front()) return;
  Qvn_ReplayStageItem* first = rows_.front().Get();
  // The common start point is the first row's content position shifted by kHeaderRaise in the
  // row's local space, then turned into a world point.
  eng::Vec3 local = first->contentRoot ? first->contentRoot->GetLocalPosition() : eng::Vec3(0.0f);
  local.y += kHeaderRaise;
  SetShowStart(rows_, first->GetTransform()->TransformPoint(local));
}

void Qvn_ReplayDetailPanel::SetupNavigation() { LinkRing(rows_); }

// The caller must have set the header's start position beforehand, because the slide begins there
// and ends at headerHome_.
void Qvn_ReplayDetailPanel::Open(std::int32_t slot, const ReplayFileStore::ReplayEntry& entry, ChosenAction chosen,
                                 BackAction back) {
  GetGameObject()->SetActive(true);
  InitOnce();
  HideVersionWarning();
  chosen_ = std::move(chosen);
  back_ = std::move(back);
  // The rows must know their scores before SelectFirstPlayable looks for one.
  SetReplay(slot, entry);
  SelectFirstPlayable();
  SetAlpha(canvasGroup, 1.0f);
  Qvn_ReplayMenuItem* header = replayItem.Get();
  if (header) header->GetTransform()->SetPosition(headerStart_);
  PlaceContents(rows_, 0.0f);
  eng::Ref<Qvn_ReplayDetailPanel> self(this);
  Slide(
      [self](float v) {
        Qvn_ReplayDetailPanel* p = self.Get();
        if (!p) return;
        if (Qvn_ReplayMenuItem* h = p->replayItem.Get())
          h->GetTransform()->SetPosition(p->headerStart_ + v * (p->headerHome_ - p->headerStart_));
        PlaceContents(p->rows_, v);
      },
      [self, entry] {
        // The warning waits until the slide is over. The callback carries its own copy of the
        // entry, so the caller's need not last that long.
        if (auto* p = self.Get()) p->ShowVersionWarning(entry);
      });
}

void Qvn_ReplayDetailPanel::SetReplay(std::int32_t slot, const ReplayFileStore::ReplayEntry& entry) {
  fileName_ = entry.fileName;
  if (Qvn_ReplayMenuItem* header = replayItem.Get()) {
    header->replayIndex = slot;
    header->SetReplay(&entry);
  }
  const auto& infos = entry.header.stageInfos;
  for (const auto& ref : rows_) {
    Qvn_ReplayStageItem* row = ref.Get();
    if (!row) continue;
    // Matched by stage id, not by position: a replay holding stages 2 and 100 fills the second and
    // the extra row and leaves dashes in the others.
    auto it = std::find_if(infos.begin(), infos.end(), [&](const auto& s) { return s.stageID == row->GetStageId(); });
    if (it != infos.end())
      row->SetScore(it->score);
    else
      row->SetEmpty();
  }
}

// An index out of range falls back to the first row. The sound flag is changed only around Select
// and then restored, so the player's own moves are still heard.
void Qvn_ReplayDetailPanel::SelectStageAt(int index, bool withSound) {
  if (rows_.empty()) return;
  if (index < 0 || index >= static_cast<int>(rows_.size())) index = 0;
  Qvn_ReplayStageItem* row = rows_[static_cast<std::size_t>(index)].Get();
  if (!row) return;
  const bool old = playSelectSound_;
  playSelectSound_ = withSound;
  row->Select();
  playSelectSound_ = old;
}

// For a replay that begins at stage 4, focus lands on that row. If no row has a score, the first
// is selected so that keys and cancel still have a target.
void Qvn_ReplayDetailPanel::SelectFirstPlayable() {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i] && rows_[i]->HasScore()) {
      SelectStageAt(static_cast<int>(i), false);
      return;
    }
  SelectStageAt(0, false);
}

// Shown only when the replay's version differs from kVersion. The fade has its own tween and
// doesn't set the busy flag, so a stage can be chosen while it runs.
void Qvn_ReplayDetailPanel::ShowVersionWarning(const ReplayFileStore::ReplayEntry& entry) {
  if (entry.header.repVersion == kVersion) return;
  eng::GameObject* warning = warningObj.Get();
  if (!warning) return;
  warning->SetActive(true);
  warningFade_.Kill();
  eng::Ref<eng::CanvasGroup> group(warning->GetComponent<eng::CanvasGroup>());
  SetAlpha(group, 0.0f);
  eng::Ref<Qvn_ReplayDetailPanel> self(this);
  warningFade_ = RunValue(
      this, warningFade_, kWarningFade, [group](float v) { SetAlpha(group, v); },
      [self] {
        if (auto* p = self.Get()) p->warningFade_ = {};
      });
}

// Stops the fade as well, so no later step changes the alpha of a hidden warning.
void Qvn_ReplayDetailPanel::HideVersionWarning() {
  eng::GameObject* warning = warningObj.Get();
  if (!warning || !warning->ActiveSelf()) return;
  warningFade_.Kill();
  warningFade_ = {};
  warning->SetActive(false);
}

void Qvn_ReplayDetailPanel::OnStageSelect(Qvn_ReplayStageItem*) {
  if (playSelectSound_) SoundEffects::PlaySelectSE();
}

void Qvn_ReplayDetailPanel::OnStageClick(Qvn_ReplayStageItem* row) {
  if (!row || !row->HasScore() || isBusy_) return;
  MenuButton* button = row->menuBtn.Get();
  if (!button) return;
  SoundEffects::PlaySE("se_ok00");
  // Blocks a second click or a cancel until the blink is over.
  isBusy_ = true;
  eng::Ref<Qvn_ReplayDetailPanel> self(this);
  const std::int32_t stage = row->GetStageId();
  button->BlinkThenInvoke([self, stage] {
    Qvn_ReplayDetailPanel* p = self.Get();
    if (!p) return;
    p->isBusy_ = false;
    // Close clears both the callback and the file name, so they are checked again after the blink.
    // Choosing a stage does not close the panel; that is left to the receiver.
    if (p->chosen_ && p->fileName_) p->chosen_(*p->fileName_, stage);
  });
}

void Qvn_ReplayDetailPanel::OnCancel(Qvn_ReplayStageItem*) {
  if (isBusy_) return;
  SoundEffects::PlaySE("se_cancel00");
  if (UIMgr* ui = UIMgr::PeekInstance()) ui->ClearSelection();
  // Taken out before Close, which clears back_. It is called twice: with false right away, so the
  // list can fade in while the panel slides off, and with true once the panel is hidden.
  BackAction back = std::move(back_);
  back_ = nullptr;
  if (back) back(false);
  Close(true, [back] {
    if (back) back(true);
  });
}

// The action runs on both paths: at once when not animated, otherwise after the slide, when the
// panel is already inactive.
void Qvn_ReplayDetailPanel::Close(bool animated, std::function<void()> action) {
  fileName_.reset();
  chosen_ = nullptr;
  back_ = nullptr;
  HideVersionWarning();
  for (const auto& ref : rows_)
    if (Qvn_ReplayStageItem* row = ref.Get())
      if (MenuButton* b = row->menuBtn.Get()) b->StopBlink();
  // The direct path has to undo by hand what a running slide would have reset at its end, the busy
  // flag included.
  if (!animated) {
    slide_.Kill();
    slide_ = {};
    isBusy_ = false;
    GetGameObject()->SetActive(false);
    if (action) action();
    return;
  }
  // The current alpha and header position are the starting values, so the close continues from
  // them: from alpha 0.6, the halfway point is 0.3.
  const float a0 = canvasGroup ? canvasGroup->GetAlpha() : 1.0f;
  Qvn_ReplayMenuItem* header = replayItem.Get();
  const eng::Vec3 h0 = header ? header->GetTransform()->GetPosition() : headerStart_;
  eng::Ref<Qvn_ReplayDetailPanel> self(this);
  Slide(
      [self, a0, h0](float v) {
        Qvn_ReplayDetailPanel* p = self.Get();
        if (!p) return;
        SetAlpha(p->canvasGroup, a0 * (1.0f - v));
        if (Qvn_ReplayMenuItem* h = p->replayItem.Get())
          h->GetTransform()->SetPosition(h0 + v * (p->headerStart_ - h0));
        PlaceContents(p->rows_, 1.0f - v);
      },
      [self, action = std::move(action)] {
        if (auto* p = self.Get()) p->GetGameObject()->SetActive(false);
        if (action) action();
      });
}

// ---- browser ----

void Qvn_ReplayMenuCtrl::Run(float seconds, std::function<void(float v)> step, std::function<void()> done) {
  // The list's counterpart of the panel's Slide, with the same rule: the flag drops before done is
  // called.
  isBusy_ = true;
  eng::Ref<Qvn_ReplayMenuCtrl> self(this);
  fade_ = RunValue(this, fade_, seconds, std::move(step), [self, done = std::move(done)] {
    Qvn_ReplayMenuCtrl* m = self.Get();
    if (!m) return;
    m->fade_ = {};
    m->isBusy_ = false;
    if (done) done();
  });
}

// Counts the panel's slides and blinks too, so a list row can't be clicked or cancelled while the
// panel is still leaving.
bool Qvn_ReplayMenuCtrl::IsBusy() const {
  if (isBusy_) return true;
  const Qvn_ReplayDetailPanel* detail = replayDetailPanel.Get();
  return detail && detail->IsBusy();
}

void Qvn_ReplayMenuCtrl::InitOnce() {
  if (initialised_) return;
  initialised_ = true;
  BuildItems();
  SetupNavigation();
}

void Qvn_ReplayMenuCtrl::BuildItems() {
  eng::GameObject* holder = itemHolder ? itemHolder->GetGameObject() : GetGameObject();
  // Slots count from 1, and replayIndex is the number RefreshItems looks up in the store. Without
  // a row maker the list stays empty.
  for (int i = 1; i <= kRows && itemPF; ++i) {
    Qvn_ReplayMenuItem* row = itemPF(holder);
    if (!row) continue;
    row->GetGameObject()->SetName("item_" + std::to_string(i));
    row->GetGameObject()->SetActive(true);
    row->replayIndex = i;
    HookRowTo(this, row, &Qvn_ReplayMenuCtrl::OnItemClick, &Qvn_ReplayMenuCtrl::OnItemSelect,
              &Qvn_ReplayMenuCtrl::OnItemCancel);
    row->Hook(row->lb_playerName.Get());
    rows_.emplace_back(row);
  }
  if (auto* rt = dynamic_cast<eng::RectTransform*>(itemHolder.Get()))
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
  // Without a mark the contents start from the world origin.
  SetShowStart(rows_, itemShowStartPosMark ? itemShowStartPosMark->GetPosition() : eng::Vec3(0.0f));
}

void Qvn_ReplayMenuCtrl::SetupNavigation() { LinkRing(rows_); }

// Null for an index out of range, which SelectItem accepts and ignores.
Qvn_ReplayMenuItem* Qvn_ReplayMenuCtrl::GetRow(int index) const {
  if (index < 0 || index >= static_cast<int>(rows_.size())) return nullptr;
  return rows_[static_cast<std::size_t>(index)].Get();
}

void Qvn_ReplayMenuCtrl::Open(std::function<void()> back) {
  GetGameObject()->SetActive(true);
  // OpenDetail hides the holder, so a browser closed while the detail was open would otherwise
  // come back without its list.
  if (itemHolder) itemHolder->GetGameObject()->SetActive(true);
  InitOnce();
  back_ = std::move(back);
  RefreshItems();
  SelectItemAt(0, false);
  SetAlpha(rootCanvasGroup, 0.0f);
  // The list group goes back to full alpha in case its own fade was cut short; only the root group
  // fades here.
  SetAlpha(itemListCanvasGroup, 1.0f);
  PlaceContents(rows_, 0.0f);
  eng::Ref<Qvn_ReplayMenuCtrl> self(this);
  Run(kFadeTime,
      [self](float v) {
        Qvn_ReplayMenuCtrl* m = self.Get();
        if (!m) return;
        SetAlpha(m->rootCanvasGroup, v);
        PlaceContents(m->rows_, v);
      },
      {});
}

void Qvn_ReplayMenuCtrl::RefreshItems() {
  const ReplayFileStore* index = Index();
  for (const auto& ref : rows_) {
    Qvn_ReplayMenuItem* row = ref.Get();
    if (!row) continue;
    // Looked up afresh on each Open, so saved or deleted replays show up. Slots with no entry get
    // the dashes.
    row->SetReplay(index ? index->FindBySlot(row->replayIndex) : nullptr);
    // Brings back a row whose content ShowListAgain hid and whose return never finished.
    row->SetContentVisible(true);
  }
}

void Qvn_ReplayMenuCtrl::SelectItemAt(int index, bool withSound) {
  if (index < 0 || index >= static_cast<int>(rows_.size())) index = 0;
  SelectItem(GetRow(index), withSound);
}

void Qvn_ReplayMenuCtrl::SelectItem(Qvn_ReplayMenuItem* row, bool withSound) {
  if (!row) return;
  const bool old = playSelectSound_;
  playSelectSound_ = withSound;
  row->Select();
  playSelectSound_ = old;
}

void Qvn_ReplayMenuCtrl::OnItemSelect(Qvn_ReplayMenuItem* row) {
  // Remembers the row for OpenDetail, which starts the header from it, and for OnDetailBack, which
  // gives it the focus again.
  focused_ = row;
  if (playSelectSound_) SoundEffects::PlaySelectSE();
}

void Qvn_ReplayMenuCtrl::OnItemClick(Qvn_ReplayMenuItem* row) {
  if (!row || row->GetFileName().empty() || IsBusy()) return;
  // The index may have been rescanned since the rows were filled: only an
  // entry it still lists opens, and the detail keeps its own copy of it.
  const ReplayFileStore* index = Index();
  const ReplayFileStore::ReplayEntry* found = index ? index->FindByName(row->GetFileName()) : nullptr;
  MenuButton* button = row->menuBtn.Get();
  if (!found || !button) return;
  SoundEffects::PlaySE("se_ok00");
  isBusy_ = true;
  eng::Ref<Qvn_ReplayMenuCtrl> self(this);
  eng::Ref<Qvn_ReplayMenuItem> clicked(row);
  // The entry is copied into the callback, because a rescan during the blink could leave the
  // pointer into the store dangling.
  button->BlinkThenInvoke([self, clicked, entry = *found] {
    Qvn_ReplayMenuCtrl* m = self.Get();
    if (!m) return;
    m->isBusy_ = false;
    // The selection may have moved during the blink, so the clicked row is made the focused one
    // again.
    m->focused_ = clicked;
    m->OpenDetail(entry);
  });
}

void Qvn_ReplayMenuCtrl::OpenDetail(const ReplayFileStore::ReplayEntry& entry) {
  Qvn_ReplayMenuItem* row = focused_.Get();
  Qvn_ReplayDetailPanel* detail = replayDetailPanel.Get();
  if (!row || !detail) return;
  if (itemHolder) itemHolder->GetGameObject()->SetActive(false);
  // Must come before Open, which puts the detail's header at this point so that it seems to rise
  // out of the clicked row.
  detail->SetHeaderStartPosition(row->GetTransform()->GetPosition());
  eng::Ref<Qvn_ReplayMenuCtrl> self(this);
  detail->Open(
      row->replayIndex, entry,
      [self](const std::string& fileName, std::int32_t stageId) {
        if (auto* m = self.Get()) m->OnDetailChosen(fileName, stageId);
      },
      [self](bool finished) {
        if (auto* m = self.Get()) m->OnDetailBack(finished);
      });
}

void Qvn_ReplayMenuCtrl::OnDetailChosen(const std::string& fileName, std::int32_t stageId) {
  if (onSelectFinish) onSelectFinish(fileName, stageId);
}

// Called twice per return: first with false to fade the list in, then with true when the panel is
// gone. Only then does the row show its content and take the focus, silently.
void Qvn_ReplayMenuCtrl::OnDetailBack(bool finished) {
  Qvn_ReplayMenuItem* row = focused_.Get();
  if (finished) {
    if (row) row->SetContentVisible(true);
    SelectItem(row, false);
    return;
  }
  ShowListAgain();
}

void Qvn_ReplayMenuCtrl::ShowListAgain() {
  if (itemHolder) itemHolder->GetGameObject()->SetActive(true);
  // The detail's header row slides back into this row's place.
  if (Qvn_ReplayMenuItem* row = focused_.Get()) row->SetContentVisible(false);
  // Starts from invisible and fades only the list group; the root group stays as it is.
  SetAlpha(itemListCanvasGroup, 0.0f);
  eng::Ref<Qvn_ReplayMenuCtrl> self(this);
  Run(kFadeTime,
      [self](float v) {
        if (auto* m = self.Get()) SetAlpha(m->itemListCanvasGroup, v);
      },
      {});
}

void Qvn_ReplayMenuCtrl::OnItemCancel(Qvn_ReplayMenuItem*) {
  if (IsBusy()) return;
  SoundEffects::PlaySE("se_cancel00");
  // Taken out before Close clears it. The back action runs right away, while the browser is still
  // fading out.
  std::function<void()> back = std::move(back_);
  Close(true);
  if (back) back();
}

void Qvn_ReplayMenuCtrl::Close(bool animated) {
  focused_.Reset();
  back_ = nullptr;
  // Stops a blink left running by a click, so it does not carry on into the close.
  for (const auto& ref : rows_)
    if (Qvn_ReplayMenuItem* row = ref.Get())
      if (MenuButton* b = row->menuBtn.Get()) b->StopBlink();
  if (!animated) {
    // The panel is closed first and without an action, so no back callback reaches the list while
    // it is being shut.
    if (Qvn_ReplayDetailPanel* detail = replayDetailPanel.Get()) detail->Close(false, {});
    fade_.Kill();
    fade_ = {};
    isBusy_ = false;
    GetGameObject()->SetActive(false);
    return;
  }
  // Fades from the present alpha, so closing during the opening fade doesn't flash to full
  // brightness first.
  const float a0 = rootCanvasGroup ? rootCanvasGroup->GetAlpha() : 1.0f;
  eng::Ref<Qvn_ReplayMenuCtrl> self(this);
  Run(
      kFadeTime,
      [self, a0](float v) {
        Qvn_ReplayMenuCtrl* m = self.Get();
        if (!m) return;
        SetAlpha(m->rootCanvasGroup, a0 * (1.0f - v));
        PlaceContents(m->rows_, 1.0f - v);
      },
      [self] {
        // The object stays active until the fade ends.
        if (auto* m = self.Get()) m->GetGameObject()->SetActive(false);
      });
}

}  // namespace qv
