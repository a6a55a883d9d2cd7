#pragma once
// Loads everything the game reads before the title: the factories and the
// barrage compiler (published together once all have loaded, so nothing sees
// a half-loaded one), the sound data, and unless skipped the spell card
// lists, the save, the replay index and the settings. Lives on the boot
// scene's persistent object beside the game manager.

#include <functional>
#include <memory>

#include "engine/behaviour.h"
#include "engine/routine.h"

namespace qv {

class FactorySet;

class DataLoader : public eng::Behaviour {
 public:
  using Callback = std::function<void()>;
  static constexpr const char* kFinishLog = "Data Load Finish";

  DataLoader();
  ~DataLoader() override;

  void LoadAll(bool skip, Callback done = nullptr);
  eng::Routine LoadAndWaitRoutine(bool skip);
  // Each step waited for to its end; a failing step logs and the load goes on.
  virtual eng::Routine LoadRoutine(bool skip, Callback done);
  bool IsLoaded() const { return loaded_; }
  FactorySet* Factories() const { return factories_.get(); }

 private:
  std::unique_ptr<FactorySet> factories_;
  bool loaded_ = false;
};

}  // namespace qv
