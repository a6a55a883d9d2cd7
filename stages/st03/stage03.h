#pragma once
// Stage 3: registers its bosses and its background script.

namespace qv {

void RegisterStage03Types();

}  // namespace qv
