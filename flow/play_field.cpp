/*
 * Supplies the play field with its factories and scene objects. A FactorySet loads the asset sets
 * into its factories and publishes their addresses in GameContext; PlayField builds a stage
 * director with holders and an optional camera, and starts a profile's emitters.
 * StartStageEmitters takes the emitter factory from GameContext, so a set must be published before
 * it can start anything.
 */
#include "flow/play_field.h"

#include <algorithm>

#include "barrage/emitter_object_cs.h"
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "stg/game_context_factories.h"
#include "stg/my_plane_object.h"
#include "stg/stg_math.h"

namespace qv {

FactorySet::FactorySet() = default;

FactorySet::~FactorySet() {
  // A set that was never published has no pointers to take back.
  if (!published_) return;
  // Each pointer is cleared only while it still points into this set. If another set has published
  // since, its pointers stay in place.
  if (GameContext::barrageCompiler == &compiler) GameContext::barrageCompiler = nullptr;
  if (GameContext::sharedEffectTemplates == &sharedEffectTemplates) GameContext::sharedEffectTemplates = nullptr;
  if (GameContext::bulletFactory == &bulletFactory) GameContext::bulletFactory = nullptr;
  if (GameContext::emitterFactory == &emitterFactory) GameContext::emitterFactory = nullptr;
  if (GameContext::effectFactory == &effectFactory) GameContext::effectFactory = nullptr;
  if (GameContext::enemyFactory == &enemyFactory) GameContext::enemyFactory = nullptr;
  if (GameContext::itemFactory == &itemFactory) GameContext::itemFactory = nullptr;
  if (GameContext::myPlaneFactory == &myPlaneFactory) GameContext::myPlaneFactory = nullptr;
}

// A set that fails to load is skipped, leaving its factory without that index; the rest still
// load.
void FactorySet::LoadNow() {
  using eng::Resources;
  sharedEffectTemplates.LoadNow();
  if (auto c = Resources::Load<BulletAssetCollection>(AssetSetPaths::kBulletAssetCollection))
    bulletFactory.IndexAssets(*c);
  if (auto t = Resources::Load<BulletTemplateSet>(AssetSetPaths::kBulletTemplateSet)) bulletFactory.IndexTemplates(*t);
  effectFactory.SetDefaultTemplates(Resources::Load<eng::ObjectTemplate>(EffectFactory::kSpawnEffectPath),
                                    Resources::Load<eng::ObjectTemplate>(EffectFactory::kEndEffectPath));
  if (auto s = Resources::Load<BulletSpawnAssetSet>(AssetSetPaths::kBulletSpawnAssetSet))
    effectFactory.IndexSpawnAssets(*s);
  if (auto e = Resources::Load<BulletEndAssetSet>(AssetSetPaths::kBulletEndAssetSet)) effectFactory.IndexEndAssets(*e);
  if (auto i = Resources::Load<DropItemTemplateSet>(AssetSetPaths::kDropItemTemplateSet))
    itemFactory.IndexTemplates(*i);
}

// Hands out raw addresses of members, which is why the class cannot be copied and must outlive
// their use. The flag lets the destructor withdraw them. Publishing another set simply replaces
// the pointers.
void FactorySet::Publish() {
  published_ = true;
  GameContext::barrageCompiler = &compiler;
  GameContext::sharedEffectTemplates = &sharedEffectTemplates;
  GameContext::bulletFactory = &bulletFactory;
  GameContext::emitterFactory = &emitterFactory;
  GameContext::effectFactory = &effectFactory;
  GameContext::enemyFactory = &enemyFactory;
  GameContext::itemFactory = &itemFactory;
  GameContext::myPlaneFactory = &myPlaneFactory;
}

// The compiler, the shared effect templates and the plane factory are left alone.
void FactorySet::ClearPools() {
  bulletFactory.ClearPools();
  effectFactory.ClearPools();
  emitterFactory.Clear();
  enemyFactory.Clear();
  itemFactory.Clear();
}

StageDirector* PlayField::Create(bool withCamera) {
  eng::GameObject* root = eng::GameObject::Create("StageDirector");
  auto* director = root->AddComponent<StageDirector>();
  AddHolders(director);
  if (withCamera) AddFieldCamera(director);
  return director;
}

void PlayField::AddFieldCamera(StageDirector* director) {
  eng::GameObject* go = eng::GameObject::Create("FieldCamera");
  go->GetTransform()->SetParent(director->GetTransform(), false);
  go->GetTransform()->SetLocalPosition({0.0f, 0.0f, -10.0f});
  auto* camera = go->AddComponent<eng::Camera>();
  camera->SetMain(true);
  camera->SetOrthographic(true);
  // The whole field: its height, or its width on a narrower screen.
  const float aspect = eng::Application::ScreenHeight() > 0 ? static_cast<float>(eng::Application::ScreenWidth()) /
                                                                  static_cast<float>(eng::Application::ScreenHeight())
                                                            : 384.0f / 448.0f;
  // The size is half the visible height. For the 384 x 448 field, an aspect of 1.78 needs about
  // 108 for the width, so the half height of 224 wins; at 0.5 the width needs 192 / 0.5 = 384,
  // which wins. A screen height of 0 falls back to the field's own aspect, which avoids dividing
  // by zero.
  camera->SetOrthographicSize(std::max(PlayfieldBounds::halfHeight, PlayfieldBounds::halfWidth / aspect));
  camera->Settings().backgroundColor = {0.05f, 0.05f, 0.09f, 1.0f};
}

void PlayField::AddHolders(StageDirector* director) {
  eng::Transform* root = director->GetTransform();
  auto holder = [&](const char* name) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->GetTransform()->SetParent(root, false);
    return eng::Ref<eng::Transform>(go->GetTransform());
  };
  director->bulletHolder = holder("BulletHolder");
  director->emitterHolder = holder("EmitterHolder");
  director->effectHolder = holder("EffectHolder");
  director->enemyHolder = holder("EnemyHolder");
  director->itemHolder = holder("ItemHolder");
}

// Also returns 0 when no emitter factory is published. Disabled roots, and roots for which the
// factory gives no emitter, are skipped and not counted, so the result can be lower than the
// number of roots.
int PlayField::StartStageEmitters(BarrageCompiler& compiler, const std::shared_ptr<const BarrageProfile>& profile,
                                  std::int32_t groupId, std::int32_t startOffset, std::int32_t startFrame) {
  EmitterFactory* factory = GameContext::emitterFactory;
  auto barrage = compiler.Compile(profile);
  if (!barrage || !factory) return 0;
  int started = 0;
  for (const EmitterTemplate* root : barrage->rootEmitters) {
    if (!root->enable) continue;
    EmitterObject_CS* emitter = factory->AcquireStageEmitter();
    if (!emitter) continue;
    // The group and offset are set before Setup and Spawn, so both already see them. The frame is
    // moved last, and only for a positive startFrame; the default 0 leaves the time as Spawn left
    // it.
    emitter->SetGroupId(groupId);
    emitter->startOffset = startOffset;
    emitter->Setup(barrage->Share(root), root->posX, root->posY, true);
    emitter->Spawn();
    if (startFrame > 0) emitter->SetFrameTime(startFrame);
    ++started;
  }
  return started;
}

}  // namespace qv
