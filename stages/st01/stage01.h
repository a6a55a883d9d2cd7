#pragma once
// Stage 1: registers its boss, Oyla, and its background script.

namespace qv {

void RegisterStage01Types();

}  // namespace qv
