/*
 * Plays one barrage profile on a bare play field and watches what it does. StartBarragePreview
 * loads the profile, builds and publishes a factory set, creates the field, puts ids, sorting
 * orders and the random generator at their starting values, and then starts the emitters. A
 * PreviewLog added to the stage's object follows the stage clock from there, logging counts and
 * erasing bullets. The factory set outlives the call in a function-local static until
 * StopBarragePreview drops it.
 */
#include "flow/barrage_preview.h"

#include <memory>

#include "barrage/barrage_profile.h"
#include "engine/behaviour.h"
#include "engine/log.h"
#include "flow/game_director.h"
#include "flow/play_field.h"
#include "stg/bullet_object.h"
#include "stg/game_context_plane.h"
#include "stg/sorting_order_counter.h"
#include "stg/stg_random.h"

namespace qv {

namespace {

std::unique_ptr<FactorySet>& Factories() {
  static std::unique_ptr<FactorySet> set;
  return set;
}

class PreviewLog : public eng::Behaviour {
 public:
  eng::Ref<StageDirector> stage;
  bool logBullets = false;
  int eraseAtFrame = 0;

 protected:
  void FixedUpdate() override {
    StageDirector* s = stage.Get();
    // A fixed step that finds the stage frame unchanged does nothing, so a halted clock neither
    // repeats a log line nor erases twice. lastFrame_ starts at -1, which lets frame 0 count as
    // new.
    if (!s || s->GetFrame() == lastFrame_) return;
    lastFrame_ = s->GetFrame();
    if (s->GetFrame() == eraseAtFrame) {
      auto& bullets = s->objController.bulletList;
      for (std::size_t i = 0; i < bullets.size(); ++i)
        if (BulletObject* b = bullets[i]) b->Erase(false);
    }
    if (!logBullets || s->GetFrame() % 60 != 0) return;
    eng::Log::Info("Preview: frame {0}, {1} live bullets, {2} emitters", s->GetFrame(),
                   s->objController.GetTotalBulletCount(), s->objController.GetEmitterCount());
  }

 private:
  std::int32_t lastFrame_ = -1;
};

}  // namespace

bool StartBarragePreview(const std::string& profilePath, bool logBullets, int eraseAtFrame) {
  auto profile = eng::Resources::Load<BarrageProfile>(profilePath);
  if (!profile) {
    eng::Log::Error("Preview: no barrage profile at \"{0}\"", profilePath);
    return false;
  }
  auto& factories = Factories();
  factories = std::make_unique<FactorySet>();
  factories->LoadNow();
  factories->Publish();
  GameDirector::GetInstance();
  StageDirector* stage = PlayField::Create(true);
  // Ids, sorting orders, seed and player position take fixed values before an emitter spawns, so
  // what the emitters draw or aim at starts out the same for each preview.
  ObjectIdGenerator::Reset();
  SortingOrderCounter::ResetAll();
  StgRandom::SetSeed(0);
  GameContext::playerPosition = {0.0f, -160.0f, 0.0f};
  stage->StartFrameCount(0);
  const int started = PlayField::StartStageEmitters(factories->compiler, profile, 1);
  if (started == 0) {
    eng::Log::Error("Preview: \"{0}\" starts no emitter", profilePath);
    return false;
  }
  auto* log = stage->GetGameObject()->AddComponent<PreviewLog>();
  log->stage = stage;
  log->logBullets = logBullets;
  log->eraseAtFrame = eraseAtFrame;
  eng::Log::Info("Preview: \"{0}\" with {1} stage emitters", profilePath, started);
  return true;
}

void StopBarragePreview() { Factories().reset(); }

}  // namespace qv
