#include "actors/boss_common_base.h"

#include "stg/game_context.h"

namespace qv {

namespace {
void Unpublish(BossCommonBase* boss) {
  if (GameContext::currentBoss.Get() == boss) GameContext::currentBoss.Reset();
}
}  // namespace

void BossCommonBase::OnSpawn() {
  BossObject::OnSpawn();
  GameContext::currentBoss = this;
}

void BossCommonBase::OnDespawn() {
  BossObject::OnDespawn();
  Unpublish(this);
}

void BossCommonBase::OnDestroyed() {
  BossObject::OnDestroyed();
  Unpublish(this);
}

}  // namespace qv
