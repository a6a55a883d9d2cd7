#pragma once
// Stage 4: registers Fennix and her attacks, its custom bullets and its
// background script.

namespace qv {

void RegisterStage04Types();

}  // namespace qv
