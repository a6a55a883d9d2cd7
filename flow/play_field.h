#pragma once
// The object supply of the play field and a bare play scene around it: the
// factories and the barrage compiler (published in GameContext while the set
// lives), and a stage clock with its holders and, when asked, a camera on the
// field. The barrage preview, the determinism harness and the benchmarks
// stand on it; the boot loader publishes the same set.

#include <memory>

#include "barrage/barrage_compiler.h"
#include "barrage/bullet_factory.h"
#include "barrage/emitter_factory.h"
#include "barrage/enemy_factory.h"
#include "barrage/item_factory.h"
#include "barrage/my_plane_factory.h"
#include "effects/effect_factory.h"
#include "effects/shared_effect_templates.h"
#include "flow/stage_director.h"

namespace qv {

class EmitterObject_CS;

class FactorySet {
 public:
  FactorySet();
  ~FactorySet();
  FactorySet(const FactorySet&) = delete;
  FactorySet& operator=(const FactorySet&) = delete;

  // Every asset set and template, read at once (the boot loader's routines
  // read the same files across frames).
  void LoadNow();
  void Publish();
  // Drops every pool, as a restart does.
  void ClearPools();

  BarrageCompiler compiler;
  SharedEffectTemplates sharedEffectTemplates;
  BulletFactory bulletFactory;
  EmitterFactory emitterFactory;
  EffectFactory effectFactory;
  EnemyFactory enemyFactory;
  ItemFactory itemFactory;
  MyPlaneFactory myPlaneFactory;

 private:
  bool published_ = false;
};

class PlayField {
 public:
  // A stage clock with its five holders under it; with a camera whose view
  // is the 384 x 448 field.
  static StageDirector* Create(bool withCamera);
  // The main camera, a child of the director's object, viewing the 384 x 448 field.
  static void AddFieldCamera(StageDirector* director);
  // The five holders, as children of the director's object.
  static void AddHolders(StageDirector* director);
  // One stage emitter per enabled root emitter of the profile, as the stage
  // start makes them (profile number groupId, started at the given frame).
  // Returns how many were started; 0 when the profile does not compile.
  static int StartStageEmitters(BarrageCompiler& compiler, const std::shared_ptr<const BarrageProfile>& profile,
                                std::int32_t groupId, std::int32_t startOffset = 0, std::int32_t startFrame = 0);
};

}  // namespace qv
