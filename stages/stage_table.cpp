/*
 * Holds the table of stages and answers lookups in it. The rows are constants built at compile
 * time, so nothing here changes at run time and lookups can be made in any order. DataPath goes
 * through Find and then picks a string by difficulty, while RegisterAll walks the rows and calls
 * the function pointers they carry. Scenes are registered under the same names the rows give as
 * backgroundScene.
 */
#include "stages/stage_table.h"

#include <string>

#include "stages/ex/background_ex.h"
#include "stages/ex/stage_ex.h"
#include "stages/st01/background_st01.h"
#include "stages/st01/stage01.h"
#include "stages/st02/background_st02.h"
#include "stages/st02/stage02.h"
#include "stages/st03/background_st03.h"
#include "stages/st03/stage03.h"
#include "stages/st04/background_st04.h"
#include "stages/st04/stage04.h"
#include "stages/st05/background_st05.h"
#include "stages/st05/stage05.h"
#include "stages/st06/background_st06.h"
#include "stages/st06/stage06.h"
#include "stages/unused/gorrim.h"

namespace qv {

namespace {

// The stage data of a main stage at the four difficulties.
constexpr std::array<std::string_view, 4> MainData(std::string_view e, std::string_view n, std::string_view h,
                                                   std::string_view l) {
  // The order matters: DataPath uses the GameRank value as the index, so Easy, Normal, Hard and
  // Lunatic must be 0 to 3 in this order.
  return {e, n, h, l};
}

// Designated initialisers must follow the order of the fields in StageRow. A field left out keeps
// its default, which is how main stages get an empty extraData and the Extra row four empty data
// entries. Ids must be unique, or the later row is never found.
constexpr StageRow kStages[] = {
    {.id = 1,
     .data = MainData("_StageDatas/StageData01_E", "_StageDatas/StageData01_N", "_StageDatas/StageData01_H",
                      "_StageDatas/StageData01_L"),
     .backgroundScene = "BG_St01",
     .buildBackground = BuildStage01Background,
     .stageMusic = "bgm_St01",
     .bossMusic = "bgm_boss_oyla",
     .registerTypes = RegisterStage01Types},
    {.id = 2,
     .data = MainData("_StageDatas/StageData02_E", "_StageDatas/StageData02_N", "_StageDatas/StageData02_H",
                      "_StageDatas/StageData02_L"),
     .backgroundScene = "BG_St02",
     .buildBackground = BuildStage02Background,
     .stageMusic = "bgm_St02",
     .bossMusic = "bgm_boss_mivo",
     .registerTypes = RegisterStage02Types},
    {.id = 3,
     .data = MainData("_StageDatas/StageData03_E", "_StageDatas/StageData03_N", "_StageDatas/StageData03_H",
                      "_StageDatas/StageData03_L"),
     .backgroundScene = "BG_St03",
     .buildBackground = BuildStage03Background,
     .stageMusic = "bgm_St03",
     .bossMusic = "bgm_boss_talvin",
     .registerTypes = RegisterStage03Types},
    {.id = 4,
     .data = MainData("_StageDatas/StageData04_E", "_StageDatas/StageData04_N", "_StageDatas/StageData04_H",
                      "_StageDatas/StageData04_L"),
     .backgroundScene = "BG_St04",
     .buildBackground = BuildStage04Background,
     .stageMusic = "bgm_St04",
     .bossMusic = "bgm_boss_fennix",
     .registerTypes = RegisterStage04Types},
    {.id = 5,
     .data = MainData("_StageDatas/StageData05_E", "_StageDatas/StageData05_N", "_StageDatas/StageData05_H",
                      "_StageDatas/StageData05_L"),
     .backgroundScene = "BG_St05",
     .buildBackground = BuildStage05Background,
     .stageMusic = "bgm_St05",
     .bossMusic = "bgm_boss_zelpa",
     .registerTypes = RegisterStage05Types},
    {.id = 6,
     .data = MainData("_StageDatas/StageData06_E", "_StageDatas/StageData06_N", "_StageDatas/StageData06_H",
                      "_StageDatas/StageData06_L"),
     .backgroundScene = "BG_St06",
     .buildBackground = BuildStage06Background,
     .stageMusic = "bgm_St06",
     .bossMusic = "bgm_boss_havil",
     .registerTypes = RegisterStage06Types},
    {.id = StageIds::Extra,
     .extraData = "_StageDatas/StageDataEx",
     .backgroundScene = "BG_StEx",
     .buildBackground = BuildStageExBackground,
     .stageMusic = "bgm_StEx",
     .bossMusic = "bgm_boss_odra",
     .registerTypes = RegisterStageExTypes},
};

}  // namespace

std::span<const StageRow> StageTable::Rows() { return kStages; }

// The pointer leads into the static table, so it stays valid for the whole run and the caller must
// not free it.
const StageRow* StageTable::Find(std::int32_t stageId) {
  for (const StageRow& row : kStages)
    if (row.id == stageId) return &row;
  return nullptr;
}

// Hard at stage 3 reads data[2] and gives "_StageDatas/StageData03_H". Extra at stage 3 finds the
// row but an empty extraData, so it gives none, just as an unknown id does.
std::optional<std::string> StageTable::DataPath(GameRank rank, std::int32_t stageId) {
  const StageRow* row = Find(stageId);
  if (!row) return std::nullopt;
  // Stays empty for a rank that matches no case, which then ends as none below.
  std::string_view path;
  switch (rank) {
    case GameRank::Easy:
    case GameRank::Normal:
    case GameRank::Hard:
    case GameRank::Lunatic: path = row->data[static_cast<std::size_t>(rank)]; break;
    case GameRank::Extra: path = row->extraData; break;
  }
  if (path.empty()) return std::nullopt;
  return std::string(path);
}

void StageTable::RegisterAll() {
  // No row sends it, but a stage data may name its template.
  RegisterUnusedBossTypes();
  for (const StageRow& row : kStages) {
    // Both pointers default to null in StageRow, so a row without types or without a builder is
    // skipped for that part only.
    if (row.registerTypes) row.registerTypes();
    if (row.buildBackground) eng::SceneManager::RegisterBuilder(std::string(row.backgroundScene), row.buildBackground);
  }
}

}  // namespace qv
