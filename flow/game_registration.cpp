#include "flow/game_registration.h"

#include <string>

#include "actors/actors_registration.h"
#include "actors/boss_common_base.h"
#include "barrage/barrage_registration.h"
#include "core/core_components.h"
#include "data/data_registration.h"
#include "data/spell_card_catalog.h"
#include "effects/effects_registration.h"
#include "engine/template.h"
#include "presentation/presentation_registration.h"
#include "stages/stage_table.h"
#include "stg/stg_registration.h"
#include "windows/windows_registration.h"

namespace qv {

// Each folder registers its own types, lowest first; the stages register
// through their table.
void RegisterGameTypes() {
  eng::ObjectTemplate::Install();
  RegisterCoreComponentTypes();
  RegisterStgTypes();
  RegisterDataTypes();
  RegisterEffectsTypes();
  RegisterBarrageTypes();
  RegisterActorsTypes();
  RegisterPresentationTypes();
  RegisterWindowsTypes();
  // Card titles come from the catalog wherever a boss asks for one.
  SpellCardTitles::lookup = [](const std::string& key, GameRank rank) {
    return SpellCardCatalog::GetSpellCardTitle(key, rank);
  };
  StageTable::RegisterAll();
}

}  // namespace qv
