/*
 * Ties a clip player to the life of a scene object: enabling may start it, disabling stops it, and
 * the object's position is copied to the player while the spatial blend is above 0. The listener's
 * static calls go straight to the current audio service.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/transform.h"

namespace eng {

void AudioSource::SetSpatialBlend(float blend) {
  player_.SetSpatialBlend(blend);
  // Places the voice at once; otherwise a source just turned 3D would keep its old position until
  // the next LateUpdate.
  FollowTransform();
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warn("AudioSource: Play(): the source is disabled or its object inactive; nothing plays");
    return;
  }
  FollowTransform();
  player_.Play();
}

void AudioSource::UnPause() {
  if (IsActiveAndEnabled()) player_.UnPause();
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && player_.Clip()) Play();
}

void AudioSource::OnDisable() { player_.Stop(); }

// Runs after Update, so a move made there reaches the voice in the same frame.
void AudioSource::LateUpdate() { FollowTransform(); }

void AudioSource::FollowTransform() {
  if (player_.SpatialBlend() <= 0.0f) return;
  if (Transform* t = GetTransform()) player_.SetPosition(t->GetPosition());
}

float AudioListener::Volume() { return AudioSystem::Get().MasterVolume(); }
void AudioListener::SetVolume(float volume) { AudioSystem::Get().SetMasterVolume(volume); }
bool AudioListener::Pause() { return AudioSystem::Get().Paused(); }
void AudioListener::SetPause(bool paused) { AudioSystem::Get().SetPaused(paused); }

void Describe(FieldList<AudioSource>& f) {
  f.AddProperty("volume", &AudioSource::Volume, &AudioSource::SetVolume)
      .AddProperty("loop", &AudioSource::Loop, &AudioSource::SetLoop)
      .AddProperty("playOnAwake", &AudioSource::PlayOnAwake, &AudioSource::SetPlayOnAwake)
      .AddProperty("spatialBlend", &AudioSource::SpatialBlend, &AudioSource::SetSpatialBlend);
}

void RegisterAudioComponentTypes() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  ENG_REGISTER_COMPONENT(AudioSource);
  ENG_REGISTER_COMPONENT(AudioListener);
}

}  // namespace eng
