#pragma once
// The pieces the list screens build their rows from: a row is an object
// holding its content (what slides and hides), whose button is the row's
// background and whose colours also tint the row's labels.

#include <cstdint>
#include <string>

#include "engine/math_types.h"
#include "engine/ui/text_layout.h"
#include "menus/menu_build_parts.h"
#include "menus/save_panel_common.h"
#include "stg/replay_data.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace qv {

class MenuButton;

// The row's button over its whole content, in the menus' night blue with the amber selection.
MenuButton* RowButton(eng::GameObject* content, eng::Vec2 size);
eng::GameObject* MakeRowObject(const char* name, eng::GameObject* parent, eng::Vec2 size);

// A row object named "item" under the holder with its component, its
// "content" and the button in it.
template <typename Row>
Row* MakeRowBase(eng::GameObject* holder, eng::Vec2 size, eng::GameObject*& content) {
  eng::GameObject* go = MakeRowObject("item", holder, size);
  auto* row = go->template AddComponent<Row>();
  content = MakeRowObject("content", go, size);
  row->contentRoot = content->GetTransform();
  row->menuBtn = RowButton(content, size);
  return row;
}

// The six labels of a replay slot's row, two lines beside the slot number,
// placed on a row of 1040 x 74.
template <typename Row>
void PlaceReplaySlotLabels(Row* row, eng::GameObject* content) {
  using eng::TextAnchor;
  row->lb_index = menu_parts::Label("lb_index", content, {-475, 0}, {80, 70}, 42, TextAnchor::MiddleCenter);
  row->lb_playerName = menu_parts::Label("lb_playerName", content, {-175, 17}, {500, 40}, 32, TextAnchor::MiddleLeft);
  row->lb_date = menu_parts::Label("lb_date", content, {295, 17}, {430, 40}, 28, TextAnchor::MiddleRight);
  row->lb_plane = menu_parts::Label("lb_plane", content, {-300, -19}, {250, 34}, 26, TextAnchor::MiddleLeft);
  row->lb_rank = menu_parts::Label("lb_rank", content, {-40, -19}, {250, 34}, 26, TextAnchor::MiddleLeft);
  row->lb_stageProgress =
      menu_parts::Label("lb_stageProgress", content, {405, -19}, {210, 34}, 26, TextAnchor::MiddleRight);
  row->tintedTexts = {row->lb_index, row->lb_playerName, row->lb_date,
                      row->lb_plane, row->lb_rank,       row->lb_stageProgress};
}

// The texts of a replay slot's row that come from the replay's run; the
// date as that row shows it.
template <typename Row>
void ShowReplaySlotTexts(Row* row, const ReplayRunInfo& run, const std::string& date) {
  SetLabel(row->lb_playerName, run.playerName);
  SetLabel(row->lb_date, date);
  SetLabel(row->lb_plane, CharacterMemberName(static_cast<std::int32_t>(run.planeType)));
  SetLabel(row->lb_rank, RankMemberName(static_cast<std::int32_t>(run.gameRank)));
  SetLabel(row->lb_stageProgress, StageProgressText(run.lastStageID, run.allClear));
}

}  // namespace qv
