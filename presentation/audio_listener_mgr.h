#pragma once
// Makes sure the game has an audio listener: the persistent manager carries
// one on its own object.

#include "core/scene_singleton.h"

namespace qv {

class AudioListenerMgr : public SceneSingleton<AudioListenerMgr> {
 protected:
  void OnInit() override;
};

}  // namespace qv
