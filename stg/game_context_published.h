#pragma once
// GameContext: scene objects that publish themselves while they live. Each
// reads absent once its object is gone; every reader checks. Main thread
// only.

#include "engine/object.h"

namespace qv {
class StageDirector;
class Panel_VirtualButton;
class BgCtrlBase;
}  // namespace qv

namespace qv::GameContext {

// The play scene's stage clock; set and cleared by the director itself.
inline eng::Ref<StageDirector> stageDirector;
// The on-screen controls panel while it exists.
inline eng::Ref<Panel_VirtualButton> touchControls;
// The running stage background script.
inline eng::Ref<BgCtrlBase> backgroundScript;

}  // namespace qv::GameContext
