#include "stg/sound_effects.h"

namespace qv {

void SoundEffects::QueueSE(std::string_view name) {
  if (name.empty()) return;
  if (queue_) queue_->QueueSE(name);
}

}  // namespace qv
