#pragma once
// Every stage of the game, one row each: its id, the stage data of each
// difficulty, its background scene and the builder of that scene, its music,
// and the function that registers the stage's types. The start-up registers
// every row, the stage sequence finds a stage's data here. A row may name
// content that is not made yet: stage data that does not load is the end of
// the content, as the stage sequence treats it.
//
// Adding a stage is adding its folder (stages/stNN/) and its row.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/scene.h"
#include "stg/game_types.h"

namespace qv {

struct StageRow {
  std::int32_t id = 0;
  // The stage data of Easy, Normal, Hard and Lunatic; empty where it has none.
  std::array<std::string_view, 4> data{};
  // The stage data of the Extra difficulty; empty for a main stage.
  std::string_view extraData{};
  // The scene the stage data names as its background, and its builder.
  std::string_view backgroundScene{};
  void (*buildBackground)(eng::Scene&) = nullptr;
  // The music the stage data and its boss name.
  std::string_view stageMusic{};
  std::string_view bossMusic{};
  void (*registerTypes)() = nullptr;
};

struct StageTable {
  static std::span<const StageRow> Rows();
  // The row of a stage id, or null.
  static const StageRow* Find(std::int32_t stageId);
  // The stage data of a stage at a difficulty; none for any combination the
  // table does not list.
  static std::optional<std::string> DataPath(GameRank rank, std::int32_t stageId);
  // Registers every stage's types and its background scene's builder. Again
  // is harmless.
  static void RegisterAll();
};

}  // namespace qv
