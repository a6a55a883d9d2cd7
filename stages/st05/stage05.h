#pragma once
// Stage 5: registers its bosses' classes and its background script.

namespace qv {

void RegisterStage05Types();

}  // namespace qv
