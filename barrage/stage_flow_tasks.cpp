#include "barrage/stage_flow_tasks.h"

#include "barrage/my_plane_factory.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "stg/base_object.h"
#include "stg/bullet_object.h"
#include "stg/game_context.h"
#include "stg/game_events.h"
#include "stg/my_plane_object.h"
#include "stg/player_status.h"
#include "stg/stage_registry.h"
#include "stg/stg_math.h"

namespace qv {

namespace {

void End(LogicTask& task) {
  task.Stop();
  task.Finish();
}

}  // namespace

// ---- bullet clear circle ----

std::shared_ptr<BulletClearCircleTask> BulletClearCircleTask::Run(eng::Vec2 centre, float startRadius,
                                                                  float radiusStep, std::int32_t frames,
                                                                  bool dropItem, bool includeAll) {
  auto task = LogicTask::Create<BulletClearCircleTask>(centre, startRadius, radiusStep, frames, dropItem, includeAll);
  task->Start();
  return task;
}

void BulletClearCircleTask::OnStart() {
  StageLogicTask::OnStart();
  radius = startRadius;
}

void BulletClearCircleTask::OnUpdate() {
  if (GetFrame() > frames) {
    End(*this);
    return;
  }
  radius += radiusStep;
  Clear();
}

void BulletClearCircleTask::Clear() {
  ObjController* objects = StageRegistry::Objects();
  if (!objects) return;
  auto& list = objects->bulletList;
  const std::size_t count = list.items.size();
  for (std::size_t i = 0; i < count; ++i) {
    BulletObject* b = list.items[i];
    if (!b || !b->IsSpawned()) continue;
    if (!includeAll && !b->IsErasable()) continue;
    if (!b->HitTestCircle(centre, radius)) continue;
    b->Erase(dropItem);
  }
}

// ---- delayed template spawn ----

void DelayedTemplateSpawnTask::OnUpdate() {
  const std::int32_t f = GetFrame();
  if (f == spawnFrame && objectTemplate) {
    eng::GameObject* go = objectTemplate->Instantiate();
    if (go) {
      if (StageRegistry* stage = StageRegistry::Running())
        if (eng::Scene* scene = stage->GetGameObject()->GetScene()) eng::World::MoveToScene(go, scene);
      if (auto* obj = go->GetComponent<BaseObject>()) {
        obj->Initialize();
        obj->Spawn();
      }
    }
  } else if (f > spawnFrame) {
    End(*this);
  }
}

void DelayedTemplateSpawnTask::OnStop() {
  StageLogicTask::OnStop();
  objectTemplate.reset();
}

void DelayedTemplateSpawnTask::OnFinish() {
  StageLogicTask::OnFinish();
  objectTemplate.reset();
}

// ---- game over ----

void GameOverTask::OnUpdate() {
  if (GetFrame() != kFrame) return;
  if (StageFlowHooks::gameOver) StageFlowHooks::gameOver();
  End(*this);
}

// ---- player respawn ----

void PlayerRespawnTask::OnUpdate() {
  if (GetFrame() != respawnFrame) return;
  if (MyPlaneFactory* factory = GameContext::myPlaneFactory) {
    if (MyPlaneObject* plane = factory->CreatePlane(character, kEntryPosition)) {
      plane->Spawn();
      plane->StartGlide({StgConstants::DefaultPlayerPosition.x, StgConstants::DefaultPlayerPosition.y},
                        kGlideFrames);
      plane->SetInvincible(kInvincibleFrames, true);
    } else {
      eng::Log::Error("PlayerRespawnTask: no plane template for character {0}", static_cast<int>(character));
    }
  }
  if (reason == PlayerRespawnReason::Miss) PlayerStatus::ResetSpellcards();
  End(*this);
}

// ---- post-battle dialog ----

void PostBattleDialogTask::OnStart() {
  StageLogicTask::OnStart();
  state = PostBattleDialogState::None;
  GameEvents::BossDefeated.Invoke({});
}

void PostBattleDialogTask::OnUpdate() {
  if (state == PostBattleDialogState::None) {
    if (GetFrame() != dialogFrame) return;
    if (!dialogKey.empty() && StageFlowHooks::startDialog) StageFlowHooks::startDialog(dialogKey);
    PlayerStatus::spellcardEnabled = false;
    state = PostBattleDialogState::CheckFinish;
    return;
  }
  if (GameContext::dialogActive) return;
  if (StageFlowHooks::stageClear) StageFlowHooks::stageClear();
  End(*this);
}

}  // namespace qv
