#pragma once
// GameContext: the boss fight and the dialogs, raised by the bosses and the
// dialog controller. Main thread only.

#include "engine/object.h"

namespace qv {
class BossCommonBase;
}  // namespace qv

namespace qv::GameContext {

// The live boss; absent outside a fight.
inline eng::Ref<BossCommonBase> currentBoss;
inline bool bossFightActive = false;
inline bool dialogActive = false;

}  // namespace qv::GameContext
