#pragma once
// Stage 2: registers its bosses and its background script.

namespace qv {

void RegisterStage02Types();

}  // namespace qv
