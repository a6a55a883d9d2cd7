// The replay browser and its detail panel built in code: the list screens'
// rows on a backdrop that takes every pointer, so nothing of the title behind them
// can be touched while they show.

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "menus/menu_build_parts.h"
#include "menus/menu_rows.h"
#include "menus/replay_menu.h"
#include "menus/ui_event_posters.h"
#include "presentation/menu_widgets.h"
#include "presentation/ui_root_builder.h"

namespace qv {

namespace {

using eng::Color;
using eng::GameObject;
using eng::TextAnchor;
using eng::Vec2;

const Color kBackdrop = menu_parts::kNight;
const Color kTitle = menu_parts::kPale;
using menu_parts::kText;
const Color kWarning = menu_parts::kAmber;

// Both sizes feed the holders' heights further down, so a change here resizes the holders as well
// as the rows.
constexpr Vec2 kRowSize{1040.0f, 74.0f};
constexpr float kRowGap = 4.0f;
constexpr Vec2 kStageRowSize{760.0f, 100.0f};
constexpr float kStageGap = 14.0f;

GameObject* Rect(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
  return MakeUIRect(name, parent, pos, size)->GetGameObject();
}

// Makes the list's rows and the detail panel's header alike, so the chosen row and its header
// match in size and label layout.
Qvn_ReplayMenuItem* MakeReplayRow(GameObject* holder) {
  GameObject* content = nullptr;
  auto* row = MakeRowBase<Qvn_ReplayMenuItem>(holder, kRowSize, content);
  PlaceReplaySlotLabels(row, content);
  return row;
}

Qvn_ReplayStageItem* MakeStageRow(GameObject* holder) {
  GameObject* content = nullptr;
  auto* row = MakeRowBase<Qvn_ReplayStageItem>(holder, kStageRowSize, content);
  row->lb_stage = menu_parts::Label("lb_stage", content, {-200, 0}, {300, 90}, 46, TextAnchor::MiddleLeft);
  row->lb_score = menu_parts::Label("lb_score", content, {150, 0}, {380, 90}, 46, TextAnchor::MiddleRight);
  // Only labels listed here follow the button's colours; one left out would keep its own colour
  // while the row is selected.
  row->tintedTexts = {row->lb_stage, row->lb_score};
  return row;
}

// The layout group places the children from the top, which is why the row makers take no position.
GameObject* Holder(const char* name, GameObject* parent, Vec2 pos, Vec2 size, float spacing) {
  GameObject* holder = Rect(name, parent, pos, size);
  auto* layout = holder->AddComponent<eng::VerticalLayoutGroup>();
  layout->spacing = spacing;
  layout->childAlignment = TextAnchor::UpperCenter;
  return holder;
}

Qvn_ReplayDetailPanel* BuildDetail(GameObject* parent) {
  GameObject* go = Rect("Qvn_ReplayDetailPanel", parent, {0, 0}, UIRootLayout::kReference);
  auto* group = go->AddComponent<eng::CanvasGroup>();
  auto* detail = go->AddComponent<Qvn_ReplayDetailPanel>();
  detail->canvasGroup = group;
  // The header stands for the chosen row: shown, never selected.
  GameObject* headerSlot = Rect("header", go, {0, 470}, kRowSize);
  Qvn_ReplayMenuItem* header = MakeReplayRow(headerSlot);
  // A full row carries a live button: without navigation it can't be reached by direction keys,
  // and with its graphic off the raycast it takes no pointer.
  if (eng::Button* b = header->menuBtn->GetButton()) {
    b->navigation.mode = eng::Navigation::Mode::None;
    if (eng::Graphic* g = b->GetTargetGraphic()) g->raycastTarget = false;
  }
  detail->replayItem = header;
  // Room for seven rows and the six gaps between them: 7 * 100 + 6 * 14 = 784.
  GameObject* holder =
      Holder("itemHolder", go, {0, -30}, {kStageRowSize.x, 7 * kStageRowSize.y + 6 * kStageGap}, kStageGap);
  detail->itemHolder = holder->GetTransform();
  Qvn_ReplayStageItem* base = MakeStageRow(holder);
  // The template stays hidden and isn't counted in the holder's height until the panel puts it to
  // use as a row.
  base->GetGameObject()->SetActive(false);
  detail->baseItem = base;
  detail->stageRowMaker = MakeStageRow;
  GameObject* warning = Rect("warningObj", go, {0, -580}, {1000, 130});
  // A group of its own lets the warning fade apart from the panel. No field keeps it, so it has to
  // be found through warningObj.
  warning->AddComponent<eng::CanvasGroup>();
  MakeUIText("lb_warning", warning, {0, 0}, {1000, 130},
             "This replay was saved by another version of the game:\nit may not play as it was recorded.", 34,
             TextAnchor::MiddleCenter, kWarning);
  warning->SetActive(false);
  detail->warningObj = warning;
  go->SetActive(false);
  return detail;
}

// On the touch scheme: posts cancel to the selected row, as X does.
void TouchBack(GameObject* parent) {
  GameObject* holder = Rect("touch_only", parent, {0, 0}, UIRootLayout::kReference);
  constexpr Vec2 size{200.0f, 96.0f};
  GameObject* go = Rect("btn_back", holder, {-390, -880}, size);
  auto* button = go->AddComponent<eng::Button>();
  button->SetTargetGraphic(menu_parts::Flat(go, menu_parts::kButtonBg, true));
  // Back acts on the selected row, so it stays out of navigation and leaves the selection there.
  button->navigation.mode = eng::Navigation::Mode::None;
  go->AddComponent<UIButtonEventPoster>()->eventType = UIButtonEventPoster::EventType::Cancel;
  MakeUIText("caption", go, {0, 0}, size, "Back", 46, TextAnchor::MiddleCenter, kText);
  holder->AddComponent<UIMobileInputObjectShow>();
}

}  // namespace

Qvn_ReplayMenuCtrl* BuildReplayMenu(GameObject* parent) {
  // Declared first, so it is destroyed last: the tree is built, wired and switched off while the
  // batch is still open.
  eng::ActivationBatch batch;
  GameObject* go = Rect("Qvn_ReplayMenuCtrl", parent, {0, 0}, UIRootLayout::kReference);
  auto* root = go->AddComponent<eng::CanvasGroup>();
  // Far larger than the reference layout, to cover the screen's edges at other aspect ratios. Made
  // first, it lies behind its later siblings.
  menu_parts::Flat(Rect("bgImage", go, {0, 0}, {8000, 8000}), kBackdrop, true);
  MakeUIText("lb_title", go, {0, 860}, {1000, 100}, "Replay", 72, TextAnchor::MiddleCenter, kTitle);
  // The rows get their own group so they can fade while the backdrop and title stay.
  GameObject* list = Rect("itemList", go, {0, 0}, UIRootLayout::kReference);
  auto* listGroup = list->AddComponent<eng::CanvasGroup>();
  // Twenty rows and nineteen gaps: 20 * 74 + 19 * 4 = 1556. The 20 must agree with
  // Qvn_ReplayMenuCtrl::kRows.
  GameObject* holder = Holder("itemHolder", list, {0, 0}, {kRowSize.x, 20 * kRowSize.y + 19 * kRowGap}, kRowGap);
  // Has no graphic; only its transform is used, as a position.
  GameObject* mark = Rect("itemShowStartPosMark", go, {0, 820}, {10, 10});
  auto* menu = go->AddComponent<Qvn_ReplayMenuCtrl>();
  menu->rootCanvasGroup = root;
  menu->itemListCanvasGroup = listGroup;
  menu->itemHolder = holder->GetTransform();
  menu->itemShowStartPosMark = mark->GetTransform();
  menu->itemPF = MakeReplayRow;
  // Parented beside the list, not inside it, so fading the list's group leaves the detail panel
  // visible.
  menu->replayDetailPanel = BuildDetail(go);
  // Added last and outside both groups, so one button serves the list and the detail panel.
  TouchBack(go);
  go->SetActive(false);
  return menu;
}

}  // namespace qv
