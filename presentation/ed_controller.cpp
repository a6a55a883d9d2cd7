#include "presentation/ed_controller.h"

#include "engine/log.h"

namespace qv {

void EDController::PlayED(std::shared_ptr<const EDProfile> profile, std::function<void()> finished) {
  shown_ = 0;
  if (!profile || profile->edDatas.empty()) return;
  StartRoutine(PlayRoutine(std::move(profile), std::move(finished)));
}

eng::Routine EDController::PlayRoutine(std::shared_ptr<const EDProfile> profile, std::function<void()> finished) {
  for (const EDData& page : profile->edDatas) {
    ++shown_;
    for (const EDContent& line : page.contents) eng::Log::Info("ED: {0}: {1}", line.name, line.text);
    for (int i = 0; i < kPageFrames; ++i) co_await eng::NextFrame{};
  }
  if (finished) finished();
}

}  // namespace qv
