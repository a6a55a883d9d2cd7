#pragma once
// Plays an ending profile page by page, then calls back. Lives in the "ED"
// scene; publishes itself while it lives.

#include <functional>
#include <memory>

#include "core/component_singleton.h"
#include "data/profiles.h"
#include "engine/routine.h"

namespace qv {

class EDController : public ComponentSingleton<EDController> {
 public:
  static constexpr int kPageFrames = 240;

  // Calls back once the last page has been shown; a profile without pages
  // never calls back, so callers check first.
  void PlayED(std::shared_ptr<const EDProfile> profile, std::function<void()> finished);
  int ShownPages() const { return shown_; }

 private:
  eng::Routine PlayRoutine(std::shared_ptr<const EDProfile> profile, std::function<void()> finished);
  int shown_ = 0;
};

}  // namespace qv
