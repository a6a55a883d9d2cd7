/*
 * Adds an audio listener to its own object at init unless one is there.
 */
#include "presentation/audio_listener_mgr.h"

#include "engine/audio/audio_source.h"

namespace qv {

void AudioListenerMgr::OnInit() {
  eng::GameObject* go = GetGameObject();
  if (!go->GetComponent<eng::AudioListener>()) go->AddComponent<eng::AudioListener>();
}

}  // namespace qv
