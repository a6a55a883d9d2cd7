#pragma once
// One pool of data-driven emitters, made from nothing (no template), under
// the stage's emitter holder.

#include "engine/routine.h"
#include "stg/scene_pool.h"

namespace qv {

class EmitterObject_CS;

class EmitterFactory {
 public:
  EmitterFactory();

  // Nothing to load; ends at once.
  eng::Routine Preload();
  EmitterObject_CS* AcquireWithFlags(bool stage, bool playerSide);
  EmitterObject_CS* Acquire() { return AcquireWithFlags(false, false); }
  EmitterObject_CS* AcquireStageEmitter() { return AcquireWithFlags(true, false); }
  EmitterObject_CS* AcquirePlayerEmitter() { return AcquireWithFlags(false, true); }
  // A second release does nothing.
  void Release(EmitterObject_CS* emitter);
  void Clear() { m_EmitterPool.Clear(); }
  std::size_t PooledCount() const { return m_EmitterPool.Count(); }

 private:
  static EmitterObject_CS* CreateEmitter();
  ScenePool<EmitterObject_CS> m_EmitterPool;
};

}  // namespace qv
