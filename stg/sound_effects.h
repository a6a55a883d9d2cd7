#pragma once
// The sound effects of the current stage step, as gameplay queues them, and
// the menus' sounds that play at once. The sound manager installs itself as
// the queue while it is the published one; without a queue installed nothing
// is queued or played. Main thread only.

#include <string_view>

#include "stg/barrage_types.h"

namespace qv {

class SoundEffectQueue {
 public:
  virtual void QueueSE(std::string_view name) = 0;
  virtual void PlaySEImmediate(std::string_view name) = 0;

 protected:
  ~SoundEffectQueue() = default;
};

class SoundEffects {
 public:
  // Empty names are ignored; nothing happens without a queue.
  static void QueueSE(std::string_view name);
  static void PlaySE(std::string_view name);
  // Menu cursor moves sound only under keyboard input; the on-screen buttons
  // move silently.
  static void PlaySelectSE();

  // The shot sound of an emitter's sound kind: Charge and BulletShoot have
  // their own; the emitter itself handles Default and Custom (null here).
  static const char* GetEmitterSoundName(SoundNameDefine kind);

  // The queue that takes them from now on (null: none).
  static void Install(SoundEffectQueue* queue) { queue_ = queue; }
  // Only when it is the installed queue.
  static void Uninstall(SoundEffectQueue* queue) {
    if (queue_ == queue) queue_ = nullptr;
  }
  static SoundEffectQueue* Installed() { return queue_; }

 private:
  static inline SoundEffectQueue* queue_ = nullptr;
};

}  // namespace qv
