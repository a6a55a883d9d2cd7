#pragma once
// Stage 6: registers its boss Havil, its custom bullets, the star-fall effect and its
// background script, and resets the slow line at every stage start.

namespace qv {

void RegisterStage06Types();

}  // namespace qv
