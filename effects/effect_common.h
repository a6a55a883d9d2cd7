#pragma once
// The ordinary pooled effect: when it ends it goes back to the effect
// factory's common pools (or is destroyed when its pool is gone).

#include "stg/effect_object.h"

namespace qv {

class EffectCommon : public EffectObject {
 public:
  void Recycle() override;
  // Back to the factory's pool of this instance's template.
  void Release();

  static void Describe(eng::FieldList<EffectCommon>& f) { f.Base<EffectObject>(); }

 protected:
  // With an info component, the effect goes back to its pool once its frames are over.
  void OnUpdate() override;

  // Cosmetic: never a gameplay serial.
  std::int32_t NextSpawnSerial() override {
    effectSerial_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(effectSerial_) + 1u);
    return effectSerial_;
  }

 private:
  static inline std::int32_t effectSerial_ = 0;
};

}  // namespace qv
