/*
 * Builds the object trees of the two save panels in code and hands back the panel components with
 * their references filled in. PanelBase makes what both share, and each builder then adds its row
 * maker, its extra buttons and the keyboard mask. Rows are not made here: the panel keeps the
 * maker as itemPF and calls it later. The field, frame, mask and panel all start inactive, and the
 * panel and row code switches them on when needed.
 */
#include "menus/save_panels_builder.h"

#include <string>

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "menus/menu_build_parts.h"
#include "menus/menu_rows.h"
#include "menus/replay_save_panel.h"
#include "menus/score_save_panel.h"
#include "menus/ui_event_posters.h"
#include "presentation/menu_widgets.h"
#include "presentation/ui_root_builder.h"

namespace qv {

namespace {

using eng::Color;
using eng::GameObject;
using eng::TextAnchor;
using eng::Vec2;

// The game's menu palette: night blue panels, pale text, amber selection.
const Color kBackdrop{0.03f, 0.04f, 0.10f, 0.94f};
const Color kTitle = menu_parts::kPale;
using menu_parts::kText;
const Color kBorder = menu_parts::kAmber;
const Color kFieldBg{1.0f, 1.0f, 1.0f, 0.14f};
const Color kPlaceholder{0.72f, 0.80f, 1.0f, 0.55f};
constexpr int kNameLimit = 12;

using menu_parts::Flat;
using menu_parts::Rect;

// A frame of four bars, shown while the row is being named.
GameObject* Border(GameObject* content, Vec2 size) {
  // The bars lie inside the given size. At height 74 the top bar's centre is at 37 - 2.5 = 34.5,
  // so its outer edge meets the row's edge at 37.
  GameObject* go = Rect("borderObj", content, {0, 0}, size);
  constexpr float t = 5.0f;
  Flat(Rect("top", go, {0, size.y / 2 - t / 2}, {size.x, t}), kBorder);
  Flat(Rect("bottom", go, {0, -size.y / 2 + t / 2}, {size.x, t}), kBorder);
  Flat(Rect("left", go, {-size.x / 2 + t / 2, 0}, {t, size.y}), kBorder);
  Flat(Rect("right", go, {size.x / 2 - t / 2, 0}, {t, size.y}), kBorder);
  // Must start hidden: the row takes a visible frame to mean that it is being named and tints its
  // labels accordingly.
  go->SetActive(false);
  return go;
}

MenuInputField* NameField(GameObject* content, Vec2 pos, Vec2 size, float fontSize) {
  GameObject* go = Rect("inputField_PlayerName", content, pos, size);
  Flat(go, kFieldBg, true);
  auto* field = go->AddComponent<eng::InputField>();
  eng::Navigation none;
  // With navigation off, direction input during typing does not move the selection away from the
  // field.
  none.mode = eng::Navigation::Mode::None;
  field->navigation = none;
  field->caretColor = kText;
  // Same box as the typed text below, so the hint and the name line up. In a field 380 wide it is
  // 356 wide and shifted right by 8, leaving 20 on the left and 4 on the right.
  auto* placeholder = MakeUIText("placeholder", go, {8, 0}, {size.x - 24, size.y}, "Your name", fontSize,
                                 TextAnchor::MiddleLeft, kPlaceholder);
  field->SetPlaceholder(placeholder);
  field->SetTextComponent(
      menu_parts::Label("text", go, {8, 0}, {size.x - 24, size.y}, fontSize, TextAnchor::MiddleLeft));
  field->SetCharacterLimit(kNameLimit);
  auto* menuField = go->AddComponent<MenuInputField>();
  go->SetActive(false);
  return menuField;
}

Qvn_SavePanelItem* MakeScoreRow(GameObject* holder) {
  constexpr Vec2 size{1000.0f, 100.0f};
  GameObject* content = nullptr;
  // Also fills in `content`, the parent of everything added below, so it has to come first.
  auto* item = MakeRowBase<Qvn_ScoreSavePanelItem>(holder, size, content);
  item->lb_index = menu_parts::Label("lb_index", content, {-440, 0}, {90, 90}, 48, TextAnchor::MiddleCenter);
  item->lb_playerName = menu_parts::Label("lb_playerName", content, {-200, 0}, {370, 90}, 44, TextAnchor::MiddleLeft);
  item->lb_score = menu_parts::Label("lb_score", content, {135, 0}, {290, 90}, 46, TextAnchor::MiddleRight);
  item->lb_plane = menu_parts::Label("lb_plane", content, {343, 0}, {128, 90}, 32, TextAnchor::MiddleCenter);
  item->lb_stageProgress =
      menu_parts::Label("lb_stageProgress", content, {455, 0}, {90, 90}, 30, TextAnchor::MiddleCenter);
  // Lies over the name label at the same centre; BeginNameInput hides the label while the field is
  // open.
  item->inputField_PlayerName = NameField(content, {-200, 0}, {380, 80}, 44);
  item->borderObj = Border(content, size);
  // A label left out of this list would not follow the row's selected and normal colours.
  item->tintedTexts = {item->lb_index, item->lb_playerName, item->lb_score, item->lb_plane, item->lb_stageProgress};
  return item;
}

Qvn_SavePanelItem* MakeReplayRow(GameObject* holder) {
  constexpr Vec2 size{1040.0f, 74.0f};
  GameObject* content = nullptr;
  auto* item = MakeRowBase<Qvn_ReplaySavePanelItem>(holder, size, content);
  PlaceReplaySlotLabels(item, content);
  item->inputField_PlayerName = NameField(content, {-175, 17}, {500, 42}, 32);
  item->borderObj = Border(content, size);
  return item;
}

// The panel's object, backdrop, content root, title and row holder.
template <typename Panel>
Panel* PanelBase(const char* name, GameObject* layer, const char* title, float titleY, Vec2 holderPos, Vec2 holderSize,
                 float spacing, GameObject*& content) {
  GameObject* go = MakeUIRect(name, layer)->GetGameObject();
  auto* group = go->AddComponent<eng::CanvasGroup>();
  // Catches pointers, so nothing under the panel takes them.
  auto* bg = Flat(Rect("bgImage", go, {0, 0}, {8000, 8000}), kBackdrop, true);
  // The backdrop is a sibling of this object, not a child, so the keyboard lift moves the title
  // and rows while the backdrop stays put.
  content = MakeUIRect("contentRoot", go)->GetGameObject();
  MakeUIText("lb_title", content, {0, titleY}, {1000, 100}, title, 72, TextAnchor::MiddleCenter, kTitle);
  GameObject* holder = Rect("itemHolder", content, holderPos, holderSize);
  auto* layout = holder->AddComponent<eng::VerticalLayoutGroup>();
  layout->spacing = spacing;
  layout->childAlignment = TextAnchor::UpperCenter;
  auto* panel = go->AddComponent<Panel>();
  panel->rootCanvasGroup = group;
  panel->bgImage = bg;
  panel->contentRoot = content->GetTransform();
  panel->itemHolder = holder->GetTransform();
  return panel;
}

// Over the content: a click on it ends a name entry on the touch scheme.
GameObject* KeyboardMask(GameObject* panel) {
  GameObject* mask = Rect("keybordBgClickMask", panel, {0, 0}, {8000, 8000});
  Flat(mask, Color(0.0f, 0.0f, 0.0f, 0.35f), true);
  mask->SetActive(false);
  return mask;
}

}  // namespace

Qvn_Panel_ScoreSave* BuildScoreSavePanel(GameObject* saveLayer) {
  eng::ActivationBatch batch;
  GameObject* content = nullptr;
  // The holder's height of 1090 is ten rows of 100 with nine gaps of 10; it has to change along
  // with the row size or spacing.
  auto* panel = PanelBase<Qvn_Panel_ScoreSave>("Qvn_Panel_ScoreSave", saveLayer, "Score Ranking", 790, {0, 120},
                                               {1000, 1090}, 10, content);
  MenuButton* ok = MakeMenuButton(content, "btn_ok", "OK", {360, 110});
  // The position is set on the button's parent, which must be a RectTransform for this cast to
  // hold.
  static_cast<eng::RectTransform*>(ok->GetTransform()->GetParent())->SetAnchoredPosition({0, -570});
  panel->menuBtn_ok = ok;
  panel->itemPF = MakeScoreRow;
  panel->keybordBgClickMask = KeyboardMask(panel->GetGameObject());
  panel->GetGameObject()->SetActive(false);
  return panel;
}

Qvn_Panel_ReplaySave* BuildReplaySavePanel(GameObject* saveLayer) {
  eng::ActivationBatch batch;
  GameObject* content = nullptr;
  // The height is twenty rows of 74 plus nineteen gaps of 4, 1556 in all. It goes with the panel's
  // kRows, the size in MakeReplayRow and the spacing passed here, so change them together.
  auto* panel = PanelBase<Qvn_Panel_ReplaySave>("Qvn_Panel_ReplaySave", saveLayer, "Save Replay", 860, {0, 20},
                                                {1040, 20 * 74 + 19 * 4}, 4, content);
  panel->itemPF = MakeReplayRow;
  GameObject* panelGo = panel->GetGameObject();
  // After the ending the touch controls are hidden: an on-screen Back.
  GameObject* mobile = Rect("mobileInputObj", panelGo, {0, -880}, {1080, 120});
  mobile->AddComponent<UIMobileInputObjectShow>();
  GameObject* back = Rect("btn_back", mobile, {0, 0}, {320, 96});
  auto* backImg = Flat(back, Color(0.16f, 0.2f, 0.42f, 1.0f), true);
  auto* backButton = back->AddComponent<eng::Button>();
  backButton->SetTargetGraphic(backImg);
  eng::Navigation none;
  // Keeps Back out of direction-key movement, which runs in a ring through the slot rows.
  none.mode = eng::Navigation::Mode::None;
  backButton->navigation = none;
  // Posts a cancel event instead of calling the panel, so this button needs no click handler that
  // knows the panel's state.
  back->AddComponent<UIButtonEventPoster>()->eventType = UIButtonEventPoster::EventType::Cancel;
  MakeUIText("caption", back, {0, 0}, {320, 96}, "Back", 50, TextAnchor::MiddleCenter, kText);
  // Stays hidden until SetMobileInputVisible turns it on.
  mobile->SetActive(false);
  panel->mobileInputObj = mobile;
  // Made after the Back button, so that the mask lies over it as well as over the rows.
  panel->keybordBgClickMask = KeyboardMask(panelGo);
  panelGo->SetActive(false);
  return panel;
}

}  // namespace qv
