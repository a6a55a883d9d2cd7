#pragma once
// The boss body and the boss fight sequencer. A spawned boss is published as
// GameContext::currentBoss until it despawns or is destroyed.

#include "stg/enemy_object.h"

namespace qv {

class BossObject : public EnemyObject {
 protected:
  BossObject() = default;
};

class BossCommonBase : public BossObject {
 protected:
  BossCommonBase() = default;
  // Bosses that override these call the base versions.
  void OnSpawn() override;
  void OnDespawn() override;
  void OnDestroyed() override;
};

}  // namespace qv
