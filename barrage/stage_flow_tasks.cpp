/*
 * Runs the timed events of a stage as tasks that compare their frame counter in OnUpdate and
 * finish through End: boss and last-spell arrivals, a bullet-clearing circle, delayed spawns, game
 * over, respawn and the dialog after a battle. Objects made from templates here are instantiated,
 * moved to the stage's scene, initialized and then spawned, in that order. The tasks reach the
 * rest of the game through GameContext pointers and StageFlowHooks callbacks, and skip the step
 * concerned when one is not set.
 */
#include "barrage/stage_flow_tasks.h"

#include "barrage/barrage_compiler.h"
#include "barrage/barrage_template.h"
#include "barrage/emitter_factory.h"
#include "barrage/emitter_object_cs.h"
#include "barrage/my_plane_factory.h"
#include "effects/effect_factory.h"
#include "effects/effect_kinds.h"
#include "effects/shared_effect_templates.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "stg/base_object.h"
#include "stg/bullet_object.h"
#include "stg/game_context_factories.h"
#include "stg/game_context_fight.h"
#include "stg/game_events.h"
#include "stg/my_plane_object.h"
#include "stg/player_status.h"
#include "stg/stage_registry.h"
#include "stg/stg_math.h"

namespace qv {

namespace {

// Callers do nothing more in OnUpdate after this, since the finish hooks may have released the
// templates the task held.
void End(LogicTask& task) {
  task.Stop();
  task.Finish();
}

// New objects of the stage go to the stage's scene, as its holders do.
void MoveToStageScene(eng::GameObject* go) {
  if (StageRegistry* stage = StageRegistry::Running())
    if (eng::Scene* scene = stage->GetGameObject()->GetScene()) eng::World::MoveToScene(go, scene);
}

// Accepts [x, y] or an object with x and y, so [0, 128] and {"x": 0, "y": 128} read the same. A
// missing field or another shape gives the origin.
eng::Vec2 ReadPoint(const eng::Json* j) {
  eng::Vec2 p{0.0f, 0.0f};
  if (!j) return p;
  if (j->is_array() && j->size() >= 2 && (*j)[0].is_number() && (*j)[1].is_number())
    p = {(*j)[0].get<float>(), (*j)[1].get<float>()};
  else if (j->is_object() && j->contains("x") && j->contains("y") && (*j)["x"].is_number() && (*j)["y"].is_number())
    p = {(*j)["x"].get<float>(), (*j)["y"].get<float>()};
  return p;
}

}  // namespace

// Gives the first match in component order; an empty componentType accepts every component. The
// result points into the template's own data, so it must not be kept longer than the template.
const eng::Json* TemplateRootField(const eng::ObjectTemplate& tpl, std::string_view field,
                                   std::string_view componentType) {
  for (const eng::TemplateComponent& c : tpl.Root().components) {
    if (!componentType.empty() && c.type != componentType) continue;
    if (!c.fields.is_object()) continue;
    auto it = c.fields.find(std::string(field));
    if (it != c.fields.end()) return &*it;
  }
  return nullptr;
}

BaseObject* SpawnBossFromTemplates(const eng::ObjectTemplate& boss, const eng::ObjectTemplate* lifeHolder,
                                   std::shared_ptr<const eng::ObjectTemplate> lscForm,
                                   std::shared_ptr<const eng::ObjectTemplate> lscLifeHolder) {
  eng::GameObject* go = boss.Instantiate();
  if (!go) return nullptr;
  MoveToStageScene(go);
  // The life holder becomes a child of the boss before Initialize and Spawn, so both run with it
  // in place.
  if (lifeHolder) lifeHolder->Instantiate(go->GetTransform(), false);
  // The last spell needs both its form and its life holder; with one missing, the boss goes on
  // without it.
  if (lscForm && lscLifeHolder)
    if (auto* receiver = go->GetComponent<LastSpellReceiver>())
      receiver->SetupLastSpell(std::move(lscForm), std::move(lscLifeHolder));
  auto* obj = go->GetComponent<BaseObject>();
  if (!obj) {
    eng::Log::Error("BossSpawnTask: template \"{0}\" has no play-field object", boss.Source());
    eng::DestroyImmediate(go);
    return nullptr;
  }
  obj->Initialize();
  obj->Spawn();
  return obj;
}

// ---- boss spawn ----

void BossSpawnTask::OnStart() {
  StageLogicTask::OnStart();
  state = BossSpawnState::Normal;
  lead = 0;
  // Other bosses keep a lead of zero and get neither the arrival effect nor the wait for a running
  // fight.
  if (!isFinal) return;
  if (bossTemplate) spawnPosition = ReadPoint(TemplateRootField(*bossTemplate, "m_StartPosition"));
  // The lead is how many frames the effect plays before the boss appears, read from the effect's
  // own template. With startFrame 600 and a lead of 90 the effect begins at frame 510. It stays
  // zero when the effect or the field is absent.
  if (SharedEffectTemplates* shared = GameContext::sharedEffectTemplates)
    if (shared->bossSpawnEffect)
      if (const eng::Json* j = TemplateRootField(*shared->bossSpawnEffect, "triggerSpawnBossFrame", "BossSpawnEffect"))
        if (j->is_number_integer()) lead = j->get<std::int32_t>();
}

void BossSpawnTask::OnUpdate() {
  const std::int32_t f = GetFrame();
  switch (state) {
    case BossSpawnState::Normal:
      // Ends the task on the step after the spawn. A task whose counter is already past startFrame
      // ends without spawning.
      if (f > startFrame) {
        End(*this);
        return;
      }
      // A running fight is looked for just once, on the frame the effect is due. If there is one,
      // startFrame no longer counts and the boss is timed from the end of that fight.
      if (isFinal && f == startFrame - lead) {
        if (GameContext::bossFightActive) {
          state = BossSpawnState::WaitBossFinish;
          return;
        }
        SpawnEffect();
      }
      if (f == startFrame) SpawnBoss();
      break;
    case BossSpawnState::WaitBossFinish:
      if (!GameContext::bossFightActive) {
        state = BossSpawnState::SpawnAfterBossFighting;
        waitCounter = 0;
      }
      break;
    case BossSpawnState::SpawnAfterBossFighting:
      // Counting starts on the step after the fight was seen to be over. With a delay of 60 and a
      // lead of 90, the effect plays at count 60 and the boss comes at count 150.
      ++waitCounter;
      if (isFinal && waitCounter == afterFightDelay) SpawnEffect();
      if (waitCounter == afterFightDelay + lead) {
        state = BossSpawnState::Release;
        SpawnBoss();
      }
      break;
    case BossSpawnState::Release: End(*this); break;
  }
}

void BossSpawnTask::SpawnEffect() {
  SharedEffectTemplates* shared = GameContext::sharedEffectTemplates;
  EffectFactory* factory = GameContext::effectFactory;
  if (!shared || !shared->bossSpawnEffect || !factory) return;
  auto* fx = factory->SpawnEffect<BossSpawnEffect>(shared->bossSpawnEffect, true);
  if (!fx) return;
  fx->GetTransform()->SetPosition({spawnPosition.x, spawnPosition.y, 0.0f});
  fx->Spawn();
}

void BossSpawnTask::SpawnBoss() {
  if (!bossTemplate) return;
  std::shared_ptr<const eng::ObjectTemplate> form, formLifes;
  // Only the final boss is handed the last-spell templates.
  if (isFinal) {
    form = lscTemplate;
    formLifes = lscLifeTemplate;
  }
  // A boss that could not be built raises no BossSpawn event.
  if (!SpawnBossFromTemplates(*bossTemplate, lifeTemplate.get(), form, formLifes)) return;
  if (isFinal) GameEvents::BossSpawn.Invoke({});
}

// ---- last-spell spawn ----

LastSpellSpawnTask::LastSpellSpawnTask(std::shared_ptr<const eng::ObjectTemplate> form,
                                       std::shared_ptr<const eng::ObjectTemplate> lifeHolder, std::int32_t frame)
    : formTemplate(std::move(form)),
      lifeTemplate(std::move(lifeHolder)),
      effectFrame(frame),
      bossFrame(frame + kBossDelay) {
  // The effect profile is loaded while the task is built, ahead of the frame that plays it. A
  // missing, empty or non-string field leaves it null, and PlayEffectBarrage then does nothing.
  if (!formTemplate) return;
  if (const eng::Json* j = TemplateRootField(*formTemplate, "spawnEffBarrage");
      j && j->is_string() && !j->get_ref<const std::string&>().empty())
    effectBarrage = eng::Resources::Load<BarrageProfile>(j->get<std::string>());
}

void LastSpellSpawnTask::OnStart() {
  StageLogicTask::OnStart();
  if (formTemplate) position = ReadPoint(TemplateRootField(*formTemplate, "m_StartPosition"));
}

void LastSpellSpawnTask::OnUpdate() {
  const std::int32_t f = GetFrame();
  if (f == effectFrame) PlayEffectBarrage();
  if (f != bossFrame) return;
  // A make callback takes precedence over the template. It only builds the form, so the two set-up
  // calls follow here, while SpawnBossFromTemplates makes them itself.
  if (make) {
    if (BaseObject* form = make()) {
      form->Initialize();
      form->Spawn();
    }
  } else if (formTemplate) {
    SpawnBossFromTemplates(*formTemplate, lifeTemplate.get());
  }
  End(*this);
}

void LastSpellSpawnTask::OnFinish() {
  StageLogicTask::OnFinish();
  // Releases the templates and whatever the callback captured, even if something still holds the
  // finished task.
  formTemplate.reset();
  lifeTemplate.reset();
  make = nullptr;
}

void LastSpellSpawnTask::PlayEffectBarrage() {
  BarrageCompiler* compiler = GameContext::barrageCompiler;
  EmitterFactory* emitters = GameContext::emitterFactory;
  if (!effectBarrage || !compiler || !emitters) return;
  auto barrage = compiler->Compile(effectBarrage);
  if (!barrage) return;
  for (const EmitterTemplate* t : barrage->rootEmitters) {
    if (!t || !t->enable) continue;
    EmitterObject_CS* e = emitters->Acquire();
    // Without a free emitter the remaining root emitters are given up too; those already spawned
    // play on.
    if (!e) return;
    e->GetTransform()->SetPosition({position.x, position.y, 0.0f});
    // The emitter lives on after this call while barrage is a local, so it gets its template
    // through Share and not as the raw pointer.
    e->Setup(barrage->Share(t), t->posX, t->posY, false);
    e->Spawn();
  }
}

// ---- bullet clear circle ----

std::shared_ptr<BulletClearCircleTask> BulletClearCircleTask::Run(eng::Vec2 centre, float startRadius, float radiusStep,
                                                                  std::int32_t frames, bool dropItem, bool includeAll) {
  // The task is already started when the caller receives it.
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
  // The radius grows before the circle clears, so startRadius itself is not tested: a start of 10
  // and a step of 5 clear at 15, then 20.
  radius += radiusStep;
  Clear();
}

void BulletClearCircleTask::Clear() {
  ObjController* objects = StageRegistry::Objects();
  if (!objects) return;
  auto& list = objects->bulletList;
  // A negative step can take the radius below zero, hence the floor on the search bound.
  // includeAll overrides IsErasable but not the need to be spawned, and the callback returns false
  // on every path so that the walk goes on to the next bullet.
  ForEachNear(list, HitBound::Circle(centre.x, centre.y, std::max(radius, 0.0f)), [&](BulletObject* b) {
    if (!b->IsSpawned() || !(includeAll || b->IsErasable())) return false;
    // A bullet still in its spawn delay has its collision off, yet the circle
    // clears it too.
    if (b->isSpawning ? b->HitTestCircleRaw(centre, radius) : b->HitTestCircle(centre, radius)) b->Erase(dropItem);
    return false;
  });
}

// ---- delayed template spawn ----

void DelayedTemplateSpawnTask::OnUpdate() {
  const std::int32_t f = GetFrame();
  // With no template this step does nothing, and the task ends on the next one through the branch
  // below.
  if (f == spawnFrame && objectTemplate) {
    eng::GameObject* go = objectTemplate->Instantiate();
    if (go) {
      MoveToStageScene(go);
      // An object without a BaseObject is kept in the scene as it is, with no further set-up.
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
  // Released here as well as in OnFinish, so a task that is stopped early does not hold on to its
  // template.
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
      // CreatePlane only initializes the plane. It is spawned at the entry position, then glides
      // to the default player position, with its invincibility counted from this same step.
      plane->Spawn();
      plane->StartGlide({StgConstants::DefaultPlayerPosition.x, StgConstants::DefaultPlayerPosition.y}, kGlideFrames);
      plane->SetInvincible(kInvincibleFrames, true);
    } else {
      eng::Log::Error("PlayerRespawnTask: no plane template for character {0}", static_cast<int>(character));
    }
  }
  // Spellcards are reset after a miss only, and even when no plane could be created.
  if (reason == PlayerRespawnReason::Miss) PlayerStatus::ResetSpellcards();
  End(*this);
}

// ---- post-battle dialog ----

void PostBattleDialogTask::OnStart() {
  StageLogicTask::OnStart();
  state = PostBattleDialogState::None;
  // Listeners hear of the defeat as the task starts, before the wait for dialogFrame.
  GameEvents::BossDefeated.Invoke({});
}

void PostBattleDialogTask::OnUpdate() {
  if (state == PostBattleDialogState::None) {
    if (GetFrame() != dialogFrame) return;
    // With an empty key or no hook there is no dialog, but the state still moves on, so the stage
    // clears on the next step unless some dialog is active.
    if (!dialogKey.empty() && StageFlowHooks::startDialog) StageFlowHooks::startDialog(dialogKey);
    PlayerStatus::spellcardEnabled = false;
    state = PostBattleDialogState::CheckFinish;
    return;
  }
  // Checked from the step after the dialog was requested, then on each step until it closes; only
  // then is the stage reported clear.
  if (GameContext::dialogActive) return;
  if (StageFlowHooks::stageClear) StageFlowHooks::stageClear();
  End(*this);
}

}  // namespace qv
