#pragma once
// Emitters: the objects that play a compiled barrage and fire its bullets.
// Registered in the object controller's emitter list while spawned.

#include <cstdint>

#include "stg/base_object.h"

namespace qv {

class EmitterObject : public BaseObject {
 public:
  std::int32_t GetGroupId() const { return groupId; }
  void SetGroupId(std::int32_t id) { groupId = id; }
  bool GetStageEmitter() const { return stageEmitter; }
  void SetStageEmitter(bool v) { stageEmitter = v; }
  bool GetIsPlayerSide() const { return isPlayerSide; }
  void SetIsPlayerSide(bool v) { isPlayerSide = v; }
  virtual bool IsStageEmitter() const { return stageEmitter; }

 protected:
  EmitterObject() = default;
  // Emitters that override these call the base versions.
  void OnSpawn() override;
  void OnDespawn() override;
  void OnDestroyed() override;
  void Unregister();

  // The stage barrage profile (1-based) that made a stage emitter; -1 otherwise.
  std::int32_t groupId = -1;
  bool stageEmitter = false;
  // Everything this emitter fires is on the player's side too.
  bool isPlayerSide = false;
};

}  // namespace qv
