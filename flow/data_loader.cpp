/*
 * Runs the game's loading as one coroutine in which each step is awaited before the next begins.
 * LoadAll starts it and returns at once, reporting through a callback; LoadAndWaitRoutine wraps
 * that callback for callers that would rather co_await.
 */
#include "flow/data_loader.h"

#include <memory>

#include "data/data_manager.h"
#include "data/spell_card_catalog.h"
#include "engine/log.h"
#include "flow/play_field.h"
#include "presentation/sound_mgr.h"

namespace qv {

// Constructor and destructor are defined here because the header only forward-declares FactorySet,
// and deleting it through unique_ptr needs the complete type.
DataLoader::DataLoader() = default;
DataLoader::~DataLoader() = default;

void DataLoader::LoadAll(bool skip, Callback done) { StartRoutine(LoadRoutine(skip, std::move(done))); }

eng::Routine DataLoader::LoadAndWaitRoutine(bool skip) {
  // The callback writes to this local by reference, which holds because the coroutine stays
  // suspended in the loop below until the flag is set.
  bool finished = false;
  LoadAll(skip, [&finished] { finished = true; });
  while (!finished) co_await eng::NextFrame{};
}

eng::Routine DataLoader::LoadRoutine(bool skip, Callback done) {
  // A repeated load reuses the set, so pointers taken from Factories() stay valid.
  if (!factories_) factories_ = std::make_unique<FactorySet>();
  FactorySet& f = *factories_;
  co_await f.sharedEffectTemplates.LoadData();
  co_await f.bulletFactory.LoadData();
  co_await f.emitterFactory.Preload();
  co_await f.effectFactory.LoadData();
  co_await f.enemyFactory.Preload();
  co_await f.itemFactory.LoadData();
  co_await f.myPlaneFactory.LoadAll();
  f.Publish();
  if (SoundMgr* sound = SoundMgr::GetInstance()) co_await sound->LoadData();
  if (!skip) {
    SpellCardCatalog::BuildCharacterLists();
    if (DataManager* data = DataManager::GetInstance()) co_await data->LoadAll();
  }
  loaded_ = true;
  eng::Log::Info(kFinishLog);
  if (done) done();
}

}  // namespace qv
